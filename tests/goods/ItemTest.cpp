// Items and their moves: one tween per channel, every move finishing the previous one first (in
// the order rotation, jump, straight move, scale), callbacks synchronous, re-entrant callbacks.
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include "goods/Item.h"
#include "platform/context/ProcessContext.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

// Components are compared one by one and each may differ by less than eps. It serves positions
// that pass between local and world space, where rounding rules out the exact equality used
// elsewhere.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }
// A quaternion and its negation describe the same rotation, so the sign of the dot product is
// dropped. The dot is the cosine of half the angle between the two, so the 1e-5 margin lets
// through a difference of about half a degree.
bool Near(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

// A piece of goods under a holder that is moved away from the origin, so local and world differ.
class ItemScene : public ::testing::Test {
 protected:
  // World and holder already exist when this body runs, because members are initialised first. The
  // scale of 2 is set before the Item is added and the node spawned, so the item sees it at
  // creation; the default-scale test relies on that.
  ItemScene() {
    ProcessContext::Reset();
    holder.SetLocalPosition({10, 0, 0});
    Node& node = world.NewNode("Piece");
    node.SetLocalScale({2, 2, 2});
    item = &node.AddComponent<Item>();
    world.Spawn(node, &holder);
  }
  ~ItemScene() override { ProcessContext::Reset(); }

  Node& Piece() const { return item->GetNode(); }

  // Must stay declared before holder, whose initialiser creates a node in this world.
  World world;
  Node& holder = world.CreateNode("Holder");
  Item* item = nullptr;
};

// ---- every move first finishes the one before ------------------------------------------------

struct FirstMove {
  const char* name;
  std::function<void(Item&, Item::Action)> start;
  // Checks the end state of the move begun by start; it runs after the next move has started but
  // before that move has played a frame.
  std::function<void(const Node&)> expectEnd;
};

class FinishesPreviousMove : public ItemScene, public ::testing::WithParamInterface<FirstMove> {};

TEST_P(FinishesPreviousMove, BeforeTheNextOneBegins) {
  const FirstMove& c = GetParam();
  int ran = 0;
  c.start(*item, [&] { ++ran; });
  // Three frames leave the half-second move in mid-flight, so the completion seen below can come
  // only from the next move's start.
  world.StepFrames(3);
  ASSERT_EQ(ran, 0);

  // Level 0 targets the local origin, which differs from the end position of each row that moves
  // the item, so expectEnd can tell the forced end state from the new slide's target.
  item->SortLocalMove(0, 1.0f);
  EXPECT_EQ(ran, 1) << "the previous callback runs inside the new move's start";
  c.expectEnd(Piece());  // the new slide has not played yet: the item sits at the old end state
  // The straight-move handle is left out of these checks because it now belongs to the slide just
  // started.
  EXPECT_FALSE(item->CurrentDoJump().IsActive());
  EXPECT_FALSE(item->CurrentDoScale().IsActive());
  EXPECT_FALSE(item->CurrentDoRotate().IsActive());

  // Twice the slide's length: the item must arrive where the new move leads, and the old callback
  // must not run a second time.
  world.Advance(0.2f);
  EXPECT_TRUE(Near(Piece().LocalPosition(), {0, 0, 0}));
  EXPECT_EQ(ran, 1);
}

// Each row starts one kind of move and states its exact end. The world jump shows why the holder
// is offset: world x 4 under a holder at x 10 is local x -6, so mixing up the spaces would fail
// the check.
INSTANTIATE_TEST_SUITE_P(
    AllMoves, FinishesPreviousMove,
    ::testing::Values(
        FirstMove{"LocalJump", [](Item& i, Item::Action a) { i.LocalJumpMove(0.5f, 3, a, {1, 2, 3}); },
                  [](const Node& n) { EXPECT_EQ(n.LocalPosition(), glm::vec3(1, 2, 3)); }},
        FirstMove{"WorldJump", [](Item& i, Item::Action a) { i.WorldJumpMove(0.5f, 3, a, {4, 0, 0}); },
                  [](const Node& n) { EXPECT_TRUE(Near(n.Position(), {4, 0, 0})); }},
        FirstMove{"LocalMove", [](Item& i, Item::Action a) { i.LocalMove(0.5f, a, {0, 5, 0}); },
                  [](const Node& n) { EXPECT_EQ(n.LocalPosition(), glm::vec3(0, 5, 0)); }},
        FirstMove{"LocalScale", [](Item& i, Item::Action a) { i.LocalScaleMove({0.5f, 0.5f, 0.5f}, 0.5f, a); },
                  [](const Node& n) { EXPECT_EQ(n.LocalScale(), glm::vec3(0.5f)); }},
        FirstMove{"LocalScaleAndMove",
                  [](Item& i, Item::Action a) { i.LocalScaleAndMove({3, 3, 3}, {0, 1, 0}, a, 0.5f); },
                  [](const Node& n) {
                    EXPECT_EQ(n.LocalScale(), glm::vec3(3));
                    EXPECT_EQ(n.LocalPosition(), glm::vec3(0, 1, 0));
                  }},
        FirstMove{"LocalRotateAndJump",
                  [](Item& i, Item::Action a) { i.LocalRotateAndJump({0, 0, 7}, {0, 90, 0}, 0.5f, a); },
                  [](const Node& n) {
                    // The target of this jump is a world position, unlike the local targets of the
                    // plain local moves. Read as local it would end at world x 10.
                    EXPECT_TRUE(Near(n.Position(), {0, 0, 7}));
                    EXPECT_TRUE(Near(n.Rotation(), glm::quat(glm::radians(glm::vec3(0, 90, 0)))));
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemScene, FinishingCompletesRotationBeforeJumpAndMoveBeforeScale) {
  glm::quat rotationAtLanding{};
  // The action belongs to the jump, so it samples the rotation at landing. Two frames in, the turn
  // is unfinished; a full 90 degrees in the sample proves the rotation was completed first.
  item->LocalRotateAndJump({0, 0, 7}, {0, 90, 0}, 0.5f, [&] { rotationAtLanding = Piece().Rotation(); });
  world.StepFrames(2);
  item->SortLocalMove(0, 1.0f);
  EXPECT_TRUE(Near(rotationAtLanding, glm::quat(glm::radians(glm::vec3(0, 90, 0)))));

  glm::vec3 scaleAtArrival{};
  // The slide carries the action. A sample of 2, the starting scale, means the scale tween was
  // still untouched when the slide was completed; the 3 checked afterwards shows it was completed
  // next.
  item->LocalScaleAndMove({3, 3, 3}, {0, 1, 0}, [&] { scaleAtArrival = Piece().LocalScale(); }, 0.5f);
  item->SortLocalMove(0, 1.0f);  // forced before either tween played
  EXPECT_EQ(scaleAtArrival, glm::vec3(2)) << "the straight move completes before the scale";
  EXPECT_EQ(Piece().LocalScale(), glm::vec3(3));
}

// ---- natural completion ---------------------------------------------------------------------

TEST_F(ItemScene, MovesRunTheirActionWhenTheyEndAndClearTheirHandle) {
  int landed = 0;
  item->LocalJumpMove(0.5f, 3, [&] { ++landed; }, {1, 0, 0});
  EXPECT_TRUE(item->CurrentDoJump().IsActive());
  world.Advance(0.4f);
  EXPECT_EQ(landed, 0);
  EXPECT_GT(Piece().LocalPosition().y, 0.5f) << "in the air";
  // Together with the 0.4 s above this makes 0.55 s, just past the jump's half second.
  world.Advance(0.15f);
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(Piece().LocalPosition(), glm::vec3(1, 0, 0));
  EXPECT_FALSE(item->CurrentDoJump().IsActive());

  item->LocalMove(0.2f, nullptr, {0, 0, 1});  // no action at all
  world.Advance(0.25f);
  EXPECT_EQ(Piece().LocalPosition(), glm::vec3(0, 0, 1));
  EXPECT_FALSE(item->CurrentDoMove().IsActive());

  // Both tweens of a combined move end together; only the slide carries the action.
  glm::vec3 scaleAtArrival{};
  int arrived = 0;
  // Here the action sees the final scale 1, whereas a forced finish shows it the old scale. Code
  // in an action can't count on the scale being the same in both cases.
  item->LocalScaleAndMove({1, 1, 1}, {0, 2, 0}, [&] { ++arrived; scaleAtArrival = Piece().LocalScale(); }, 0.5f);
  world.Advance(0.55f);
  EXPECT_EQ(arrived, 1);
  EXPECT_EQ(scaleAtArrival, glm::vec3(1));
  EXPECT_FALSE(item->CurrentDoScale().IsActive());
  EXPECT_FALSE(item->CurrentDoMove().IsActive());
}

TEST_F(ItemScene, SortLocalMoveSlidesToItsLevelInATenthOfASecond) {
  struct Case {
    int num;
    float height;
    glm::vec3 to;
  };
  // The target height is num times height: 2 x 1.5 gives 3 and 3 x 0.25 gives 0.75, with x and z
  // going to zero. These values are exact in binary, so plain equality works.
  for (const Case& c : {Case{0, 1.5f, {0, 0, 0}}, Case{2, 1.5f, {0, 3, 0}}, Case{3, 0.25f, {0, 0.75f, 0}}}) {
    Piece().SetLocalPosition({4, 4, 4});
    item->SortLocalMove(c.num, c.height);
    // The extra millisecond carries the clock past the end despite rounding.
    world.Advance(0.1f + 1e-3f);
    EXPECT_EQ(Piece().LocalPosition(), c.to) << c.num << " x " << c.height;
  }
}

TEST_F(ItemScene, DefaultLocalScaleIsTheScaleAtCreation) {
  EXPECT_EQ(item->DefaultLocalScale(), glm::vec3(2));
  item->LocalScaleMove({0, 0, 0}, 0.1f, nullptr);
  world.Advance(0.2f);
  EXPECT_EQ(item->DefaultLocalScale(), glm::vec3(2)) << "moves never rewrite it";
  item->SetDefaultLocalScale({1, 1, 1});
  EXPECT_EQ(item->DefaultLocalScale(), glm::vec3(1));
}

// ---- callbacks that start moves -------------------------------------------------------------

TEST_F(ItemScene, AnActionThatStartsTheNextJumpKeepsItsHandle) {
  std::vector<std::string> log;
  item->LocalJumpMove(0.2f, 1, [&] {
    log.push_back("first");
    // Starts the successor while the first jump is still completing. If the handle were cleared
    // after the action ran, it would wipe the new jump's handle and later moves could not finish
    // it.
    item->LocalJumpMove(0.5f, 1, [&] { log.push_back("second"); }, {0, 0, 5});
  }, {1, 0, 0});
  world.Advance(0.25f);
  ASSERT_EQ(log, std::vector<std::string>{"first"});
  EXPECT_TRUE(item->CurrentDoJump().IsActive()) << "the finished jump must not clear its successor's handle";

  // The second jump has played at most 0.05 s of its 0.5 s, so this start forces it to end and
  // logs "second". The 0.6 s that follow would expose a jump tween left running.
  item->LocalMove(0.1f, nullptr, {9, 9, 9});
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  world.Advance(0.6f);
  EXPECT_EQ(Piece().LocalPosition(), glm::vec3(9, 9, 9)) << "no older jump still pulls at the item";
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(ItemScene, FinishingAlsoSettlesMotionsStartedByTheCallbacks) {
  std::vector<std::string> log;
  item->LocalJumpMove(0.5f, 1, [&] {
    log.push_back("first");
    // Rotation comes before the jump in the finishing order, so this needs a second round.
    item->LocalRotateAndJump({0, 0, 7}, {0, 90, 0}, 0.5f, [&] { log.push_back("turned"); });
  }, {1, 0, 0});
  // The first round finds no rotation, then ends the jump, whose action starts a turn and another
  // jump. Both must be settled before this slide begins, otherwise they would compete with it for
  // the position.
  item->LocalMove(0.1f, [&] { log.push_back("slid"); }, {0, 3, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"first", "turned"}));
  EXPECT_TRUE(Near(Piece().Rotation(), glm::quat(glm::radians(glm::vec3(0, 90, 0)))));
  EXPECT_FALSE(item->CurrentDoRotate().IsActive());
  EXPECT_FALSE(item->CurrentDoJump().IsActive());
  world.Advance(0.15f);
  EXPECT_EQ(log.back(), "slid");
  EXPECT_EQ(Piece().LocalPosition(), glm::vec3(0, 3, 0));
}

// ---- lifetime -------------------------------------------------------------------------------

TEST_F(ItemScene, DestroyingTheItemDropsItsCallbacks) {
  // With false only the component goes and its node stays in the world; with true the node goes
  // too. In both cases the 0.3 s jump would have landed within the 0.5 s advanced.
  for (bool wholeNode : {false, true}) {
    Node& node = world.CreateNode("Piece");
    auto& doomed = node.AddComponent<Item>();
    int ran = 0;
    doomed.LocalJumpMove(0.3f, 1, [&] { ++ran; }, {1, 0, 0});
    if (wholeNode) {
      node.Destroy();
    } else {
      doomed.Destroy();
    }
    world.Advance(0.5f);
    EXPECT_EQ(ran, 0) << (wholeNode ? "node" : "component");
  }
}

}  // namespace
}  // namespace cs
