// Back-yard stock: handing goods to the workers in a box's area (rates, full and empty boxes,
// several workers, leaving), the count text, and the manager's set-up and queries.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/PlayerUIManager.h"
#include "characters/Worker.h"
#include "goods/Item.h"
#include "goods/ItemShelves.h"
#include "goods/StockBox.h"
#include "goods/StockBoxManager.h"
#include "platform/context/ProcessContext.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/LevelDesigner.h"
#include "progression/SceneDataError.h"

#include "goods/WorkerFixture.h"

namespace cs {
namespace {

// 1/32 s: with getItemSpeed 2 a timer grows by exactly 1/16 a frame, so 16 frames are 0.5 s.
constexpr float kFrame = 1.0f / 32.0f;
const glm::vec3 kAway{20, 0, 0};

using test::TestWorker;

// Stock boxes of kinds 0 and 1 (two columns, a 3 m trigger area, a count label) under a manager,
// and workers (a capsule collider, a carried box, a gauge) that start far away.
class StockScene : public ::testing::Test {
 protected:
  // The level table is installed before a box or worker exists, and physics is added because the
  // tests move nodes and rely on trigger contacts to report who stands in an area.
  StockScene() {
    ProcessContext::Reset();
    auto table = std::make_shared<LevelDesigner>();
    table->getItemSpeed = 2.0f;
    LevelDesigner::SetInstance(table);
    world.AddSystem<PhysicsWorld>();
  }
  // The world is emptied before the context is reset, so components are torn down while the
  // context still stands. The member `world` itself is destroyed only after this body has run.
  ~StockScene() override {
    world.Clear();
    ProcessContext::Reset();
  }

  // Builds the whole tree first and spawns it last, so the box comes to life with its points, area
  // and label already set. The node is named after the kind, so two boxes of one kind share a
  // name, which the duplicate-kind error case below relies on.
  StockBox& MakeBox(int kind, const glm::vec3& at) {
    Node& root = world.NewNode("Stock" + std::to_string(kind));
    root.SetPosition(at);
    auto& box = root.AddComponent<StockBox>();
    box.myID = kind;
    box.itemHeight = 0.3f;
    auto& area = root.AddComponent<BoxCollider>();
    // The area reaches 1.5 m from the centre along x and z, so boxes 10 m apart never share a
    // worker, and kAway lies outside both.
    area.size = {3, 2, 3};
    area.isTrigger = true;
    for (int i = 0; i < 2; ++i) {
      Node& point = world.NewNode("Point" + std::to_string(i), &root);
      point.SetLocalPosition({static_cast<float>(i) * 0.5f, 0, 0});
      // Gives each point a child that Init has to remove; without it InitDropsThePlaceholders
      // would prove nothing.
      world.NewNode("Placeholder", &point);
      box.itemPoints.push_back(&point);
    }
    box.myEventArea = &world.NewNode("Area", &root);
    box.countText = &world.NewNode("Count", &root).AddComponent<Text>();
    world.Spawn(root);
    return box;
  }

  // Leaves Init to the caller: one test has to subscribe callbacks before it, and the error cases
  // expect it to throw.
  StockBoxManager& MakeManager(std::vector<StockBox*> boxes) {
    auto& m = world.CreateNode("StockBoxManager").AddComponent<StockBoxManager>();
    m.stockBoxes = std::move(boxes);
    return m;
  }

  /// Two standard boxes, registered and set up.
  void SetUpBackYard() {
    boxA = &MakeBox(0, {0, 0, 0});
    boxB = &MakeBox(1, {0, 0, 10});
    manager = &MakeManager({boxA, boxB});
    manager->Init();
  }

  TestWorker& MakeWorker(const std::string& name, int capacity = 6) {
    return test::MakeTestWorker(world, name, kAway, capacity);
  }

  Item& Piece(int kind = 0) {
    auto& item = world.CreateNode("Piece").AddComponent<Item>();
    item.myID = kind;
    return item;
  }
  // Pieces take the kind of the box they go into. The count rises within the call, so tests can
  // read it without stepping a frame.
  void Fill(StockBox& box, int count) {
    for (int i = 0; i < count; ++i) box.AddItem(&Piece(box.myID), nullptr, 0.0f);
  }

