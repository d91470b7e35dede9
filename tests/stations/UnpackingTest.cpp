// Unpacking: the player's tap, hold and release; the gauge; the emptying into the stock 0.1 s
// apart and the box's way back to the pool; the stock-full notice; the staff's choice and pace;
// cancelling with a box on the tray; a box still emptying sliding aside; and the station's
// registration.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "goods/GoodsKinds.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "stations/StationScene.h"
#include "support/ParamName.h"

namespace cs::test {
namespace {

using Mode = Worker::Mode;

// Shared base of the suites below that play or staff the station. The constructor builds the
// station before a test body runs, so bodies can use `station`, `queues` and `stocks` at once, and
// a test that wants a second station has to destroy this one first.
class UnpackingTest : public StationScene {
 protected:
  UnpackingTest() { MakeStation(); }

  static bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
  }
  // Looks in the queue picked by the box's own `myID` and compares addresses, so a box listed
  // under another kind counts as not queued.
  bool InQueue(const TruckBox& box) const {
    const auto& items = queues[box.myID]->MyItems();
    return std::find(items.begin(), items.end(), &box) != items.end();
  }
  // Both halves matter: the parent must be the holder registered under the node's own name, and
  // the node must be switched off. A test that renamed a pooled node would make this look up a
  // different holder.
  static bool Pooled(const Component& c) {
    return c.GetNode().Parent() == PoolManager::Holder(c.GetNode().Name()) && !c.GetNode().ActiveSelf();
  }
  /// Steps until `done` holds (at most `seconds`); returns the seconds it took.
  template <class F>
  float Until(F done, float seconds = 5.0f) {
    const double start = world.Time();
    // `done` is asked before the first step, so a condition that already holds returns 0. Running
    // out of time is no failure here: the loop just ends, and callers check the state themselves
    // afterwards.
    for (int i = 0; i < static_cast<int>(seconds * kFramesPerSecond) && !done(); ++i) Step();
    return static_cast<float>(world.Time() - start);
  }
  static bool Opened(const TruckBox& box) { return box.animator.Get()->GetTrigger(TruckBox::AnimationIDOpen); }
};

// ---- the player's game ----------------------------------------------------------------------

TEST_F(UnpackingTest, ATappedBoxJumpsToTheTrayHoldFillsReleasePastSevenTenthsOpensAndThePiecesGoToStock) {
  // Two boxes of the same kind wait, so the count of 1 after the tap shows that the tapped box
  // left the queue and its neighbour stayed.
  TruckBox& box = Deliver(0, 5);
  Deliver(0, 3);
  Player& p = MakePlayer();
  StartGame(p);
  ASSERT_EQ(p.CurrentGame(), station);
  EXPECT_FALSE(station->gaugeBase->ActiveSelf()) << "no box on the tray yet";
  const int stockBefore = stocks[0]->MyItemCount();

  Tap(box);
  EXPECT_EQ(station->CurrentBox(), &box);
  EXPECT_FALSE(InQueue(box));
  EXPECT_EQ(queues[0]->MyItemCount(), 1);
  EXPECT_EQ(box.GetNode().Layer(), Layers::NameToLayer("Default")) << "no longer tappable";
  EXPECT_TRUE(station->exVCam->ActiveSelf());
  EXPECT_TRUE(station->gaugeBase->ActiveSelf());
  EXPECT_FALSE(station->IsPlayNow()) << "still flying";
  Seconds(0.5f);
  EXPECT_TRUE(station->IsPlayNow());
  EXPECT_TRUE(Near(box.GetNode().Position(), station->itemTray->Position()));
  EXPECT_NEAR(box.GetNode().EulerAngles().y, 30.0f, 0.1f);
  EXPECT_EQ(box.GetNode().Parent(), station->itemTray);

  Press({100, 900});  // anywhere: the hold is what counts
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(p.EventTimer(), 1.0f) << "held past 1.0 it stays at 1.0";
  EXPECT_TRUE(Near(station->gaugePoint->Position(), station->gaugeRight->Position()));
  EXPECT_FLOAT_EQ(box.animator.Get()->GetFloat(TruckBox::AnimationIDTime), 1.0f);
  EXPECT_EQ(station->CurrentBox(), &box) << "not opened while held";

  // Copied before the release because the box's own list shrinks as pieces leave. The copy keeps
  // the stacking order, so pieces[4] is the top of the five and pieces[0] the bottom.
  const std::vector<Item*> pieces(box.MyItems().begin(), box.MyItems().end());
  // A piece counts as gone once its node no longer hangs under the box. The result follows the
  // order of `pieces`, not the order of leaving, which is why the loop below searches it instead
  // of looking at its last entry.
  const auto leftBox = [&] {
    std::vector<Item*> out;
    for (Item* piece : pieces) {
      if (!piece->GetNode().IsChildOf(box.GetNode())) out.push_back(piece);
    }
    return out;
  };
  Release();
  EXPECT_TRUE(Opened(box)) << "opened on the release frame";
  EXPECT_EQ(station->CurrentBox(), nullptr);
  EXPECT_EQ(station->PrevBox(), &box);
  EXPECT_FALSE(station->exVCam->ActiveSelf());
  EXPECT_FLOAT_EQ(p.EventTimer(), 0.0f);
  ASSERT_EQ(leftBox(), std::vector<Item*>{pieces[4]}) << "the last stacked piece leaves at once";

  // The rest leave 0.1 s apart; the box shrinks from 0.5 s and is back in its pool at 1.0 s.
  std::vector<float> left{0.0f};
  // -1 means "not seen yet". It lets the loop record just the first frame of each event, and
  // `pooledAt` also ends the loop; 60 frames are the limit if the box does not come back.
  float shrinkStart = -1, pooledAt = -1;
  const double opened = world.Time();
  for (int i = 0; i < 60 && pooledAt < 0; ++i) {
    Step();
    const float t = static_cast<float>(world.Time() - opened);
    const std::vector<Item*> out = leftBox();
    if (out.size() > left.size()) {
      left.push_back(t);
      EXPECT_EQ(out.size(), left.size()) << "one at a time";
      // With n pieces out, the newest must be pieces[5 - n]: the second to leave is pieces[3], the
      // fifth is pieces[0]. `left` starts with one entry for the piece that went on the release
      // frame.
      EXPECT_NE(std::find(out.begin(), out.end(), pieces[5 - out.size()]), out.end()) << "last stacked first";
    }
    // The margin of 1e-4 keeps rounding in the scale from being taken for the start of the
    // shrinking.
    if (shrinkStart < 0 && box.GetNode().LocalScale().x < box.DefaultLocalScale().x - 1e-4f) shrinkStart = t;
    if (Pooled(box)) pooledAt = t;
  }
  ASSERT_EQ(left.size(), 5u);
  // Expected times are 0, 0.1, 0.2, 0.3 and 0.4 s after the opening.
  for (std::size_t i = 0; i < left.size(); ++i) EXPECT_NEAR(left[i], 0.1f * static_cast<float>(i), 0.005f) << i;
  EXPECT_NEAR(shrinkStart, 0.52f, 0.015f) << "shrinking from the frame after 0.5 s";
  EXPECT_NEAR(pooledAt, 1.0f, 0.025f);
  EXPECT_EQ(station->PrevBox(), nullptr);
  // The pieces are still flying or growing when the box is pooled, so the stock is counted after a
  // further second.
  Seconds(1.0f);
  EXPECT_EQ(stocks[0]->MyItemCount(), stockBefore + 5);
  for (const Item* piece : stocks[0]->MyItems()) {
    EXPECT_TRUE(Near(piece->GetNode().LocalScale(), piece->DefaultLocalScale())) << "grown back to full size";
  }
}

// The gauge gains 1.0 per second while held and loses it as fast after an early release; the box
// stays on the tray, unopened and with its goods.
TEST_F(UnpackingTest, ReleasingBelowSevenTenthsDrainsTheGaugeAtTheSameRate) {
  TruckBox& box = Deliver(1, 2);
  Player& p = MakePlayer();
  StartGame(p);
  Tap(box);
  Seconds(0.5f);
  Press({500, 100});
  Seconds(0.5f);
  const float held = p.EventTimer();
  EXPECT_NEAR(held, 0.5f, 0.025f);
  Release();
  Seconds(0.25f);
  // 0.27 and not 0.25 because Release() runs a frame of its own, and that frame already drains.
  // From 0.5 the gauge should stand near 0.23.
  EXPECT_NEAR(p.EventTimer(), held - 0.27f, 0.025f);
  EXPECT_NEAR(box.animator.Get()->GetFloat(TruckBox::AnimationIDTime), p.EventTimer(), 1e-6f);
  // Together the two waits exceed the 0.5 s needed to drain, so this also shows that the gauge
  // stops at 0 and does not go negative.
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(p.EventTimer(), 0.0f);
  EXPECT_TRUE(Near(station->gaugePoint->Position(), station->gaugeLeft->Position()));
  EXPECT_EQ(station->CurrentBox(), &box);
  EXPECT_FALSE(Opened(box));
  EXPECT_EQ(box.MyItemCount(), 2);
}

// A press that comes down on a HUD button is the button's: it picks no box under it and holding
// it fills no gauge (the back button pressed and held used to cut the tape).
TEST_F(UnpackingTest, APressOnAHudButtonPicksNoBoxAndFillsNoGauge) {
  TruckBox& box = Deliver(0, 2);
  Player& p = MakePlayer();
  StartGame(p);
  // The UI system is added for this test, so that the button made below can claim presses.
  world.AddSystem<UISystem>();
  Node& hud = world.CreateNode("HUD");
  hud.AddComponent<Canvas>().scaleMode = Canvas::ScaleMode::ConstantPixelSize;
  Node& button = world.CreateNode("Button", &hud);
  auto& rt = button.AddComponent<RectTransform>();
  // With anchors and pivot at the corner and a constant pixel size, anchoredPosition is in screen
  // pixels. Moving it back by 50 in both directions centres the 100 x 100 button on the box.
  rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
  const glm::vec2 onButton = ScreenOf(box);
  rt.anchoredPosition = onButton - glm::vec2(50, 50);
  rt.sizeDelta = {100, 100};
  button.AddComponent<Image>();
  button.AddComponent<Button>();

  Tap(box);
  Seconds(0.6f);
  EXPECT_EQ(station->CurrentBox(), nullptr) << "the tap was the button's";
  // The same tap at the same spot now has to select the box, which proves that the button, and not
  // a bad aim, stopped the first one.
  button.SetActive(false);
  Tap(box);
  Seconds(0.6f);
  ASSERT_EQ(station->CurrentBox(), &box);
  ASSERT_TRUE(station->IsPlayNow());

  // The button comes back once the box has landed, so a gauge that stays at 0 can't be put down to
  // the flight.
  button.SetActive(true);
  Press(onButton);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(p.EventTimer(), 0.0f) << "holding the button cuts nothing";
  Release();
  Press({500, 100});
  Seconds(0.5f);
  EXPECT_NEAR(p.EventTimer(), 0.5f, 0.025f) << "a hold off the HUD cuts";
  Release();
}

// Letting go before the green says so; letting go in the green opens the box and says nothing.
TEST_F(UnpackingTest, ReleasingBeforeTheGreenShowsTheTooEarlyNotice) {
  Node& early = world.CreateNode("TooEarly");
  early.SetActive(false);
  station->earlyUI = &early;
  TruckBox& box = Deliver(0, 2);
  Player& p = MakePlayer();
  StartGame(p);
  Tap(box);
  Seconds(0.6f);
  Press({500, 100});
  Seconds(0.3f);
  EXPECT_FALSE(early.ActiveSelf()) << "not while holding";
  Release();
  EXPECT_TRUE(early.ActiveSelf()) << "let go at 0.3";
  // Switched off by hand, so that a second showing while the gauge drains would be noticed.
  early.SetActive(false);
  Seconds(0.5f);
  EXPECT_FALSE(early.ActiveSelf()) << "once, on the release only";
  // The half second above has drained the 0.3 to 0, so this hold starts afresh and 0.8 s brings
  // the gauge to about 0.8, past the 0.7 needed to open.
  Press({500, 100});
  Seconds(0.8f);
  Release();
  EXPECT_TRUE(Opened(box));
  EXPECT_FALSE(early.ActiveSelf()) << "let go in the green";
}

TEST_F(UnpackingTest, ATapOnABoxWhoseStockIsFullRestartsTheNoticeAndSelectsNothing) {
  FillStock(2, 6);
  TruckBox& box = Deliver(2, 3);
  Player& p = MakePlayer();
  StartGame(p);
  int restarts = 0;
  // Counts switch-ons of the notice. If a tap merely left it on, the count would stay at 1;
  // reaching i on tap i means that it was turned off and on again.
  station->fullUI->EnabledStream().Subscribe([&] { ++restarts; });
  EXPECT_FALSE(station->fullUI->ActiveSelf()) << "off at set-up";
  for (int i = 1; i <= 3; ++i) {
    Tap(box);
    EXPECT_EQ(restarts, i);
    EXPECT_TRUE(station->fullUI->ActiveSelf());
  }
  EXPECT_TRUE(InQueue(box));
  EXPECT_FALSE(station->IsSelectItem());
  EXPECT_FALSE(station->IsSelectItemFull()) << "false whenever no box is on the tray";
  EXPECT_EQ(box.GetNode().Layer(), Layers::NameToLayer("TruckBox"));
}

TEST_F(UnpackingTest, TapsThatMissAWaitingBoxSelectNothing) {
  TruckBox& waiting = Deliver(0, 2);
  Player& p = MakePlayer();
  StartGame(p);
  // A box on the "TruckBox" layer that is in no queue (still riding on the truck).
  TruckBox& riding = *PoolManager::InstantiateObject(*boxPrefab[1], true, true);
  riding.GetNode().SetPosition({3, 0, -1});
  riding.GetNode().SetLayer(Layers::NameToLayer("TruckBox"));
  // A box on another layer, in its queue.
  TruckBox& hidden = Deliver(2, 2);
  hidden.GetNode().SetLayer(Layers::NameToLayer("Default"));
  Step();
  // Three kinds of miss: a bare spot of the screen, a box on the right layer but in no queue, and
  // a queued box on the wrong layer. Selection needs both the layer and the queue.
  for (glm::vec2 at : {glm::vec2(5, 5), ScreenOf(riding), ScreenOf(hidden)}) {
    Tap(at);
    EXPECT_FALSE(station->IsSelectItem());
  }
  EXPECT_TRUE(InQueue(hidden));
  // The control: a proper tap still works, so the misses above were refused for their own reasons.
  Tap(waiting);
  EXPECT_EQ(station->CurrentBox(), &waiting);
}

TEST_F(UnpackingTest, NoBoxIsChosenDuringTheInviteSecond) {
  TruckBox& box = Deliver(0, 2);
  Player& p = MakePlayer();
  // StepOn leaves the player inside the invite second, where StartGame would have waited until the
  // game runs. The tap has to be ignored until then.
  StepOn(p);
  Tap(box);
  EXPECT_FALSE(station->IsSelectItem());
  EXPECT_TRUE(InQueue(box));
  Seconds(1.0f);
  ASSERT_EQ(p.CurrentGame(), station);
  Tap(box);
  EXPECT_EQ(station->CurrentBox(), &box);
}

TEST_F(UnpackingTest, TheBackButtonWithABoxOnTheTrayPutsItBackAndTheNextBoxIsCutOnlyOnceItLanded) {
  TruckBox& box = Deliver(0, 4);
  Player& p = MakePlayer();
  StartGame(p);
  Tap(box);
  Seconds(0.5f);
  Press({500, 500});
  Seconds(0.3f);
  ASSERT_GT(p.EventTimer(), 0.2f);
  backButton->Click();
  // The pointer-up is queued without a step, so the checks down to the next Step() see what the
  // click alone has done. The gauge base is checked after that step, because it goes off in the
  // station's next frame.
  input->QueuePointerUp(pointer);
  EXPECT_EQ(station->CurrentBox(), nullptr);
  EXPECT_FALSE(station->IsPlayNow());
  EXPECT_TRUE(InQueue(box));
  EXPECT_EQ(box.GetNode().Layer(), Layers::NameToLayer("TruckBox"));
  EXPECT_FLOAT_EQ(box.animator.Get()->GetFloat(TruckBox::AnimationIDTime), 0.0f);
  EXPECT_FALSE(station->exVCam->ActiveSelf());
  EXPECT_FALSE(GaugeShown(p));
  Step();
  EXPECT_FALSE(station->gaugeBase->ActiveSelf());
  Seconds(0.5f);
  EXPECT_TRUE(Near(box.GetNode().Position(), queues[0]->itemPoints[0]->Position())) << "jumped back in 0.5 s";
  EXPECT_EQ(box.MyItemCount(), 4);

  StepOff(p);
  StartGame(p);
  Tap(box);
  Press({500, 500});  // held during the flight: nothing is cut yet
  // Still within the 0.5 s flight, so the held pointer adds nothing. The 0.3 s that follow take it
  // past the landing and leave roughly 0.2 s of cutting, hence the bound of 0.1.
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(p.EventTimer(), 0.0f);
  Seconds(0.3f);
  EXPECT_GT(p.EventTimer(), 0.1f);
}

TEST_F(UnpackingTest, ACancelledEmptyBoxGoesBackToThePoolInsteadOfStayingOnTheTray) {
  TruckBox& empty = Deliver(1, 0);
  Player& p = MakePlayer();
  StartGame(p);
  Tap(empty);
  ASSERT_EQ(station->CurrentBox(), &empty);
  // Shorter than the 0.5 s flight, so the cancel catches the box on its way to the tray.
  Seconds(0.2f);
  backButton->Click();
  EXPECT_FALSE(InQueue(empty));
  Seconds(0.6f);
  EXPECT_TRUE(Pooled(empty));
}

// ---- goods that meet a full queue ------------------------------------------------------------

// A box that meets a full queue is turned away: it goes back to its pool with its pieces inside,
// on the tappable layer, and gives them back to their pool when it is taken out again. At every
// moment each piece of kind A is idle in its pool or listed by exactly one box.
class FullQueueTest : public UnpackingTest {
 protected:
  // Inactive nodes are included so that pooled pieces count too. The prefab bears the same name
  // and has to be left out, or the total would be one too high.
  std::vector<const Item*> PiecesOfA() {
    std::vector<Item*> all;
    world.FindComponents<Item>(all, true);
    std::vector<const Item*> pieces;
    for (const Item* i : all) {
      if (i->GetNode().Name() == "PieceA" && i != piecePrefab[0]) pieces.push_back(i);
    }
    return pieces;
  }
  // Checks that pieces are neither made nor lost, then that each has one place. A piece inside a
  // pooled box counts as listed and not as idle, since its parent is the box and not the holder of
  // "PieceA".
  void ExpectEveryPieceOnce(std::size_t expected) {
    std::vector<ItemBox*> boxes;
    world.FindComponents<ItemBox>(boxes, true);
    const std::vector<const Item*> pieces = PiecesOfA();
    EXPECT_EQ(pieces.size(), expected) << "pieces made or destroyed";
    for (const Item* piece : pieces) {
      const auto listed = std::count_if(boxes.begin(), boxes.end(), [piece](const ItemBox* b) {
        return std::find(b->MyItems().begin(), b->MyItems().end(), piece) != b->MyItems().end();
      });
      EXPECT_EQ(listed + (Pooled(*piece) ? 1 : 0), 1) << "a piece lost or counted twice";
    }
  }
  // Callers set `total` first. The steps below change the world by taking the box and one piece
  // out of their pools, so this belongs at the end of a test.
  void ExpectTurnedAwayWithItsPieces(TruckBox& box, int pieces) {
    EXPECT_FALSE(InQueue(box));
    EXPECT_EQ(queues[0]->MyItemCount(), queueCapacity);
    EXPECT_TRUE(Pooled(box));
    EXPECT_EQ(box.MyItemCount(), pieces) << "its goods stay inside it";
    for (const Item* piece : box.MyItems()) EXPECT_TRUE(piece->GetNode().IsChildOf(box.GetNode()));
    EXPECT_EQ(box.GetNode().Layer(), Layers::NameToLayer("TruckBox"));
    ExpectEveryPieceOnce(total);

    // The truck takes it out again and fills it: the old pieces go back to their pool.
    TruckBox* again = PoolManager::InstantiateObject(*boxPrefab[0], true, true);
    ASSERT_EQ(again, &box) << "the pool hands out the box it got back";
    Item* fresh = PoolManager::InstantiateObject(*piecePrefab[0], true, true);
    // Counted again because the pool may have had to make `fresh`. The idle count is likewise read
    // after taking it, so that Reload alone accounts for the difference.
    total = PiecesOfA().size();
    const std::size_t idle = PoolManager::IdleCount("PieceA");
    box.Reload(std::vector<Item*>{fresh});
    EXPECT_EQ(box.MyItems(), std::vector<Item*>{fresh});
    EXPECT_EQ(PoolManager::IdleCount("PieceA"), idle + static_cast<std::size_t>(pieces));
    ExpectEveryPieceOnce(total);
  }
  std::size_t total = 0;
};

TEST_F(FullQueueTest, ACancelledBoxWhoseQueueFilledMeanwhileGoesToThePoolWithItsPieces) {
  TruckBox& box = Deliver(0, 4);
  Player& p = MakePlayer();
  StartGame(p);
  Tap(box);
  Seconds(0.6f);
  ASSERT_EQ(station->CurrentBox(), &box);
  // The box on the tray no longer takes up a place, so a full load of new boxes fits in the queue
  // and leaves no room for its return.
  for (int i = 0; i < queueCapacity; ++i) Deliver(0, 2);
  total = PiecesOfA().size();
  ASSERT_EQ(total, 4u + 2u * static_cast<std::size_t>(queueCapacity));
  backButton->Click();
  Seconds(0.6f);
  ExpectTurnedAwayWithItsPieces(box, 4);
}

TEST_F(FullQueueTest, ATruckBoxDroppedOntoAFullQueueGoesToThePoolWithItsPieces) {
  for (int i = 0; i < queueCapacity; ++i) Deliver(0, 2);
  TruckBox* box = PoolManager::InstantiateObject(*boxPrefab[0], true, true);
  std::vector<Item*> items;
  for (int i = 0; i < 3; ++i) items.push_back(PoolManager::InstantiateObject(*piecePrefab[0], true, true));
  box->Reload(items);
  box->GetNode().SetLayer(Layers::NameToLayer("TruckBox"));
  total = PiecesOfA().size();
  station->AddBox(box, 0.5f);  // the truck's drop
  EXPECT_FALSE(Pooled(*box)) << "it flies first";
  Seconds(0.6f);
  ExpectTurnedAwayWithItsPieces(*box, 3);
}

TEST_F(UnpackingTest, PiecesArrivingAtAFullStockGoBackToThePoolAndTheBoxIsStillEmptied) {
  // The stock holds 6 and starts with 4, so of the five pieces two fit and three are sent to the
  // pool.
  FillStock(0, 4);
  TruckBox& box = Deliver(0, 5);
  TestWorker& staff = MakeStaff();
  StepOn(staff);
  Until([&] { return Pooled(box); });
  EXPECT_TRUE(Pooled(box));
  Seconds(1.0f);
  EXPECT_EQ(stocks[0]->MyItemCount(), 6);
  EXPECT_EQ(PoolManager::IdleCount("PieceA"), 3u);
}

// ---- staff --------------------------------------------------------------------------------

struct StaffChoice {
  // Pieces in stock before the choice, indexed by kind: 0 is A, 1 is B, 2 is C.
  int stock[kGoodsKinds];
  std::vector<int> waiting;  // kinds with a box in their queue
  int chosen;
};

class StaffChoiceTest : public UnpackingTest, public ::testing::WithParamInterface<StaffChoice> {};

// Among the kinds with a waiting box the lowest stock wins, and a tie goes to the lower kind. With
// stocks 1, 6, 3 and boxes for B and C, A is out of the running and C's 3 beats B's 6.
TEST_P(StaffChoiceTest, StaffTakeTheKindWhoseStockIsLowest) {
  const StaffChoice& c = GetParam();
  for (int k = 0; k < kGoodsKinds; ++k) FillStock(k, c.stock[k]);
  for (int kind : c.waiting) Deliver(kind, 2);
  TestWorker& staff = MakeStaff();
  StepOn(staff);
  Step();
  ASSERT_NE(station->CurrentBox(), nullptr);
  EXPECT_EQ(station->CurrentBox()->myID, c.chosen);
  EXPECT_EQ(station->IsSelectItemFull(), stocks[c.chosen]->IsMax()) << "a full stock plays no part in the choice";
}

INSTANTIATE_TEST_SUITE_P(Stations, StaffChoiceTest,
                         ::testing::Values(StaffChoice{{5, 2, 2}, {0, 1, 2}, 1},  // B and C tie: B first
                                           StaffChoice{{5, 2, 2}, {0, 2}, 2},     // nothing for B: C
                                           StaffChoice{{0, 0, 0}, {0, 1, 2}, 0},  // all equal: A
                                           StaffChoice{{1, 6, 3}, {1, 2}, 2},     // the lowest has no box
                                           StaffChoice{{6, 6, 6}, {1}, 1}),       // full everywhere: still picks
                         [](const auto& info) {
                           // The waiting kinds are part of the name because two cases share the
                           // stocks 5, 2, 2: they become Stock5_2_2_WaitingABC and
                           // Stock5_2_2_WaitingAC, and gtest needs distinct names.
                           const StaffChoice& c = info.param;
                           return test::ParamName("Stock{}_{}_{}_Waiting", c.stock[0], c.stock[1], c.stock[2]) +
                                  test::KindLetters(c.waiting);
                         });

TEST_F(UnpackingTest, StaffTakeTheLastBoxOfTheChosenQueue) {
  Deliver(1, 2);
  TruckBox& last = Deliver(1, 3);
  TestWorker& staff = MakeStaff();
  StepOn(staff);
  Step();
  EXPECT_EQ(station->CurrentBox(), &last);
  EXPECT_EQ(queues[1]->MyItemCount(), 1);
}

TEST_F(UnpackingTest, StaffOpenABoxSevenTenthsOverUnpackSpeedAfterItLandsOnTheTray) {
  table->unpackBaseSpeed = 10.0f;  // UnpackSpeed 0.5
  TruckBox& box = Deliver(0, 3);
  TestWorker& staff = MakeStaff();
  ASSERT_FLOAT_EQ(staff.UnpackSpeed(), 0.5f);
  StepOn(staff);
  // Waiting for the landing first keeps the flight out of the second measurement, which should
  // then be 0.7 / 0.5 = 1.4 s.
  const float landed = Until([&] { return station->IsPlayNow(); });
  EXPECT_NEAR(landed, 0.5f, 0.025f);
  const float opened = Until([&] { return Opened(box); });
  EXPECT_NEAR(opened, 1.4f, 0.025f);
  EXPECT_FALSE(station->gaugeBase->ActiveSelf()) << "the gauge is the player's";
}

TEST_F(UnpackingTest, ABoxStillBeingEmptiedSlidesAsideWhenTheNextOneComes) {
  table->unpackBaseSpeed = 200.0f;  // UnpackSpeed 10: opens in the second frame on the tray
  TruckBox& first = Deliver(0, 6);
  TruckBox& second = Deliver(0, 6);
  TestWorker& staff = MakeStaff();
  StepOn(staff);
  Until([&] { return station->PrevBox() == &second; });  // staff take the last box first
  ASSERT_EQ(station->PrevBox(), &second);
  // Taken before the next box is chosen, since the slide is measured from here. Half a second
  // later the box is still short of the 1.0 s at which an opened box goes to its pool.
  const glm::vec3 before = second.GetNode().LocalPosition();
  Step();
  ASSERT_EQ(station->CurrentBox(), &first);
  Seconds(0.5f);
  EXPECT_TRUE(Near(second.GetNode().LocalPosition(), before + glm::vec3(-3, 0, 0)));
}

// ---- queues and registration ----------------------------------------------------------------

TEST_F(UnpackingTest, QueuesReportTheirCountAndFullness) {
  EXPECT_EQ(Unpacking::main(), station);
  // Cleared so that just the three deliveries below are counted.
  boxCountChanges = 0;
  for (int i = 0; i < 3; ++i) Deliver(2, 1);
  EXPECT_EQ(boxCountChanges, 3);
  EXPECT_TRUE(station->IsMaxC());
  EXPECT_FALSE(station->IsMaxA());
  EXPECT_EQ(station->MyItemCount(), 3);
  Deliver(0, 1);
  EXPECT_EQ(station->MyItemCount(), 4);
}

TEST_F(UnpackingTest, TheRegistrationEndsWithTheStation) {
  station->GetNode().Destroy();
  Step();
  EXPECT_EQ(Unpacking::main(), nullptr);
  // A new station must be able to register after the old one has gone.
  MakeStation();
  EXPECT_EQ(Unpacking::main(), station);
}

TEST_F(UnpackingTest, DestroyingTheStationWhileABoxIsEmptiedEndsTheEmptying) {
  table->unpackBaseSpeed = 200.0f;
  TruckBox& box = Deliver(0, 6);
  TestWorker& staff = MakeStaff();
  StepOn(staff);
  Until([&] { return Opened(box); });
  // The one running routine is the emptying of the box; it must end with the station, or it would
  // go on working with destroyed nodes.
  ASSERT_EQ(world.Routines().RunningCount(), 1u);
  station->GetNode().Destroy();  // the box on its tray goes with it
  Step();
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
  Seconds(1.0f);  // the piece already on its way still lands
  // The first piece left the box on opening, so it outlives the station; the other five were still
  // inside and went with it.
  EXPECT_EQ(stocks[0]->MyItemCount(), 1);
}

// ---- the cardboard box ------------------------------------------------------------------------

class TruckBoxTest : public StationScene {};

TEST_F(TruckBoxTest, PlayTimeIsClampedIntoZeroToOne) {
  TruckBox& box = *PoolManager::InstantiateObject(*boxPrefab[0], true, true);
  // NAN has its own case because comparisons with it are false, so a plain min/max clamp could let
  // it through; it has to come out as 0.
  const struct { float in, out; } cases[] = {{1.4f, 1.0f}, {-0.2f, 0.0f}, {0.35f, 0.35f}, {NAN, 0.0f}};
  for (const auto& c : cases) {
    box.SetPlayTime(c.in);
    EXPECT_FLOAT_EQ(box.animator.Get()->GetFloat("Time"), c.out) << c.in;
  }
  box.Open();
  EXPECT_TRUE(box.animator.Get()->GetTrigger("OpenTrigger"));
}

TEST_F(TruckBoxTest, ReloadShrinksThePiecesAndTurnsAwayWhatDoesNotFit) {
  TruckBox& box = *PoolManager::InstantiateObject(*boxPrefab[0], true, true);
  std::vector<Item*> pieces;
  for (int i = 0; i < 8; ++i) pieces.push_back(PoolManager::InstantiateObject(*piecePrefab[0], true, true));
  box.Reload(pieces);
  // Six of the eight pieces fit, and the two left over must be idle in the pool, not lost.
  EXPECT_EQ(box.MyItemCount(), 6);
  EXPECT_EQ(PoolManager::IdleCount("PieceA"), 2u);
  for (const Item* piece : box.MyItems()) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(piece->GetNode().LocalScale(), glm::vec3(0.3f), 1e-5f)));
  }
}

