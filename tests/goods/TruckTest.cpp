// Truck delivery: what gets loaded (unlocked kinds whose queue has room, the tuned piece counts,
// boxes that cannot hold them all), the drop order and pace at the truck level's speed, leaving
// when empty, standing still while nothing can be delivered, level changes on the way, the drive
// clip's events, and one box all the way from the truck into the stock.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "core/StateMachine.h"
#include "goods/GoodsKinds.h"
#include "goods/Truck.h"
#include "platform/animation/AnimationClip.h"
#include "progression/LevelValue.h"
#include "stations/StationScene.h"
#include "support/ParamName.h"

namespace cs::test {
namespace {

using TruckMode = Truck::TruckMode;

class TruckTest : public StationScene {
 protected:
  // The piece counts differ per kind, so a box loaded with the wrong kind's count shows up. Level
  // 3 is the cap that higher saved levels are held to.
  TruckTest() {
    table->levelMaxTruck = 3;
    for (int k = 0; k < kGoodsKinds; ++k) table.get()->*kBoxInItemCountFields[k] = 2 + k;  // 2, 3, 4
    MakeStation();
  }

  /// The truck at (0, 0, 10) with three item points; without a clip nothing raises its events,
  /// so the tests call them.
  Truck& MakeTruck(int level, bool withClip = false) {
    // The level lives on its own node and stays reachable through level_, so a test can change it
    // while the truck is on its way.
    Node& levels = world.CreateNode("TruckLevel");
    level_ = &levels.AddComponent<LevelValue>();
    level_->SetLevel(std::make_shared<ObservableValue<int>>(level));

    Node& root = world.NewNode("Truck");
    root.SetPosition({0, 0, 10});
    auto& t = root.AddComponent<Truck>();
    for (int i = 0; i < 3; ++i) {
      Node& point = world.NewNode("Bed" + std::to_string(i), &root);
      point.SetLocalPosition({static_cast<float>(i), 1, 0});
      t.itemPoints.push_back(&point);
    }
    // Set before Spawn below, because the pools are filled from these prefabs as the truck starts.
    // The stock's active state decides whether its kind counts as unlocked.
    for (int k = 0; k < kGoodsKinds; ++k) {
      t.ItemPrefab(k) = piecePrefab[k];
      t.TruckBoxPrefab(k) = boxPrefab[k];
      t.Stock(k) = stocks[k];
    }
    t.unpackTarget = station;
    t.Level = level_;
    auto& animator = root.AddComponent<Animator>();
    if (withClip) {
      AnimationClip drive("Drive", 6.0f, true);
      // The drive begins where the root was placed and reaches z = 5 at 2 s, the moment
      // ItemAddStart is raised.
      drive.AddKey("", AnimationClip::Channel::LocalPosition, 0.0f, {0, 0, 10});
      drive.AddKey("", AnimationClip::Channel::LocalPosition, 2.0f, {0, 0, 5});
      drive.AddEvent(0.5f, "ItemInit");
      drive.AddEvent(2.0f, "ItemAddStart");
      animator.AddClip(drive);
    }
    t.animator = AnimatorRef(&animator);
    world.Spawn(root);
    truck = &t;
    return t;
  }

  Animator& TruckAnimator() const { return *truck->animator.Get(); }
  // Kinds in loading order. The truck drops from the end, so the drop order is this list reversed.
  std::vector<int> Cargo() const {
    std::vector<int> kinds;
    for (const Item* box : truck->MyItems()) kinds.push_back(box->myID);
    return kinds;
  }

  /// Steps until the truck leaves (at most `seconds`), noting when each box dropped and its kind.
  struct Drop {
    float time;
    int kind;
  };
  // A drop is seen as a rise in a queue's count between two frames, so boxes queued before the
  // call are not noted and times are exact only to a frame. Times count from the call, so call it
  // right after ItemAddStart.
  std::vector<Drop> RecordDrops(float seconds = 3.0f) {
    std::vector<Drop> drops;
    const double start = world.Time();
    int counts[kGoodsKinds];
    for (int k = 0; k < kGoodsKinds; ++k) counts[k] = queues[k]->MyItemCount();
    for (int i = 0; i < static_cast<int>(seconds * kFramesPerSecond); ++i) {
      Step();
      for (int k = 0; k < kGoodsKinds; ++k) {
        if (queues[k]->MyItemCount() > counts[k]) drops.push_back({static_cast<float>(world.Time() - start), k});
        counts[k] = queues[k]->MyItemCount();
      }
      // Tested after the queues are compared, so a box that drops in the frame the truck leaves is
      // still noted.
      if (truck->CurrentModeId() == static_cast<int>(TruckMode::Out)) break;
    }
    return drops;
  }