  void Step(int frames = 1) { world.StepFrames(frames, kFrame); }
  // Only moves the node. The box learns of the worker in the next stepped frame, and that frame
  // already adds to the timer, so 16 frames after Enter bring the first piece.
  static void Enter(Worker& w, const StockBox& box) { w.GetNode().SetPosition(box.GetNode().Position()); }
  static void Leave(Worker& w) { w.GetNode().SetPosition(kAway); }
  static PlayerUIManager& Gauge(Worker& w) { return *w.GetNode().Find("Gauge")->GetComponent<PlayerUIManager>(); }
  static std::string IconOf(Worker& w) {
    const Image* icon = Gauge(w).icon;
    return icon->sprite ? icon->sprite->name : "";
  }

  World world;
  // These stay null until a test builds the boxes; the world owns the components, so nothing is
  // deleted here.
  StockBox* boxA = nullptr;
  StockBox* boxB = nullptr;
  StockBoxManager* manager = nullptr;
};

// ---- handing out ----------------------------------------------------------------------------

TEST_F(StockScene, AWorkerWalkingInGetsAPieceEveryHalfSecondWithTheBoxIconOnItsGauge) {
  SetUpBackYard();
  Fill(*boxB, 4);
  TestWorker& worker = MakeWorker("Worker");
  Node& node = worker.GetNode();
  node.SetPosition({6, 0, 10});
  int walked = 0;
  // The capsule's radius is 0.3 m and the area's edge is at x = 1.5, so contact comes near x =
  // 1.8, about 42 steps from x = 6. The limit of 100 makes a missed contact fail the assert below
  // instead of looping forever.
  while (boxB->Workers().empty() && walked < 100) {  // 0.1 m a frame towards the box
    node.SetPosition(node.Position() - glm::vec3(0.1f, 0, 0));
    Step();
    ++walked;
  }
  ASSERT_EQ(boxB->Workers().size(), 1u);
  EXPECT_TRUE(Gauge(worker).IsGaugeActive());
  // Box B holds kind 1, and "Banana" is entry 1 of the icon list in the worker fixture.
  EXPECT_EQ(IconOf(worker), "Banana");

  // The frame of arrival already counts.
  Step(14);
  EXPECT_EQ(worker.MyItemCount(), 0);
  EXPECT_FLOAT_EQ(worker.EventTimer(), 15.0f / 16.0f);
  // The 16th frame brings the timer from 15/16 to 1, which hands over a piece and sets it back to
  // 0.
  Step();
  EXPECT_EQ(worker.MyItemCount(), 1);
  EXPECT_EQ(worker.EventTimer(), 0.0f);
  EXPECT_EQ(boxB->MyItemCount(), 3);
  Step(16);
  EXPECT_EQ(worker.MyItemCount(), 2);

  // The piece flies 0.5 s into the carried box and stops being anybody's shelf stock.
  Step(16);
  // The first piece was handed over 32 frames ago, which is 1 s, so its flight is over and it
  // hangs under the carried box's point.
  EXPECT_EQ(worker.myBox->MyItems()[0]->GetNode().Parent(), worker.myBox->itemPoints[0]);
  EXPECT_EQ(worker.myBox->MyItems()[0]->MyShelves(), nullptr);
}

TEST_F(StockScene, AFullCarriedBoxWaitsAtZeroAndStartsFromZeroOnceThereIsRoom) {
  SetUpBackYard();
  Fill(*boxA, 5);
  TestWorker& worker = MakeWorker("Worker", 2);
  Enter(worker, *boxA);
  // 32 frames are two full timers: both places are taken and the stock falls from 5 to 3.
  Step(32);
  ASSERT_TRUE(worker.IsBoxMax());
  Step(10);
  EXPECT_EQ(worker.EventTimer(), 0.0f);
  EXPECT_EQ(boxA->MyItemCount(), 3);

  // Room appears after 10 frames of waiting. Had those counted, the next piece would come 6 frames
  // later; it has to take the full 16.
  worker.ItemPop(0);
  Step(15);
  EXPECT_EQ(worker.MyItemCount(), 1);
  Step();
  EXPECT_EQ(worker.MyItemCount(), 2);
}

TEST_F(StockScene, TwoWorkersDrawInParallelTheEarlierArrivalFirst) {
  SetUpBackYard();
  Fill(*boxA, 3);
  // Remembered before the hand-out, because the box gives from the end of its list: index 2 goes
  // first, then index 1.
  Item* top = boxA->MyItems()[2];
  Item* middle = boxA->MyItems()[1];
  TestWorker& first = MakeWorker("First");
  TestWorker& second = MakeWorker("Second");
  Enter(first, *boxA);
  Step();
  Enter(second, *boxA);
  // 0.5 m off centre is still well inside the 1.5 m reach, so both workers are in the area.
  second.GetNode().SetPosition(boxA->GetNode().Position() + glm::vec3(0.5f, 0, 0));
  Step();
  ASSERT_EQ(boxA->Workers().size(), 2u);
  ASSERT_EQ(boxA->Workers()[0], &first);
  // Line the timers up so that both complete in the same frame.
  first.ResetEventTimer();
  // By now the first worker has counted two frames and the second one. Without the resets they
  // would complete a frame apart, and the order within one frame would go untested.
  second.ResetEventTimer();
  Step(15);
  EXPECT_EQ(first.MyItemCount(), 0);
  Step();
  ASSERT_EQ(first.MyItemCount(), 1);
  ASSERT_EQ(second.MyItemCount(), 1);
  EXPECT_EQ(first.myBox->MyItems()[0], top);
  EXPECT_EQ(second.myBox->MyItems()[0], middle);

  // One piece left: the earlier arrival gets it, the later one's completed timer goes back to 0.
  Step(16);
  EXPECT_EQ(first.MyItemCount(), 2);
  EXPECT_EQ(second.MyItemCount(), 1);
  EXPECT_EQ(second.EventTimer(), 0.0f);
  EXPECT_EQ(boxA->MyItemCount(), 0);
}

// 40 frames would be two and a half timers if an empty box let them run. Goods that arrive later
// must still take 16 frames, not come at once.
TEST_F(StockScene, AnEmptyBoxKeepsTimersAtZeroUntilGoodsArrive) {
  SetUpBackYard();
  TestWorker& worker = MakeWorker("Worker");
  Enter(worker, *boxA);
  Step(40);
  EXPECT_EQ(worker.EventTimer(), 0.0f);
  Fill(*boxA, 1);
  Step(15);
  EXPECT_EQ(worker.MyItemCount(), 0);
  Step();
  EXPECT_EQ(worker.MyItemCount(), 1);
}

TEST_F(StockScene, LeavingHidesTheGaugeAndReenteringStartsTheTimerAfresh) {
  SetUpBackYard();
  Fill(*boxA, 3);
  TestWorker& worker = MakeWorker("Worker");
  Enter(worker, *boxA);
  Step(10);
  // 10 of 16 frames give 0.625. A timer kept over the absence would pay out 6 frames after the
  // return, so the 15 frames without a piece below rule that out.
  ASSERT_GT(worker.EventTimer(), 0.5f);
  Leave(worker);
  Step();
  EXPECT_TRUE(boxA->Workers().empty());
  EXPECT_EQ(worker.EventTimer(), 0.0f);
  EXPECT_FALSE(Gauge(worker).IsGaugeActive());
  Step(20);
  EXPECT_EQ(boxA->MyItemCount(), 3);

  Enter(worker, *boxA);
  Step(15);
  EXPECT_EQ(worker.MyItemCount(), 0);
  Step();
  EXPECT_EQ(worker.MyItemCount(), 1);
}

TEST_F(StockScene, AWorkerSwitchedOffInsideLeavesTheArea) {
  SetUpBackYard();
  Fill(*boxA, 3);
  TestWorker& worker = MakeWorker("Worker");
  Enter(worker, *boxA);
  Step(4);
  worker.GetNode().SetActive(false);  // fired: its collider leaves at once
  // Checked without a step: switching the node off must remove the worker within the call, or the
  // box would go on serving a worker who is gone.
  EXPECT_TRUE(boxA->Workers().empty());
  Step(40);
  EXPECT_EQ(boxA->MyItemCount(), 3);
}

TEST_F(StockScene, OnlyTheWorkersOwnColliderCountsForArrivingAndLeaving) {
  SetUpBackYard();
  Fill(*boxA, 4);
  TestWorker& worker = MakeWorker("Worker");
  Node& feet = world.CreateNode("Feet", &worker.GetNode());
  // At the box's centre this sphere spans x = 1.0 to 1.4, so both colliders touch the area, yet
  // the worker may be listed only once.
  feet.SetLocalPosition({1.2f, 0, 0});
  feet.AddComponent<SphereCollider>().radius = 0.2f;
  Enter(worker, *boxA);
  Step();
  EXPECT_EQ(boxA->Workers().size(), 1u);

  // The other collider leaves the area while the worker's own stays in it.
  worker.GetNode().SetPosition(boxA->GetNode().Position() + glm::vec3(0.9f, 0, 0));
  Step();
  EXPECT_EQ(boxA->Workers().size(), 1u);
  // With the two frames above this makes 16, so exactly one piece is due; a timer counted twice
  // would have given more, and a restart none.
  Step(14);
  EXPECT_EQ(worker.MyItemCount(), 1) << "one timer, one rate, uninterrupted";
}

TEST_F(StockScene, AWorkerWithoutACarriedBoxGetsNothingAndLosesNothing) {
  SetUpBackYard();
  Fill(*boxA, 2);
  TestWorker& worker = MakeWorker("Worker");
  // Without a carried box there is nowhere to put a piece, so the timer must stay at 0 and no
  // stock may be taken out.
  worker.myBox = nullptr;
  Enter(worker, *boxA);
  Step(40);
  EXPECT_EQ(boxA->MyItemCount(), 2);
  EXPECT_EQ(worker.EventTimer(), 0.0f);
}

// ---- count text -----------------------------------------------------------------------------

TEST_F(StockScene, CountTextShowsCountAndCapacityAndFollowsBoth) {
  SetUpBackYard();
  EXPECT_EQ(boxA->countText->text, "0/6");
  boxA->maxItemCount.SetValue(10);
  EXPECT_EQ(boxA->countText->text, "0/10");
  Fill(*boxA, 3);
  EXPECT_EQ(boxA->countText->text, "3/10");
  TestWorker& worker = MakeWorker("Worker");
  Enter(worker, *boxA);
  Step(16);
  EXPECT_EQ(boxA->countText->text, "2/10");
  // Lowering the capacity below the stock removes nothing: two pieces stay and the text shows 2/1.
  boxA->maxItemCount.SetValue(1);
  EXPECT_EQ(boxA->countText->text, "2/1");
}

TEST_F(StockScene, InitDropsThePlaceholders) {
  SetUpBackYard();
  // A frame passes before the children are counted, so a removal put off to the end of a frame is
  // done too.
  Step();
  EXPECT_EQ(boxA->itemPoints[0]->ChildCount(), 0u);
  Fill(*boxA, 2);
  EXPECT_EQ(boxA->MyItems()[1]->GetNode().Parent(), boxA->itemPoints[1]) << "columns fill evenly";
}

// ---- manager --------------------------------------------------------------------------------

TEST_F(StockScene, ManagerRegistersBoxesByKindAndAttachesOnlyTheCallbacksItHasAtInit) {
  // Kinds 0 and 2 leave a gap at 1, so the queries below show lookup by kind and not by position
  // in the list.
  boxA = &MakeBox(0, {0, 0, 0});
  boxB = &MakeBox(2, {0, 0, 10});
  manager = &MakeManager({boxA, boxB});
  int early = 0, late = 0;
  manager->OnAddAnyBox += [&early] { ++early; };
  manager->Init();
  // Init hands each box the callbacks present at that time, so this one, added later, must never
  // fire, while the earlier one fires once per box.
  manager->OnAddAnyBox += [&late] { ++late; };
  Fill(*boxA, 1);
  Fill(*boxB, 1);
  EXPECT_EQ(early, 2);
  EXPECT_EQ(late, 0);

  EXPECT_EQ(manager->BoxesDictionary().at(2), boxB);
  EXPECT_EQ(manager->GetAnyBoxPoint(0), boxA->myEventArea);
  EXPECT_EQ(manager->GetAnyBoxPoint(1), nullptr);
}

TEST_F(StockScene, IsAllMaxCountsInactiveBoxes) {
  SetUpBackYard();
  // A manager without boxes has none with room, so the answer is true.
  EXPECT_TRUE(MakeManager({}).IsAllMax());
  Fill(*boxA, 6);
  boxB->maxItemCount.SetValue(1);
  boxB->GetNode().SetActive(false);
  EXPECT_FALSE(manager->IsAllMax()) << "the inactive box still has room";
  boxB->GetNode().SetActive(true);
  Fill(*boxB, 1);
  // Filled to 1 of 1 and then switched off: an inactive box is judged by its count like the
  // others, not taken as full or skipped.
  boxB->GetNode().SetActive(false);
  EXPECT_TRUE(manager->IsAllMax());
}

TEST_F(StockScene, BackYardItemsListsBoxByBoxInBothForms) {
  SetUpBackYard();
  // Box B is filled first, yet A's piece must be listed first: the order follows stockBoxes, not
  // the time of filling.
  Fill(*boxB, 2);
  Fill(*boxA, 1);
  const std::vector<Item*> expected{boxA->MyItems()[0], boxB->MyItems()[0], boxB->MyItems()[1]};
  EXPECT_EQ(manager->BackYardItems(), expected);
  // The stray piece must be gone afterwards, since the buffer form replaces the contents instead
  // of appending.
  std::vector<Item*> buffer{&Piece()};
  manager->BackYardItems(buffer);
  EXPECT_EQ(buffer, expected);
}

TEST_F(StockScene, RevertPutsAPieceBackIntoTheBoxOfItsKindOnly) {
  SetUpBackYard();
  ItemShelves& shelf = world.CreateNode("Shelf").AddComponent<ItemShelves>();
  Item& kindA = Piece(0);
  kindA.SetMyShelves(&shelf);
  EXPECT_TRUE(manager->Revert(&kindA));
  EXPECT_EQ(boxA->MyItemCount(), 1);
  EXPECT_EQ(kindA.MyShelves(), nullptr) << "cleared before it lands";

  Item& kindC = Piece(2);
  Node* before = kindC.GetNode().Parent();
  // No box holds kind 2, so the piece must be left as it was: same parent and no jump started. The
  // caller still has it to deal with.
  EXPECT_FALSE(manager->Revert(&kindC));
  EXPECT_EQ(kindC.GetNode().Parent(), before);
  EXPECT_FALSE(kindC.CurrentDoJump().IsActive());
  EXPECT_FALSE(manager->Revert(nullptr));
}

struct BadBackYard {
  const char* name;
  std::vector<int> kinds;  // -1: an empty entry
  // Clears the points of the last box in the list, which therefore must not be an empty entry.
  bool withoutPoints;
  const char* message;
};

class StockSceneErrors : public StockScene, public ::testing::WithParamInterface<BadBackYard> {};

TEST_P(StockSceneErrors, InitRejectsBrokenSceneDataBeforeChangingAnything) {
  const BadBackYard& c = GetParam();
  std::vector<StockBox*> boxes;
  for (std::size_t i = 0; i < c.kinds.size(); ++i) {
    boxes.push_back(c.kinds[i] < 0 ? nullptr : &MakeBox(c.kinds[i], {0, 0, 10.0f * static_cast<float>(i)}));
  }
  if (c.withoutPoints) boxes.back()->itemPoints.clear();
  StockBoxManager& m = MakeManager(boxes);
  try {
    m.Init();
    // FAIL returns from the test, so the checks after the catch run only when the expected error
    // was thrown.
    FAIL() << "no error";
  } catch (const SceneDataError& e) {
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
  if (!c.withoutPoints) {
    EXPECT_TRUE(m.BoxesDictionary().empty());
    // A box that has been set up would read "0/6", so empty text shows that the error came before
    // the first box was touched. The front entry is a real box in both cases that get here.
    EXPECT_EQ(boxes.front()->countText->text, "") << "no box was set up";
  }
}

INSTANTIATE_TEST_SUITE_P(
    SceneData, StockSceneErrors,
    ::testing::Values(
        BadBackYard{"TwoBoxesOfOneKind", {0, 1, 0}, false, "\"Stock0\" and \"Stock0\" both hold goods kind 0"},
        BadBackYard{"EmptyEntry", {0, -1}, false, "stockBoxes[1] is empty"},
        BadBackYard{"NoItemPoints", {1}, true, "StockBox \"Stock1\": itemPoints is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cs