TEST_F(TruckBoxTest, ABoxBackFromThePoolWithGoodsInsideHoldsOnlyWhatItIsReloadedWith) {
  TruckBox& box = *PoolManager::InstantiateObject(*boxPrefab[1], true, true);
  std::vector<Item*> first;
  for (int i = 0; i < 4; ++i) first.push_back(PoolManager::InstantiateObject(*piecePrefab[1], true, true));
  box.Reload(first);
  PoolManager::RePool(box);  // turned away by a full queue, goods and all
  TruckBox& again = *PoolManager::InstantiateObject(*boxPrefab[1], true, true);
  ASSERT_EQ(&again, &box);
  std::vector<Item*> second;
  // Taken while the first four are still inside the pooled box, so these three are different
  // pieces. Reload then frees the old four, which gives the idle count of 4 below.
  for (int i = 0; i < 3; ++i) second.push_back(PoolManager::InstantiateObject(*piecePrefab[1], true, true));
  again.Reload(second);
  EXPECT_EQ(again.MyItemCount(), 3);
  EXPECT_EQ(std::vector<Item*>(again.MyItems().begin(), again.MyItems().end()), second);
  EXPECT_EQ(PoolManager::IdleCount("PieceB"), 4u) << "the old pieces went back to their pool";
}

}  // namespace
}  // namespace cs::test