  // Delivers boxes of one piece until the queue is at capacity; it expects the queue to be empty.
  void FillQueue(int kind) {
    for (int i = 0; i < queueCapacity; ++i) Deliver(kind, 1);
  }

  LevelValue* level_ = nullptr;
  Truck* truck = nullptr;
};

TEST_F(TruckTest, AtTheLevelWhoseValueIsFiveTheTruckRunsAtDoubleSpeedAndDropsCBeforeBBeforeA) {
  Truck& t = MakeTruck(3);
  EXPECT_FLOAT_EQ(t.Speed(), 2.0f);
  // Speed() answers at once, but the animator gets the value only when a frame runs.
  Step();
  EXPECT_FLOAT_EQ(TruckAnimator().speed, 2.0f);
  EXPECT_EQ(t.CurrentModeId(), StateMachine::DummyID) << "nothing happens before the drive's first event";
  EXPECT_EQ(t.MyItemCount(), 0);

  t.ItemInit();
  EXPECT_EQ(t.CurrentModeId(), static_cast<int>(TruckMode::In));
  ASSERT_EQ(Cargo(), (std::vector<int>{0, 1, 2}));
  const int pieces[] = {2, 3, 4};
  for (const Item* item : t.MyItems()) {
    const auto& box = static_cast<const TruckBox&>(*item);
    EXPECT_EQ(box.MyItemCount(), pieces[box.myID]);
    EXPECT_EQ(box.GetNode().Layer(), Layers::NameToLayer("TruckBox")) << "tappable once it waits";
    EXPECT_TRUE(glm::all(glm::epsilonEqual(box.GetNode().LocalScale(), glm::vec3(0.3f), 1e-5f)));
  }
  // Longer than all three drops would take, so a drop clock started by loading instead of by
  // arriving would show here.
  Seconds(1.0f);
  EXPECT_EQ(t.MyItemCount(), 3) << "nothing drops before the truck stands at the station";

  t.ItemAddStart();
  const std::vector<Drop> drops = RecordDrops();
  ASSERT_EQ(drops.size(), 3u);
  // The first wait is divided by the speed, 0.3 / 2 = 0.15 s; the gaps after it stay 0.3 s, giving
  // 0.45 and 0.75.
  const float expected[] = {0.15f, 0.45f, 0.75f};
  const int kinds[] = {2, 1, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(drops[i].time, expected[i], 0.025f) << i;
    EXPECT_EQ(drops[i].kind, kinds[i]) << i;
  }
  EXPECT_EQ(t.CurrentModeId(), static_cast<int>(TruckMode::Out)) << "leaves when empty";
  // Lets the last box finish its flight. Each box then has to be back from the truck's scale of
  // 0.3 to its own and stand on its queue's first point.
  Seconds(0.6f);
  for (int k = 0; k < kGoodsKinds; ++k) {
    const Item& box = *queues[k]->MyItems().at(0);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(box.GetNode().LocalScale(), box.DefaultLocalScale(), 1e-5f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(box.GetNode().Position(), queues[k]->itemPoints[0]->Position(), 1e-3f)));
  }
}

TEST_F(TruckTest, ThePoolsArePreparedAtStart) {
  MakeTruck(0);
  for (const char* name : {"PieceA", "PieceB", "PieceC", "CardBoardA", "CardBoardB", "CardBoardC"}) {
    // No frame is stepped, so the pools must be ready as soon as the truck is spawned; otherwise
    // the first load would have to create its objects.
    EXPECT_EQ(PoolManager::IdleCount(name), 3u) << name;
  }
}

// The arrays are indexed by kind, and cargo is the expected loading order.
struct Load {
  bool unlocked[kGoodsKinds];
  bool full[kGoodsKinds];
  std::vector<int> cargo;
};

class TruckLoadTest : public TruckTest, public ::testing::WithParamInterface<Load> {};

TEST_P(TruckLoadTest, OneBoxPerUnlockedKindWhoseQueueHasRoom) {
  const Load& c = GetParam();
  for (int k = 0; k < kGoodsKinds; ++k) {
    // A kind is locked by switching its stock off, and this happens before the truck is made and
    // loads.
    stocks[k]->GetNode().SetActive(c.unlocked[k]);
    if (c.full[k]) FillQueue(k);
  }
  Truck& t = MakeTruck(2);
  t.ItemInit();
  EXPECT_EQ(Cargo(), c.cargo);
  t.ItemAddStart();
  const std::vector<Drop> drops = RecordDrops();
  ASSERT_EQ(drops.size(), c.cargo.size());
  // Reads the cargo backwards: for {1, 2} the first drop must be 2 and the second 1.
  for (std::size_t i = 0; i < drops.size(); ++i) EXPECT_EQ(drops[i].kind, c.cargo[c.cargo.size() - 1 - i]);
  EXPECT_EQ(t.CurrentModeId(), static_cast<int>(TruckMode::Out));
}

INSTANTIATE_TEST_SUITE_P(Trucks, TruckLoadTest,
                         ::testing::Values(Load{{true, false, false}, {false, false, false}, {0}},
                                           Load{{true, true, true}, {true, false, false}, {1, 2}},
                                           Load{{true, true, false}, {false, true, false}, {0}},
                                           Load{{true, true, true}, {false, false, false}, {0, 1, 2}}),
                         [](const auto& info) {
                           std::vector<int> unlocked;
                           std::vector<int> full;
                           for (int k = 0; k < kGoodsKinds; ++k) {
                             if (info.param.unlocked[k]) unlocked.push_back(k);
                             if (info.param.full[k]) full.push_back(k);
                           }
                           // Both lists go into the name because gtest needs unique names, and two
                           // of the cases unlock the same kinds.
                           return "Unlocked" + test::KindLetters(unlocked) + "_Full" + test::KindLetters(full);
                         });

TEST_F(TruckTest, WithEveryQueueFullTheTruckStandsStillUntilOneHasRoom) {
  for (int k = 0; k < kGoodsKinds; ++k) FillQueue(k);
  Truck& t = MakeTruck(2);
  Step();
  t.ItemInit();
  // With nothing to load the animator is stopped within ItemInit itself, before another frame
  // runs.
  EXPECT_EQ(t.MyItemCount(), 0);
  EXPECT_FLOAT_EQ(TruckAnimator().speed, 0.0f);
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(TruckAnimator().speed, 0.0f);

  // One free place in one queue is enough. The popped box belongs to no queue any more, so it goes
  // back to its pool.
  Item* taken = queues[1]->ItemPop();
  PoolManager::RePool(*taken);
  Step();
  EXPECT_FLOAT_EQ(TruckAnimator().speed, 1.0f) << "goes on as soon as a queue has room";
}

TEST_F(TruckTest, WhileOnlyLockedKindsHaveRoomTheTruckStaysStopped) {
  FillQueue(0);
  // Kinds 1 and 2 have empty queues but locked stocks, so room alone must not set the truck going.
  // Unlocking kind 2 below does.
  stocks[1]->GetNode().SetActive(false);
  stocks[2]->GetNode().SetActive(false);
  Truck& t = MakeTruck(2);
  t.ItemInit();
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(TruckAnimator().speed, 0.0f) << "no empty trips to the station";
  stocks[2]->GetNode().SetActive(true);
  Step();
  EXPECT_FLOAT_EQ(TruckAnimator().speed, 1.0f);
}

TEST_F(TruckTest, ATruckThatArrivesEmptyTriesAgainAndLeavesEmptyWhenThereIsStillNothing) {
  for (int k = 0; k < kGoodsKinds; ++k) FillQueue(k);
  Truck& t = MakeTruck(3);
  t.ItemInit();
  // Called straight after the empty load: arriving without cargo makes the truck try to load once
  // more, and with the queues still full it goes to Out.
  t.ItemAddStart();
  EXPECT_EQ(t.MyItemCount(), 0);
  const std::vector<Drop> drops = RecordDrops(1.0f);
  EXPECT_TRUE(drops.empty());
  EXPECT_EQ(t.CurrentModeId(), static_cast<int>(TruckMode::Out));

  // The next trip finds room and loads on arrival.
  Item* taken = queues[0]->ItemPop();
  PoolManager::RePool(*taken);
  // No ItemInit comes first here, so the box in the cargo can only come from the second try on
  // arrival.
  t.ItemAddStart();
  EXPECT_EQ(Cargo(), (std::vector<int>{0}));
}

TEST_F(TruckTest, ALevelChangeOnTheWayChangesTheSpeedFromTheNextFrameButNotTheDropInterval) {
  Truck& t = MakeTruck(2);
  t.ItemInit();  // first drop 0.3 / 1.0 s after arriving
  Step();
  EXPECT_FLOAT_EQ(TruckAnimator().speed, 1.0f);
  level_->SetValue(3);
  EXPECT_FLOAT_EQ(t.Speed(), 2.0f);
  Step();
  EXPECT_FLOAT_EQ(TruckAnimator().speed, 2.0f);
  t.ItemAddStart();
  const std::vector<Drop> drops = RecordDrops();
  ASSERT_EQ(drops.size(), 3u);
  // At speed 2 the first drop would come after 0.15 s. It still takes 0.3 s because the wait was
  // fixed at loading, when the speed was 1.
  EXPECT_NEAR(drops[0].time, 0.3f, 0.025f);
  EXPECT_NEAR(drops[1].time - drops[0].time, 0.3f, 0.025f);
  EXPECT_NEAR(drops[2].time - drops[1].time, 0.3f, 0.025f);
}

TEST_F(TruckTest, ASavedLevelPastTheMaximumDrivesAtTheMaximumSpeed) {
  // The value behind the speed shrinks as the level grows: 10 at level 2 gives speed 1, 5 at level
  // 3 gives 2. Held to level 3, a saved 7 must also give 2.
  Truck& t = MakeTruck(7);  // 20 - 5 x 7 would be negative
  EXPECT_FLOAT_EQ(t.Speed(), 2.0f);
  level_->SetValue(4);  // and zero here
  EXPECT_FLOAT_EQ(t.Speed(), 2.0f);
  EXPECT_TRUE(std::isfinite(t.Speed()));
}

TEST_F(TruckTest, ABoxThatCannotHoldTheTunedCountTurnsTheRestAwayIntoThePool) {
  // More than a box holds. The other two kinds are locked below, so one box is loaded and the pool
  // of PieceA is touched by it alone.
  table->boxInItemACount = 8;
  stocks[1]->GetNode().SetActive(false);
  stocks[2]->GetNode().SetActive(false);
  Truck& t = MakeTruck(2);
  t.ItemInit();
  ASSERT_EQ(t.MyItemCount(), 1);
  // Of the 8 pieces 2 are turned away, so the box is full with 6.
  EXPECT_EQ(static_cast<const ItemBox*>(t.MyItems()[0])->MyItemCount(), boxCapacity);
  EXPECT_EQ(PoolManager::IdleCount("PieceA"), 2u) << "3 prepared, 5 made, 2 turned away";
}

TEST_F(TruckTest, TheDriveClipsEventsLoadAndUnloadTheTruck) {
  Truck& t = MakeTruck(3, true);  // the clip at double speed: ItemInit at 0.25 s, ItemAddStart at 1 s
  Seconds(0.2f);
  EXPECT_EQ(t.CurrentModeId(), StateMachine::DummyID);
  Seconds(0.1f);
  EXPECT_EQ(t.CurrentModeId(), static_cast<int>(TruckMode::In));
  EXPECT_EQ(t.MyItemCount(), 3);
  // Now at 1.05 s: the truck arrived at 1 s and the first drop is due at 1.15 s, so it is still in
  // Stay.
  Seconds(0.75f);
  EXPECT_EQ(t.CurrentModeId(), static_cast<int>(TruckMode::Stay));
  // Now at 2.05 s: the drops at about 1.15, 1.45 and 1.75 s are over and the truck has left.
  Seconds(1.0f);
  EXPECT_EQ(t.CurrentModeId(), static_cast<int>(TruckMode::Out));
  EXPECT_EQ(station->MyItemCount(), 3);
  EXPECT_LT(glm::distance(t.GetNode().Position(), glm::vec3(0, 0, 5)), 1e-3f) << "the clip moved the truck";
}

TEST_F(TruckTest, ADeliveredBoxEndsUpInTheStockByThePlayersHand) {
  stocks[1]->GetNode().SetActive(false);
  stocks[2]->GetNode().SetActive(false);
  Truck& t = MakeTruck(3);
  t.ItemInit();
  t.ItemAddStart();
  RecordDrops();
  // The box must have landed in the queue before the player can be expected to tap it.
  Seconds(0.6f);
  ASSERT_EQ(queues[0]->MyItemCount(), 1);
  auto& box = static_cast<TruckBox&>(*queues[0]->MyItems()[0]);

  Player& p = MakePlayer();
  StartGame(p);
  Tap(box);
  ASSERT_EQ(station->CurrentBox(), &box);
  Seconds(0.5f);
  // The press is held for 0.8 s to unpack the box, and the wait after the release lets the pieces
  // reach the stock.
  Press({500, 500});
  Seconds(0.8f);
  Release();
  Seconds(1.5f);
  // Kind 0 is tuned to 2 pieces a box, so both must arrive, and the emptied box must return to its
  // own pool instead of staying at the station.
  EXPECT_EQ(stocks[0]->MyItemCount(), 2);
  EXPECT_EQ(box.GetNode().Parent(), PoolManager::Holder("CardBoardA"));
}

}  // namespace
}  // namespace cs::test
