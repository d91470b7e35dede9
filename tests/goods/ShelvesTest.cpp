// Shelves: taking goods of the shelf's kind from the workers in its area, full shelves, the
// rotation of standing points, and the manager's set-up and queries.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/PlayerUIManager.h"
#include "characters/Worker.h"
#include "core/PoolManager.h"
#include "goods/GoodsKinds.h"
#include "goods/Item.h"
#include "goods/ItemShelves.h"
#include "goods/ShelvesManager.h"
#include "platform/context/ProcessContext.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "progression/LevelDesigner.h"
#include "progression/SceneDataError.h"

#include "goods/WorkerFixture.h"
#include "support/ParamName.h"

namespace cs {
namespace {

// 1/40 s: at five pieces a second a timer grows by exactly 1/8 a frame, so 8 frames are 0.2 s.
constexpr float kFrame = 1.0f / 40.0f;
// Outside the trigger areas, which reach 1.5 m to either side of x = 0.
const glm::vec3 kAway{20, 0, 0};

using test::TestWorker;

// Shelves of kinds 0, 1, 2 side by side (three points each, a 3 m trigger area) under a manager,
// and workers with a capsule collider, a carried box and a gauge, starting far away.
class ShelvesScene : public ::testing::Test {
 protected:
  // The LevelDesigner instance is installed after the reset, so each test starts with a fresh one.
  // The physics system is what lets the shelves' trigger areas notice workers.
  ShelvesScene() {
    ProcessContext::Reset();
    LevelDesigner::SetInstance(std::make_shared<LevelDesigner>());
    world.AddSystem<PhysicsWorld>();
  }
  ~ShelvesScene() override {
    // Components are torn down while the process context is still in place, so this has to come
    // before the reset.
    world.Clear();
    ProcessContext::Reset();
  }

  ItemShelves& MakeShelf(int kind, int points = 3) {
    Node& root = world.NewNode("Shelf" + std::to_string(kind));
    // Ten metres between neighbours and areas 3 m deep keep a worker at one shelf out of the next.
    root.SetPosition({0, 0, 10.0f * static_cast<float>(kind)});
    auto& shelf = root.AddComponent<ItemShelves>();
    shelf.myID = kind;
    shelf.itemHeight = 0.25f;
    auto& area = root.AddComponent<BoxCollider>();
    area.size = {3, 2, 3};
    area.isTrigger = true;
    for (int i = 0; i < points; ++i) {
      // The points are the root's only children and are added in list order, so a point's sibling
      // index equals its index in itemPoints. The point rotation tests depend on this.
      Node& point = world.NewNode("Point" + std::to_string(i), &root);
      point.SetLocalPosition({static_cast<float>(i) * 0.4f, 0, 0});
      world.NewNode("Placeholder", &point);
      shelf.itemPoints.push_back(&point);
    }
    // Spawned last, when kind, collider and points are complete, so nothing starts on a half-built
    // shelf.
    world.Spawn(root);
    return shelf;
  }

  ShelvesManager& MakeManager(std::vector<ItemShelves*> list) {
    auto& m = world.CreateNode("ShelvesManager").AddComponent<ShelvesManager>();
    m.shelves = std::move(list);
    return m;
  }

  /// Shelves of kinds 0, 1, 2, registered and set up.
  void SetUpShop() {
    // The array index equals the goods kind, which lets tests write shelf[kind].
    for (int kind = 0; kind < kGoodsKinds; ++kind) shelf[kind] = &MakeShelf(kind);
    manager = &MakeManager({shelf[0], shelf[1], shelf[2]});
    manager->Init();
  }

  TestWorker& MakeWorker(const std::string& name, std::vector<int> carrying) {
    TestWorker& worker = test::MakeTestWorker(world, name, kAway);
    // Stacked in the order given, so the last kind listed is the most recent piece and the first
    // candidate to be taken.
    for (int kind : carrying) worker.myBox->StackItem(&Piece(kind), nullptr);
    return worker;
  }

