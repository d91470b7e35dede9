// Item boxes: layer-by-layer stacking, capacity and turned-away arrivals, the three pops and their
// re-layouts, callback order, point set-up, and callbacks that move items on.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "core/PoolManager.h"
#include "goods/DropBoxes.h"
#include "goods/ItemBox.h"
#include "platform/context/ProcessContext.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

// All three axes must lie within eps. It serves world positions, which pass through parent
// transforms and can pick up rounding; local positions that the box sets are compared exactly in
// the tests.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }
using Log = std::vector<std::string>;

// Opens the box's protected set-up steps and move callbacks to the tests.
class TestBox : public ItemBox {
 public:
  using ItemBox::AddOnMoveItem;
  using ItemBox::AutoSetItemPoint;
  using ItemBox::ClearItemPointChild;
};

// A box with two columns (points at x = -1 and x = +1, spacing 0.5), pieces waiting on a shelf
// node elsewhere, and a log of every box callback.
class BoxScene : public ::testing::Test {
 protected:
  // The member initialisers have already built world and shelf when this body runs. The box
  // component sits on a node of the world, so the pointer kept here owns nothing.
  BoxScene() {
    ProcessContext::Reset();
    box = &MakeBox("Box", 2, {0, 0, 0});
  }
  ~BoxScene() override { ProcessContext::Reset(); }

  // Builds a box with its column points in index order, and spawns it only once height and points
  // are set. The first point goes to x = -1 and any later one to x = +1, so more than two would
  // coincide. Zero points gives a box that cannot stack.
  TestBox& MakeBox(const std::string& name, int points, const glm::vec3& at) {
    Node& root = world.NewNode(name);
    root.SetLocalPosition(at);
    auto& b = root.AddComponent<TestBox>();
    b.itemHeight = 0.5f;
    for (int i = 0; i < points; ++i) {
      Node& p = world.NewNode("P" + std::to_string(i), &root);
      p.SetLocalPosition({i == 0 ? -1.0f : 1.0f, 0, 0});
      b.itemPoints.push_back(&p);
    }
    world.Spawn(root);
    return b;
  }

  // Every piece's node is named "Piece", so all of them share one pool holder and one idle count,
  // which the turned-away checks look up by that name.
  Item& MakeItem(int id = 0) {
    Node& node = world.NewNode("Piece");
    // The child count is read before this piece joins the shelf, so pieces waiting together stand
    // at z = 0, 1, 2 and so on. The number can repeat once earlier pieces have left.
    node.SetLocalPosition({0, 0, static_cast<float>(shelf.ChildCount())});
    auto& item = node.AddComponent<Item>();
    item.myID = id;
    world.Spawn(node, &shelf);
    return item;
  }

  // Logs the callbacks from this call on, so tests call it after their set-up stacking to keep
  // that out of the log. A second call on the same box would log each event twice. "action"
  // entries come from the tests' own lambdas, not from here.
  void Record(TestBox& b) {
    b.AddOnAddItem([this] { log.push_back("add"); });
    b.AddOnChangeItemCount([this] { log.push_back("count"); });
    b.AddOnSubtractItem([this] { log.push_back("subtract"); });
    b.AddOnMoveItem([this] { log.push_back("move"); });
  }

  int Count(const std::string& what) const { return static_cast<int>(std::count(log.begin(), log.end(), what)); }
  // This is simply the node's parent, so it can also give the shelf, or null for a detached piece.
  Node* PointOf(const Item& item) const { return item.GetNode().Parent(); }
  Node& Point(int i) const { return *box->itemPoints[static_cast<std::size_t>(i)]; }

  // Must stay above shelf: members initialise in declaration order, and shelf is created from this
  // world.
  World world;
  Node& shelf = world.CreateNode("Shelf");
  TestBox* box = nullptr;
  Log log;
};

// ---- stacking and capacity ------------------------------------------------------------------