  Item& Piece(int kind) {
    auto& item = world.CreateNode("Piece").AddComponent<Item>();
    item.myID = kind;
    return item;
  }
  void Fill(ItemShelves& s, int count) {
    // Puts pieces straight on the shelf without a worker or a timer. They take the shelf's own
    // kind.
    for (int i = 0; i < count; ++i) s.StackItem(&Piece(s.myID), nullptr);
  }

  void Step(int frames = 1) { world.StepFrames(frames, kFrame); }
  // Only moves the node; the shelf learns of the worker in the next Step.
  static void Enter(Worker& w, const ItemShelves& s) { w.GetNode().SetPosition(s.GetNode().Position()); }
  static PlayerUIManager& Gauge(Worker& w) { return *w.GetNode().Find("Gauge")->GetComponent<PlayerUIManager>(); }

  World world;
  ItemShelves* shelf[kGoodsKinds] = {};
  ShelvesManager* manager = nullptr;
};

// ---- taking goods from workers --------------------------------------------------------------

TEST_F(ShelvesScene, TakesTheShelfsKindFiveTimesASecondMostRecentFirst) {
  SetUpShop();
  int added = 0;
  shelf[0]->OnAddShelvesItem += [&added] { ++added; };
  TestWorker& worker = MakeWorker("Worker", {0, 1, 0});
  // A copy, because the box's own list shrinks as the shelf takes pieces.
  const std::vector<Item*> carried = worker.myBox->MyItems();
  Gauge(worker).SetGaugeActive(true, 2);
  Enter(worker, *shelf[0]);
  Step();
  ASSERT_EQ(shelf[0]->Workers().size(), 1u);
  EXPECT_FALSE(Gauge(worker).IsGaugeActive()) << "arriving at a shelf hides the gauge";

  // The arrival frame already counted 1/8, so six more make 7/8 and nothing has moved yet. The
  // eighth frame completes the interval and takes carried[2], the latest piece of kind 0.
  Step(6);
  EXPECT_EQ(shelf[0]->MyItemCount(), 0);
  Step();  // 0.2 s
  ASSERT_EQ(shelf[0]->MyItems(), (std::vector<Item*>{carried[2]}));
  EXPECT_EQ(carried[2]->MyShelves(), shelf[0]);
  EXPECT_EQ(added, 1);
  // Eight more frames complete the second interval. The kind-1 piece is passed over, and
  // carried[0] from beneath it is taken.
  Step(8);  // 0.4 s
  EXPECT_EQ(shelf[0]->MyItems(), (std::vector<Item*>{carried[2], carried[0]}));
  EXPECT_EQ(worker.myBox->MyItems(), (std::vector<Item*>{carried[1]}));
  EXPECT_EQ(added, 2);

  // The kind-1 piece left behind slid down to the bottom of the carried box.
  Step(4);
  EXPECT_EQ(carried[1]->GetNode().LocalPosition(), glm::vec3(0.0f));
  // The timer keeps cycling with nothing to move.
  EXPECT_FLOAT_EQ(worker.EventTimer(), 0.5f);
  // The timer goes from 4/8 to 8/8 and wraps to zero even though the remaining piece is of the
  // wrong kind; the count and the callback stay as they were.
  Step(4);
  EXPECT_EQ(worker.EventTimer(), 0.0f);
  EXPECT_EQ(worker.MyItemCount(), 1);
  EXPECT_EQ(added, 2);
}

TEST_F(ShelvesScene, AWorkerWithAnEmptyBoxKeepsItsTimer) {
  SetUpShop();
  TestWorker& worker = MakeWorker("Worker", {});
  Enter(worker, *shelf[1]);
  Step();
  worker.SetEventTimer(0.4f);
  // Twenty frames would be two and a half intervals if the timer ran, so an unchanged 0.4 shows
  // that an empty-handed worker is skipped.
  Step(20);
  EXPECT_FLOAT_EQ(worker.EventTimer(), 0.4f);
}

TEST_F(ShelvesScene, AFullShelfFreezesTimersAndTakesTheNextPieceOnceAShopperTakesOne) {
  SetUpShop();
  shelf[0]->maxItemCount.SetValue(2);
  Fill(*shelf[0], 1);
  TestWorker& worker = MakeWorker("Worker", {0, 0, 0});
  Enter(worker, *shelf[0]);
  // Five frames at 1/8 each leave the timer at 5/8, part-way through an interval, so freezing can
  // be told apart from a reset to zero.
  Step(5);
  ASSERT_FLOAT_EQ(worker.EventTimer(), 5.0f / 8.0f);
  Fill(*shelf[0], 1);  // the unpacking of someone else filled it meanwhile
  ASSERT_TRUE(shelf[0]->IsMax());
  Step(20);
  EXPECT_FLOAT_EQ(worker.EventTimer(), 5.0f / 8.0f) << "frozen while full";
  EXPECT_EQ(worker.MyItemCount(), 3);

  Item* sold = shelf[0]->MyItems()[0];
  shelf[0]->ItemPop(sold);  // a shopper takes one
  // The timer resumes at 5/8 and reaches 7/8 here. The next frame completes it, so the freed place
  // is filled three frames after the sale and not after a full interval.
  Step(2);
  EXPECT_EQ(shelf[0]->MyItemCount(), 1);
  Step();
  EXPECT_EQ(shelf[0]->MyItemCount(), 2);
  EXPECT_EQ(worker.MyItemCount(), 2);
}

TEST_F(ShelvesScene, WorkersAfterTheShelfFillsUpKeepTheirPieces) {
  SetUpShop();
  shelf[2]->maxItemCount.SetValue(1);
  TestWorker& first = MakeWorker("First", {2});
  TestWorker& second = MakeWorker("Second", {2});
  Enter(first, *shelf[2]);
  Enter(second, *shelf[2]);
  Step();
  ASSERT_EQ(shelf[2]->Workers().size(), 2u);
  // Zeroing both after they have entered puts the two timers in step, so they complete in the same
  // frame while there is room for one piece.
  first.ResetEventTimer();
  second.ResetEventTimer();
  Step(8);  // both timers would complete in this frame
  EXPECT_EQ(shelf[2]->MyItemCount(), 1);
  // The sum leaves open which worker is served first. With no idle piece in the pool either, the
  // loser's piece was neither stacked nor given back.
  EXPECT_EQ(first.MyItemCount() + second.MyItemCount(), 1) << "the later piece is not thrown away";
  EXPECT_EQ(PoolManager::IdleCount("Piece"), 0u);
}

TEST_F(ShelvesScene, LeavingHidesTheGaugeAndZeroesTheTimer) {
  SetUpShop();
  TestWorker& worker = MakeWorker("Worker", {1});
  Enter(worker, *shelf[0]);
  Step(3);
  ASSERT_GT(worker.EventTimer(), 0.0f);
  // Arrival has already hidden the gauge, so it is shown again to make leaving responsible for
  // hiding it.
  Gauge(worker).SetGaugeActive(true, 1);
  worker.GetNode().SetPosition(kAway);
  Step();
  EXPECT_TRUE(shelf[0]->Workers().empty());
  EXPECT_EQ(worker.EventTimer(), 0.0f);
  EXPECT_FALSE(Gauge(worker).IsGaugeActive());
}

// ---- standing points ------------------------------------------------------------------------

struct PointCase {
  int points;
  // Indices into itemPoints returned by successive calls; with a single point, each call gives 0.
  std::vector<int> expected;
};

class ShelvesPoints : public ShelvesScene, public ::testing::WithParamInterface<PointCase> {};

TEST_P(ShelvesPoints, GetAnyPointStartsAtTheSecondPointAndCycles) {
  ItemShelves& s = MakeShelf(0, GetParam().points);
  std::vector<int> seen;
  for (std::size_t i = 0; i < GetParam().expected.size(); ++i) {
    Node* p = s.GetAnyPoint();
    seen.push_back(p->SiblingIndex());
  }
  EXPECT_EQ(seen, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rotation, ShelvesPoints,
                         ::testing::Values(PointCase{3, {1, 2, 0, 1, 2}}, PointCase{1, {0, 0, 0}},
                                           PointCase{2, {1, 0, 1}}),
                         [](const auto& info) { return test::ParamName("{}Points", info.param.points); });

TEST_F(ShelvesScene, GetAnyPointSurvivesAHugeCounter) {
  ItemShelves& s = MakeShelf(0, 3);
  // The largest 32-bit int: adding one to it would overflow, so the counter can't simply be
  // incremented. Which point comes back is left open.
  s.anyPointCounter = 2147483647;
  EXPECT_NE(s.GetAnyPoint(), nullptr);
  // A remainder of a negative number is not positive in C++ (-4 % 3 is -1), so using it directly
  // could index before the list. The expected point is the one a fresh shelf gives first.
  s.anyPointCounter = -5;
  EXPECT_EQ(s.GetAnyPoint(), s.itemPoints[1]);
}

// ---- manager queries ------------------------------------------------------------------------

struct RestockCase {
  const char* name;
  std::vector<int> backYardKinds;
  int counts[kGoodsKinds];
  bool open[kGoodsKinds];
  int expected;  // -1: none
};

class ShelvesRestock : public ShelvesScene, public ::testing::WithParamInterface<RestockCase> {};

TEST_P(ShelvesRestock, GetMinCountShelvesPicksTheEmptiestOpenShelfWithGoodsWaiting) {
  const RestockCase& c = GetParam();
  SetUpShop();
  for (int k = 0; k < kGoodsKinds; ++k) {
    Fill(*shelf[k], c.counts[k]);
    // Closing a shelf means deactivating its node; its pieces stay on it.
    shelf[k]->GetNode().SetActive(c.open[k]);
  }
  std::vector<Item*> backYard;
  for (int kind : c.backYardKinds) backYard.push_back(&Piece(kind));
  // Each case includes an empty entry, which the query has to skip. For "EmptyBackYard" it is the
  // only entry.
  backYard.push_back(nullptr);
  ItemShelves* picked = manager->GetMinCountShelves(backYard);
  EXPECT_EQ(picked, c.expected < 0 ? nullptr : shelf[c.expected]);
}

// A shelf competes only if it is open and its kind waits in the back yard. In the tie case shelf 0
// is emptiest but no kind-0 piece waits, so shelves 1 and 2 tie at 4 and the earlier wins. In
// "LaterShelfWithFewer" shelf 1 is empty but has no goods waiting, and shelf 2 with 1 beats shelf
// 0 with 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShelvesRestock,
    ::testing::Values(RestockCase{"TieGoesToTheEarlierShelf", {1, 2}, {0, 4, 4}, {true, true, true}, 1},
                      RestockCase{"FewestWins", {0, 1, 2, 2}, {3, 1, 2}, {true, true, true}, 1},
                      RestockCase{"ClosedShelvesAreSkipped", {0, 1}, {0, 3, 0}, {false, true, true}, 1},
                      RestockCase{"EmptyBackYard", {}, {0, 0, 0}, {true, true, true}, -1},
                      RestockCase{"NoOpenShelfOfAWaitingKind", {2}, {0, 0, 0}, {true, true, false}, -1},
                      RestockCase{"LaterShelfWithFewer", {0, 2}, {5, 0, 1}, {true, true, true}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShelvesScene, ShelvesItemsIncludesClosedShelvesWhichActiveShelvesLeavesOut) {
  SetUpShop();
  // Filled in reverse on purpose: the expected list follows the order of the shelves, not the
  // order of stacking.
  Fill(*shelf[2], 2);
  Fill(*shelf[0], 1);
  shelf[2]->GetNode().SetActive(false);
  const std::vector<Item*> items{shelf[0]->MyItems()[0], shelf[2]->MyItems()[0], shelf[2]->MyItems()[1]};
  EXPECT_EQ(manager->ShelvesItems(), items);
  EXPECT_EQ(manager->ActiveShelves(), (std::vector<ItemShelves*>{shelf[0], shelf[1]}));

  // The buffers start with unrelated content, which the overloads must replace and not append to.
  std::vector<Item*> itemBuffer{&Piece(1)};
  manager->ShelvesItems(itemBuffer);
  EXPECT_EQ(itemBuffer, items);
  std::vector<ItemShelves*> shelfBuffer{shelf[2]};
  manager->ActiveShelves(shelfBuffer);
  EXPECT_EQ(shelfBuffer, (std::vector<ItemShelves*>{shelf[0], shelf[1]}));
}

TEST_F(ShelvesScene, LookupsByKindAndTheCallbacksAttachedAtInit) {
  for (int kind = 0; kind < 2; ++kind) shelf[kind] = &MakeShelf(kind);
  // Listed in reverse, so a lookup by list position instead of by myID would return the wrong
  // shelf.
  manager = &MakeManager({shelf[1], shelf[0]});
  int early = 0, late = 0;
  manager->OnAddAnyShelvesItem += [&early] { ++early; };
  manager->Init();
  // Attached after Init and never called below: the shelves are wired to the callbacks present at
  // that moment, so subscribers have to register first.
  manager->OnAddAnyShelvesItem += [&late] { ++late; };

  EXPECT_EQ(manager->GetAnyShelves(0), shelf[0]);
  EXPECT_EQ(manager->GetAnyShelves(2), nullptr);
  EXPECT_EQ(manager->GetAnyShelvesPoint(1), shelf[1]->itemPoints[1]);
  // The second call moves on to the next point, so this lookup changes state. A kind without a
  // shelf gives null.
  EXPECT_EQ(manager->GetAnyShelvesPoint(1), shelf[1]->itemPoints[2]);
  EXPECT_EQ(manager->GetAnyShelvesPoint(7), nullptr);
  // Placeholders are removed by deferred destruction, so a frame has to pass before the child
  // count drops.
  Step();
  EXPECT_EQ(shelf[0]->itemPoints[0]->ChildCount(), 0u) << "placeholders are gone";

  TestWorker& worker = MakeWorker("Worker", {1});
  Enter(worker, *shelf[1]);
  Step(9);
  EXPECT_EQ(shelf[1]->MyItemCount(), 1);
  EXPECT_EQ(early, 1);
  EXPECT_EQ(late, 0);
}

struct BadShop {
  const char* name;
  std::vector<int> kinds;  // -1: an empty entry
  bool withoutPoints;
  const char* message;
};

class ShelvesErrors : public ShelvesScene, public ::testing::WithParamInterface<BadShop> {};

TEST_P(ShelvesErrors, InitRejectsBrokenSceneDataBeforeChangingAnything) {
  const BadShop& c = GetParam();
  std::vector<ItemShelves*> list;
  // Zero points produces the "no item points" error; otherwise two are enough for a valid shelf.
  // Shelves are named after their kind, which is why both culprits in the duplicate case read
  // "Shelf1".
  for (int kind : c.kinds) list.push_back(kind < 0 ? nullptr : &MakeShelf(kind, c.withoutPoints ? 0 : 2));
  ShelvesManager& m = MakeManager(list);
  try {
    m.Init();
    FAIL() << "no error";
  } catch (const SceneDataError& e) {
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
  // A failed Init must not leave a partly filled lookup, even for the first entry, which is a real
  // shelf in each row.
  EXPECT_EQ(m.GetAnyShelves(c.kinds.front()), nullptr);
  // Set-up destroys the placeholders, so one not marked for destruction proves the first shelf was
  // untouched. Without points there is no placeholder to look at.
  if (!c.withoutPoints) {
    EXPECT_FALSE(list.front()->itemPoints[0]->Child(0)->IsDestroyPending()) << "no shelf was set up";
  }
}

INSTANTIATE_TEST_SUITE_P(
    SceneData, ShelvesErrors,
    ::testing::Values(BadShop{"TwoShelvesOfOneKind", {1, 1}, false, "\"Shelf1\" and \"Shelf1\" both show goods kind 1"},
                      BadShop{"EmptyEntry", {0, -1}, false, "shelves[1] is empty"},
                      BadShop{"NoItemPoints", {2}, true, "ItemShelves \"Shelf2\": itemPoints is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cs