TEST_F(BoxScene, FillsColumnsLayerByLayerAndTurnsAwayTheSeventh) {
  // Moves the shelf away from the box so the two spaces can be told apart: a slot at height 1.5
  // reads as (0, 1.5, 20) in the shelf's space, but as (1, 1.5, 0) under the box's second point.
  shelf.SetLocalPosition({0, 0, 20});
  Record(*box);
  std::vector<Item*> items;
  int actions = 0;
  for (int i = 0; i < 7; ++i) {
    items.push_back(&MakeItem());
    box->StackItem(
        items.back(), [&] { ++actions; }, 0.5f, 3.0f);
  }
  // Three levels of 0.5 are filled below level 3, hence 1.5. The point is worked out now, while
  // the piece still hangs on the shelf.
  const glm::vec3 wouldBeSlot = shelf.TransformPoint(glm::vec3(0, 3 * 0.5f, 0));
  EXPECT_EQ(PointOf(*items[6]), &shelf) << "a turned-away item is not re-parented";

  world.Advance(0.55f);
  const int columns[] = {0, 1, 0, 1, 0, 1};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(PointOf(*items[static_cast<std::size_t>(i)]), &Point(columns[i]));
    // Integer division gives the level: pieces 0 and 1 on level 0, 2 and 3 on level 1, 4 and 5 on
    // level 2, so the heights are 0, 0.5 and 1.0.
    EXPECT_EQ(items[static_cast<std::size_t>(i)]->GetNode().LocalPosition(), glm::vec3(0, 0.5f * (i / 2), 0));
    EXPECT_EQ(items[static_cast<std::size_t>(i)]->GetNode().LocalRotation(), glm::quat(1, 0, 0, 0));
  }
  // Nothing in this test sets a capacity, so six is the one the box starts with.
  EXPECT_EQ(box->MyItemCount(), 6);
  EXPECT_TRUE(box->IsMax());
  EXPECT_EQ(Count("add"), 6);
  EXPECT_EQ(Count("count"), 6);
  EXPECT_EQ(actions, 6) << "the turned-away item's action is dropped";
  EXPECT_EQ(Count("move"), 7) << "six landings and the turned-away jump";

  // The seventh jumped toward (point 1, level 3) read in its old parent's space, then went home.
  Node& seventh = items[6]->GetNode();
  // Returning to the pool keeps the world position, so the end of the jump can still be read from
  // the idle piece.
  EXPECT_TRUE(Near(seventh.Position(), wouldBeSlot));
  EXPECT_EQ(seventh.Parent(), PoolManager::Holder("Piece"));
  EXPECT_FALSE(seventh.ActiveSelf());
  EXPECT_EQ(PoolManager::IdleCount("Piece"), 1u);
}

// Without a duration there is no jump to wait for: the refused piece is already in its pool when
// StackItem returns, and its action never runs.
TEST_F(BoxScene, StackingAtOnceIntoAFullBoxReturnsThePieceBeforeReturning) {
  box->maxItemCount.SetValue(1);
  box->StackItem(&MakeItem(), nullptr);
  Item& extra = MakeItem();
  int ran = 0;
  box->StackItem(&extra, [&] { ++ran; });
  EXPECT_EQ(extra.GetNode().Parent(), PoolManager::Holder("Piece"));
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(box->MyItemCount(), 1);
}

// Capacity is compared when a piece arrives, not when the value changes. Being full therefore
// means holding at least the capacity: three pieces against a capacity of 1 still count as full.
TEST_F(BoxScene, CapacityChangesApplyToTheNextArrival) {
  box->maxItemCount.SetValue(2);
  for (int i = 0; i < 2; ++i) box->StackItem(&MakeItem(), nullptr);
  ASSERT_TRUE(box->IsMax());

  box->maxItemCount.SetValue(3);
  EXPECT_FALSE(box->IsMax());
  Item& third = MakeItem();
  box->StackItem(&third, nullptr);
  EXPECT_EQ(box->MyItemCount(), 3);
  // Each column holds one piece, so the third starts level 1 in the first column.
  EXPECT_EQ(PointOf(third), &Point(0));

  box->maxItemCount.SetValue(1);
  EXPECT_EQ(box->MyItemCount(), 3) << "lowering the capacity ejects nothing";
  EXPECT_TRUE(box->IsMax());
  Item& fourth = MakeItem();
  box->StackItem(&fourth, nullptr);
  EXPECT_EQ(box->MyItemCount(), 3);
  EXPECT_EQ(fourth.GetNode().Parent(), PoolManager::Holder("Piece"));
}

// Stacking a piece the box already has must neither list it twice nor turn it away. Its own old
// place must not count as occupied either: with one piece below it belongs at 0.5, while counting
// itself would lift it to 1.0.
TEST_F(BoxScene, ReStackingCountsAnItemOnceAndKeepsItsColumnTight) {
  struct Case {
    const char* name;
    bool popFirst;  // ItemPop() leaves the piece under its point, not listed
    int capacity;
  };
  for (const Case& c : {Case{"listed", false, 6}, Case{"listed, box over full", false, 1}, Case{"popped", true, 6}}) {
    SCOPED_TRACE(c.name);
    TestBox& b = MakeBox(c.name, 1, {5, 0, 0});
    Item& a = MakeItem();
    Item& top = MakeItem();
    b.StackItem(&a, nullptr);
    b.StackItem(&top, nullptr);
    // Set only after both pieces are in, so the second case holds two pieces against a capacity of
    // 1 before the top one is stacked again.
    b.maxItemCount.SetValue(c.capacity);
    if (c.popFirst) {
      ASSERT_EQ(b.ItemPop(), &top);
    }

    int ran = 0;
    b.StackItem(&top, [&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(b.MyItems(), (std::vector<Item*>{&a, &top}));
    EXPECT_EQ(top.GetNode().LocalPosition(), glm::vec3(0, 0.5f, 0)) << "back on level 1, no gap";
    EXPECT_EQ(top.GetNode().SiblingIndex(), 1);
  }
}

// A null piece is skipped quietly and its action dropped. A box with no usable point throws
// instead, and a list holding just a null entry is treated like an empty one.
TEST_F(BoxScene, StackingIgnoresNothingAndRefusesABoxWithoutPoints) {
  int ran = 0;
  box->StackItem(
      nullptr, [&] { ++ran; }, 0.5f);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(box->MyItemCount(), 0);

  for (bool nullEntry : {false, true}) {
    TestBox& bare = MakeBox(nullEntry ? "Tray" : "Crate", 0, {});
    if (nullEntry) bare.itemPoints.push_back(nullptr);
    Item& piece = MakeItem();
    // Caught by hand because the message has to name the box, which tells a maintainer which node
    // lacks its points.
    try {
      bare.StackItem(
          &piece, [&] { ++ran; }, 0.5f);
      ADD_FAILURE() << "expected an error";
    } catch (const std::logic_error& e) {
      EXPECT_EQ(std::string(e.what()),
                nullEntry ? R"(ItemBox "Tray" has no item points)" : R"(ItemBox "Crate" has no item points)");
    }
    // The error comes before anything changes: the piece is not counted, not re-parented, and its
    // action has not run.
    EXPECT_EQ(bare.MyItemCount(), 0);
    EXPECT_EQ(PointOf(piece), &shelf);
    EXPECT_EQ(ran, 0);
  }
}

// ---- callback order -------------------------------------------------------------------------

TEST_F(BoxScene, CallbacksRunInTheirOrderSynchronously) {
  Record(*box);
  Item& first = MakeItem();
  box->StackItem(&first, [this] { log.push_back("action"); });
  EXPECT_EQ(log, (Log{"add", "count", "action", "move"})) << "placed at once, all before returning";

  log.clear();
  Item& second = MakeItem();
  box->StackItem(
      &second, [this] { log.push_back("action"); }, 0.5f);
  // A jumping piece is counted from the moment it is stacked, so capacity covers pieces in flight.
  // Only the action and the move callback wait for the landing.
  EXPECT_EQ(log, (Log{"add", "count"}));
  world.Advance(0.55f);
  EXPECT_EQ(log, (Log{"add", "count", "action", "move"}));

  log.clear();
  EXPECT_EQ(box->ItemPop(), &second);
  EXPECT_EQ(log, (Log{"count", "subtract"}));

  log.clear();
  // The second piece was popped, so the box holds one and this makes it full for the next arrival.
  box->maxItemCount.SetValue(1);
  Item& late = MakeItem();
  // This listener joins the one that logs "move", and checks at the landing that the piece has
  // reached its pool before the move callbacks run.
  box->AddOnMoveItem([&] { EXPECT_EQ(late.GetNode().Parent(), PoolManager::Holder("Piece")) << "pooled first"; });
  box->StackItem(
      &late, [this] { log.push_back("action"); }, 0.5f);
  EXPECT_TRUE(log.empty());
  world.Advance(0.55f);
  EXPECT_EQ(log, (Log{"move"}));
}

// ---- taking out -----------------------------------------------------------------------------

TEST_F(BoxScene, PopOfAnEmptyBoxStillReports) {
  Record(*box);
  // A listener cannot take "subtract" to mean that a piece left: popping an empty box reports it
  // too. Popping by a kind that is absent stays silent instead.
  EXPECT_EQ(box->ItemPop(), nullptr);
  EXPECT_EQ(log, (Log{"count", "subtract"}));
}

// The kinds 0, 1, 0, 1 go to columns 0, 1, 0, 1. Popping kind 1 takes the last piece, and the
// other three are re-laid at 0, 0.5 and 1.0 by list order. Piece 1 thus ends at 0.5 although it is
// alone in its column.
TEST_F(BoxScene, PopByKindTakesTheLatestOfThatKindAndReLaysByListPosition) {
  std::vector<Item*> items;
  for (int id : {0, 1, 0, 1}) {
    items.push_back(&MakeItem(id));
    box->StackItem(items.back(), nullptr);
  }
  Record(*box);
  EXPECT_EQ(box->ItemPop(2), nullptr);
  EXPECT_TRUE(log.empty()) << "a kind the box does not hold: nothing runs";

  EXPECT_EQ(box->ItemPop(1), items[3]);
  EXPECT_EQ(log, (Log{"count", "subtract"}));
  EXPECT_EQ(PointOf(*items[3]), &Point(1)) << "still under its point";
  // Just past the 0.1 seconds that the re-layout takes. This slide reports no move callbacks,
  // unlike the one after popping a given piece.
  world.Advance(0.1f + 1e-3f);
  // One column by list position, whatever column each piece sits in.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(items[static_cast<std::size_t>(k)]->GetNode().LocalPosition(), glm::vec3(0, 0.5f * k, 0)) << k;
  }
  EXPECT_EQ(Count("move"), 0);
}

TEST_F(BoxScene, PopOfAGivenItemDetachesItAndTheColumnDrops) {
  TestBox& column = MakeBox("Column", 1, {3, 0, 0});
  std::vector<Item*> items;
  for (int i = 0; i < 3; ++i) {
    items.push_back(&MakeItem());
    column.StackItem(items.back(), nullptr);
  }
  Record(column);
  // The box at x = 3 and its point at x = -1 put the piece at world x = 2. Detaching must keep
  // that, where carrying over the bare local position would give x = 0.
  const glm::vec3 bottomAt = items[0]->GetNode().Position();
  EXPECT_EQ(column.ItemPop(items[0]), items[0]);
  EXPECT_EQ(items[0]->GetNode().Parent(), nullptr) << "detached";
  EXPECT_TRUE(Near(items[0]->GetNode().Position(), bottomAt));
  EXPECT_EQ(log, (Log{"count", "subtract"}));

  world.Advance(0.05f);
  EXPECT_GT(items[1]->GetNode().LocalPosition().y, 0.0f) << "sliding, not jumping";
  // Brings the total to 0.11 seconds, just past the slide's 0.1. Each of the two pieces that
  // dropped then reports one move.
  world.Advance(0.06f);
  EXPECT_EQ(items[1]->GetNode().LocalPosition(), glm::vec3(0, 0, 0));
  EXPECT_EQ(items[2]->GetNode().LocalPosition(), glm::vec3(0, 0.5f, 0));
  EXPECT_EQ(log, (Log{"count", "subtract", "move", "move"}));
}

// Taking a piece out touches only the pieces above it in its column: the one below and one still
// jumping into the other column go on as they were.
TEST_F(BoxScene, PopOfAGivenItemMovesOnlyThePiecesAboveItInItsColumn) {
  std::vector<Item*> items;  // column 0: 0, 2, 4; column 1: 1, 3
  for (int i = 0; i < 5; ++i) {
    items.push_back(&MakeItem());
    box->StackItem(items.back(), nullptr);
  }
  Item& arriving = MakeItem();
  int landed = 0;
  box->StackItem(
      &arriving, [&] { ++landed; }, 0.5f);  // into column 1, level 2
  // A few frames put the arrival in the air, well before its 0.5 seconds are up, so the pop
  // happens during the flight.
  world.StepFrames(3);
  Record(*box);

  EXPECT_EQ(box->ItemPop(items[2]), items[2]);
  EXPECT_EQ(landed, 0) << "the arrival in the other column is still in flight";
  EXPECT_TRUE(arriving.CurrentDoJump().IsActive());
  EXPECT_FALSE(items[0]->CurrentDoMove().IsActive()) << "below the gap: stays";
  EXPECT_FALSE(items[1]->CurrentDoMove().IsActive());
  EXPECT_TRUE(items[4]->CurrentDoMove().IsActive()) << "above the gap: drops";
  // Long enough for both the short slide and the rest of the jump. Piece 4 drops from 1.0 to 0.5,
  // while the arrival keeps level 2 at 1.0 because its column lost nothing.
  world.Advance(0.5f);
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(items[4]->GetNode().LocalPosition(), glm::vec3(0, 0.5f, 0));
  EXPECT_EQ(arriving.GetNode().LocalPosition(), glm::vec3(0, 1.0f, 0));
  EXPECT_EQ(log, (Log{"count", "subtract", "move", "move"})) << "one slide, one landing";
}

TEST_F(BoxScene, PopOfAnItemTheBoxDoesNotHoldLeavesItWithItsOwner) {
  TestBox& other = MakeBox("Other", 1, {3, 0, 0});
  Item& theirs = MakeItem();
  other.StackItem(&theirs, nullptr);
  Record(*box);
  // The box gives back null and leaves the other box's piece alone, yet still runs its count and
  // subtract callbacks, once for each of the two calls.
  EXPECT_EQ(box->ItemPop(&theirs), nullptr);
  EXPECT_EQ(box->ItemPop(static_cast<Item*>(nullptr)), nullptr);
  EXPECT_EQ(PointOf(theirs), other.itemPoints[0]);
  EXPECT_EQ(other.MyItemCount(), 1);
  EXPECT_EQ(log, (Log{"count", "subtract", "count", "subtract"}));
}

// ---- the landing squash ----------------------------------------------------------------------

// How a piece's look reads at a moment: flattened (y below 1, x widened) or at rest.
float LookHeight(const Item& item) { return item.look->LocalScale().y; }

TEST_F(BoxScene, AJumpIntoTheBoxSquashesTheLookOnceAndItSpringsBack) {
  // Two pieces with looks: one jumps in, one is placed at once; a third, without a look, jumps.
  auto withLook = [&]() -> Item& {
    // The look is a child node of the piece, so the squash can scale it without touching the scale
    // of the piece itself.
    Item& item = MakeItem();
    item.look = &world.NewNode("Look", &item.GetNode());
    return item;
  };
  Item& jumping = withLook();
  Item& placed = withLook();
  Item& plain = MakeItem();
  box->StackItem(&placed, nullptr);
  box->StackItem(&jumping, nullptr, 0.5f);
  box->StackItem(&plain, nullptr, 0.5f);
  EXPECT_FALSE(placed.CurrentSquash().IsActive()) << "placed at once: nothing landed";
  world.Advance(0.45f);
  EXPECT_FLOAT_EQ(LookHeight(jumping), 1.0f) << "still in the air";

  // The first 0.05 completes the 0.5 second jump, and the rest reaches the middle of the squash,
  // where the look is flattest.
  world.Advance(0.05f + 0.5f * Item::kSquashTime);
  EXPECT_TRUE(jumping.CurrentSquash().IsActive());
  EXPECT_LT(LookHeight(jumping), 1.0f - 0.5f * Item::kSquashDepth) << "near its deepest half-way through";
  EXPECT_GT(jumping.look->LocalScale().x, 1.0f);
  EXPECT_EQ(jumping.GetNode().LocalScale(), glm::vec3(1.0f)) << "the piece's own scale is the moves'";
  // This piece landed as well, but it has no look to flatten.
  EXPECT_FALSE(plain.CurrentSquash().IsActive());

  world.Advance(Item::kSquashTime);
  EXPECT_FALSE(jumping.CurrentSquash().IsActive());
  EXPECT_EQ(jumping.look->LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(placed.look->LocalScale(), glm::vec3(1.0f));
}

TEST_F(BoxScene, NoSquashForATurnedAwayPieceOrASlideWithinTheBox) {
  // Three pieces are placed at once and fill the box. The fourth has to jump, since a piece placed
  // at once would show no squash in any case and prove nothing.
  box->maxItemCount.SetValue(3);
  std::vector<Item*> items;
  for (int i = 0; i < 4; ++i) {
    items.push_back(&MakeItem());
    items.back()->look = &world.NewNode("Look", &items.back()->GetNode());
    box->StackItem(items.back(), nullptr, i < 3 ? 0.0f : 0.5f);
  }
  world.Advance(0.5f);
  EXPECT_FALSE(items[3]->CurrentSquash().IsActive()) << "the full box turned it away";
  EXPECT_EQ(items[3]->look->LocalScale(), glm::vec3(1.0f));

  box->ItemPop(items[0]);  // item 2 above it in column 0 slides down
  EXPECT_TRUE(items[2]->CurrentDoMove().IsActive());
  world.Advance(0.2f);
  EXPECT_FALSE(items[2]->CurrentSquash().IsActive());
  EXPECT_EQ(items[2]->look->LocalScale(), glm::vec3(1.0f));
}

// ---- motion already under way ---------------------------------------------------------------

TEST_F(BoxScene, StackingAtOnceFinishesAJumpStillInFlight) {
  Item& piece = MakeItem();
  int landed = 0;
  // A jump toward a spot far from the box. Stacking must run its landing action exactly once and
  // then drop its target, or the piece would be pulled to (7, 7, 7) later.
  piece.LocalJumpMove(0.5f, 3, [&] { ++landed; }, {7, 7, 7});
  world.StepFrames(3);
  box->StackItem(&piece, nullptr);
  EXPECT_EQ(landed, 1);
  world.Advance(0.6f);
  EXPECT_EQ(piece.GetNode().LocalPosition(), glm::vec3(0, 0, 0)) << "the old jump does not carry it off";
}

TEST_F(BoxScene, ALandingThatHandsTheItemOnSurvivesAForcedLanding) {
  TestBox& next = MakeBox("Next", 1, {0, 0, 9});
  // A spacing unlike the first box's 0.5, with one piece already in, so the handed-on piece
  // belongs at height 2. The old box would lay its two pieces at 0 and 0.5, so the height shows
  // which box placed it.
  next.itemHeight = 2.0f;
  next.StackItem(&MakeItem(), nullptr);
  Item& piece = MakeItem();
  Item& neighbour = MakeItem();
  box->StackItem(&neighbour, nullptr);
  box->StackItem(
      &piece,
      [&] {
        // The landing action takes the piece out of the very box that is re-laying its pieces, so
        // that box's list changes while it is being worked through.
        box->ItemPop(&piece);
        next.StackItem(&piece, nullptr, 0.5f);
      },
      0.5f);
  // A re-layout completes the flight at once, so the hand-off runs in the middle of it.
  box->ResetItemsPositions();
  EXPECT_EQ(box->MyItems(), (std::vector<Item*>{&neighbour}));
  EXPECT_EQ(next.MyItems().back(), &piece);
  world.Advance(0.6f);
  EXPECT_EQ(PointOf(piece), next.itemPoints[0]);
  EXPECT_EQ(piece.GetNode().LocalPosition(), glm::vec3(0, 2, 0))
      << "on its level in the next box, not re-laid by the old one";
}

// ---- lifetime -------------------------------------------------------------------------------

TEST_F(BoxScene, ADestroyedItemLeavesTheList) {
  Item& a = MakeItem();
  Item& b = MakeItem();
  box->StackItem(&a, nullptr);
  box->StackItem(&b, nullptr);
  Record(*box);
  // The box drops a destroyed piece from its list by itself, so no later pop can return it. No
  // count or subtract callback runs, so a listener that keeps its own tally does not hear of it.
  b.GetNode().Destroy();
  world.Step(0.016f);
  EXPECT_EQ(box->MyItems(), (std::vector<Item*>{&a}));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(box->ItemPop(), &a);
}

// ---- item points ----------------------------------------------------------------------------

TEST_F(BoxScene, ClearedPlaceholdersDoNotCountForArrivalsInTheSameFrame) {
  world.CreateNode("Placeholder", &Point(0));
  world.CreateNode("Placeholder", &Point(1));
  // The cleared placeholders stay in the tree until the world steps. An arrival in the same frame
  // must ignore them, or it would be put on level 1 at 0.5 instead of at the bottom.
  box->ClearItemPointChild();
  Item& piece = MakeItem();
  box->StackItem(&piece, nullptr);
  EXPECT_EQ(PointOf(piece), &Point(0));
  EXPECT_EQ(piece.GetNode().LocalPosition(), glm::vec3(0, 0, 0));
  world.Step(0.016f);
  EXPECT_EQ(Point(0).ChildCount(), 1u);
  EXPECT_EQ(Point(1).ChildCount(), 0u);
}

TEST_F(BoxScene, DropBoxesTakesItsColumnsFromChildNames) {
  Node& root = world.NewNode("Queue");
  // A scale other than 1 shows that the default scale is read from the node.
  root.SetLocalScale({2, 2, 2});
  for (const char* name : {"CardBoard1", "Lid", "cardboard", "CardBoard2"}) {
    Node& child = world.NewNode(name, &root);
    world.NewNode("Placeholder", &child);
  }
  // Added after the children exist, since the columns are found among them. "CardBoard1" and
  // "CardBoard2" become points in child order and lose their placeholders, while "Lid" and
  // "cardboard" are passed over.
  auto& drop = root.AddComponent<DropBoxes>();
  world.Spawn(root);
  ASSERT_EQ(drop.itemPoints.size(), 2u);
  EXPECT_EQ(drop.itemPoints[0]->Name(), "CardBoard1");
  EXPECT_EQ(drop.itemPoints[1]->Name(), "CardBoard2");
  EXPECT_EQ(drop.DefaultLocalScale(), glm::vec3(2));

  Item& piece = MakeItem();
  drop.StackItem(&piece, nullptr);
  EXPECT_EQ(piece.GetNode().Parent(), drop.itemPoints[0]);
  EXPECT_EQ(piece.GetNode().LocalPosition(), glm::vec3(0, 0, 0)) << "the placeholder is on its way out";
  world.Step(0.016f);
  EXPECT_EQ(drop.itemPoints[0]->ChildCount(), 1u);
  EXPECT_EQ(drop.itemPoints[1]->ChildCount(), 0u);
  EXPECT_EQ(root.Find("Lid")->ChildCount(), 1u) << "other children keep theirs";
  EXPECT_EQ(root.Find("cardboard")->ChildCount(), 1u) << "the match is case-sensitive";
}

}  // namespace
}  // namespace cs
