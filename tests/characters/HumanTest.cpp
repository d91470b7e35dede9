// Human: the settle timer and arrival test, mode changes, the carrying flag, the walk-animation
// rule, the carried box's forwarding, and walking/turning onto a stand point — on a real
// navigation mesh (a 20 m floor) with a real agent and animator.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "characters/AnimationProperty.h"
#include "characters/Human.h"
#include "core/StateMachineMove.h"
#include "goods/Item.h"
#include "goods/ItemBox.h"
#include "platform/animation/Animator.h"
#include "platform/context/ProcessContext.h"
#include "platform/navigation/NavFloor.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/World.h"
#include "support/ParamName.h"

namespace cs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kModeA = 1;
constexpr int kModeB = 2;

// A character with two modes that log their enter and exit, and the protected queries opened.
class TestHuman : public Human {
 public:
  using Human::ApplyWalkAnimation;
  using Human::DurationTimer;
  using Human::IsNavGoal;

  // Both modes append here as they are entered or left, so a test can compare the whole order of
  // calls, not just the final mode.
  std::vector<std::string> log;

  // Registers the two modes while the character wakes, each with an enter and an exit callback and
  // an empty one between them. An id must be registered before ChangeMode can enter it; otherwise
  // the machine lands in its do-nothing state.
  void OnAwakeHuman() override {
    stateMachine->AddEvents(
        kModeA, [this] { log.push_back("enterA"); }, {}, [this] { log.push_back("exitA"); });
    stateMachine->AddEvents(
        kModeB, [this] { log.push_back("enterB"); }, {}, [this] { log.push_back("exitB"); });
  }
};

class HumanScene : public ::testing::Test {
 protected:
  // The navigation reference is bound to a system owned by `world`, so `world` has to stay
  // declared before it. Build comes last because the mesh is made from the floor that exists at
  // that moment.
  HumanScene() : navigation(world.AddSystem<NavigationSystem>(world)) {
    ProcessContext::Reset();
    Node& floor = world.CreateNode("floor");
    auto& f = floor.AddComponent<NavFloor>();
    // The slab is 0.1 high with its centre at -0.05, which puts its top at y = 0, the height at
    // which the tests place characters. It reaches from -10 to 10 in x and z.
    f.center = {0, -0.05f, 0};
    f.size = {20.0f, 0.1f, 20.0f};
    navigation.Build();
  }
  // The body runs before the members are destroyed, so the process-wide state is reset while
  // `world` still exists.
  ~HumanScene() override { ProcessContext::Reset(); }

  // A character at `at` with agent, state machine, animator, the three animator properties and a
  // carried box of one column below it.
  TestHuman& MakeHuman(const glm::vec3& at = {0, 0, 0}) {
    // The tree is built unspawned and wired completely before Spawn at the end. Waking happens
    // during Spawn, and a character may already change mode there, so fields set afterwards would
    // come too late.
    Node& root = world.NewNode("Human");
    root.SetPosition(at);
    root.AddComponent<NavMeshAgent>();
    root.AddComponent<StateMachineMove>();
    Node& model = world.NewNode("Model", &root);
    animator = &model.AddComponent<Animator>();
    // All three properties sit on the root and differ just by name. The animator is on the child
    // node, where each of them has to find it by searching downwards.
    auto property = [&](const char* name) {
      auto& p = root.AddComponent<AnimationProperty>();
      p.propertyName = name;
      return &p;
    };
    auto& human = root.AddComponent<TestHuman>();
    human.walkProperty = property("Walk");
    human.carryProperty = property("IsCarry");
    human.modeNumber = property("Mode");
    Node& boxNode = world.NewNode("Box", &root);
    auto& box = boxNode.AddComponent<ItemBox>();
    box.itemPoints.push_back(&world.NewNode("Point", &boxNode));
    // Room for three pieces: the capacity test fills the box with exactly this many.
    box.maxItemCount.SetValue(3);
    human.myBox = &box;
    world.Spawn(root);
    return human;
  }

  // `kind` is the number ItemPop is later asked for, so pieces of different kinds can be told
  // apart in the box.
  Item& MakeItem(int kind) {
    Node& node = world.CreateNode("Piece");
    auto& item = node.AddComponent<Item>();
    item.myID = kind;
    return item;
  }

  World world;
  NavigationSystem& navigation;
  // Belongs to the character made last by MakeHuman; null in tests that build their own tree.
  Animator* animator = nullptr;
};

// ---- settle timer ----------------------------------------------------------------------------

struct SettleCase {
  float dt;
  int framesUntilArrival;  // frames after ChangeMode whose end first reads "arrived"
};

class HumanSettle : public HumanScene, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(HumanSettle, NoArrivalUntilTheSettleTimeHasBeenCountedDown) {
  const SettleCase c = GetParam();
  TestHuman& human = MakeHuman();
  // One frame puts the agent on the mesh, so the later "not arrived" can come from the settle
  // timer alone.
  world.Step(c.dt);
  ASSERT_TRUE(human.Nav()->IsOnNavMesh());
  ASSERT_TRUE(human.IsNavGoal()) << "standing still with no path, before any mode change";

  human.ChangeMode(kModeA);
  EXPECT_FALSE(human.IsNavGoal()) << "right after the change, though it stands at its destination";
  // Checks every frame but the last. With steps of 0.25 s, 0.3 leaves 0.05 after the first frame
  // and reaches zero in the second, so the loop runs once; with 0.3 s steps it does not run at
  // all.
  for (int frame = 1; frame < c.framesUntilArrival; ++frame) {
    world.Step(c.dt);
    EXPECT_FALSE(human.IsNavGoal()) << "frame " << frame << ", timer " << human.DurationTimer();
  }
  world.Step(c.dt);
  EXPECT_TRUE(human.IsNavGoal()) << "timer " << human.DurationTimer();
  // Compared exactly: the timer is set to zero when it runs out and keeps no small rest from the
  // float subtraction.
  EXPECT_EQ(human.DurationTimer(), 0.0f);
  world.Step(c.dt);
  EXPECT_EQ(human.DurationTimer(), 0.0f) << "never negative";
}

// Sums of float frame times land a hair off 0.3; the timer must not need an extra frame for that.
INSTANTIATE_TEST_SUITE_P(FrameTimes, HumanSettle,
                         ::testing::Values(SettleCase{0.1f, 3}, SettleCase{kFrame, 18}, SettleCase{0.05f, 6},
                                           SettleCase{0.3f, 1}, SettleCase{0.25f, 2}, SettleCase{0.02f, 15}),
                         [](const auto& info) { return test::ParamName("Step{}s", info.param.dt); });

TEST_F(HumanScene, ReEnteringTheCurrentModeRunsExitAndEnterAgainAndRestartsTheTimer) {
  TestHuman& human = MakeHuman();
  human.ChangeMode(kModeA);
  // Longer than the settle time, so the character has arrived before the mode is entered again.
  // Without this, the "not arrived" below would not show that the timer restarted.
  world.Advance(0.5f);
  ASSERT_TRUE(human.IsNavGoal());

  human.ChangeMode(kModeA);
  EXPECT_EQ(human.log, (std::vector<std::string>{"enterA", "exitA", "enterA"}));
  EXPECT_FALSE(human.IsNavGoal());
  // No frame has run since the change, so the full settle time is still on the timer.
  EXPECT_FLOAT_EQ(human.DurationTimer(), Human::SettleTime);

  human.ChangeMode(kModeB);
  EXPECT_EQ(human.log.back(), "enterB");
  EXPECT_EQ(animator->GetInteger("Mode"), kModeB);
  // An id never registered: the machine falls back to its do-nothing state, the animator still
  // gets the number.
  human.ChangeMode(77);
  EXPECT_EQ(human.CurrentModeId(), StateMachine::DummyID);
  EXPECT_EQ(animator->GetInteger("Mode"), 77);
  // Leaving mode B still runs its exit, while the fallback state adds nothing to the log.
  EXPECT_EQ(human.log.back(), "exitB");
}

// ---- arrival by remaining distance --------------------------------------------------------------

struct DistanceCase {
  float distance;
  bool arrived;
};

class HumanArrival : public HumanScene, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(HumanArrival, ArrivalNeedsARemainingDistanceBelowHalfAMetre) {
  const DistanceCase c = GetParam();
  // Start and target share the same z, so the path is a straight line along x and its length is
  // the case's distance.
  TestHuman& human = MakeHuman({1.0f, 0, 1.0f});
  world.Step(kFrame);
  // No mode change has happened, so the timer is zero and the distance alone decides the result.
  ASSERT_EQ(human.DurationTimer(), 0.0f);
  human.SetNav({1.0f + c.distance, 0, 1.0f});
  // Paths are found at once: the remaining distance is the new path's, before anyone walks.
  ASSERT_FLOAT_EQ(human.Nav()->RemainingDistance(), c.distance);
  EXPECT_EQ(human.IsNavGoal(), c.arrived);
}

// The first three cases sit closely around the limit. 0.5 m itself does not count as arrived, so
// the comparison must stay a strict "less than"; 1 and 1.5 are exact in float, so rounding does
// not blur that case.
INSTANTIATE_TEST_SUITE_P(Distances, HumanArrival,
                         ::testing::Values(DistanceCase{0.49f, true}, DistanceCase{0.5f, false},
                                           DistanceCase{0.51f, false}, DistanceCase{4.0f, false}),
                         [](const auto& info) { return test::ParamName("Remaining{}m", info.param.distance); });

TEST_F(HumanScene, ArrivesWhenTheWalkIsDoneAndNotBefore) {
  TestHuman& human = MakeHuman();
  human.ChangeMode(kModeA);
  human.SetNav({5, 0, 0});
  // Half a second is past the 0.3 s settle time but too short for five metres, so the distance is
  // what holds arrival back here.
  world.Advance(0.5f);
  EXPECT_FALSE(human.IsNavGoal()) << "still walking, settle time over";
  world.Advance(5.0f);
  EXPECT_TRUE(human.IsNavGoal());
  // The tolerance equals the arrival limit: a character may count as arrived up to half a metre
  // short of its target.
  EXPECT_NEAR(human.GetNode().Position().x, 5.0f, 0.5f);
}

TEST_F(HumanScene, OffTheMeshSetNavIsIgnoredAndTheCharacterCountsAsArrivedOnceSettled) {
  TestHuman& human = MakeHuman();
  // Switching the agent off takes it off the mesh, which is the state this test needs for SetNav
  // to be ignored.
  human.Nav()->SetEnabled(false);
  human.ChangeMode(kModeA);
  human.SetNav({5, 0, 0});
  EXPECT_FALSE(human.IsNavGoal()) << "the settle timer comes first";
  // One frame more than the settle time, so that rounding in the summed frame times cannot leave
  // the timer just above zero.
  world.Advance(0.3f + kFrame);
  EXPECT_TRUE(human.IsNavGoal());

  human.Nav()->SetEnabled(true);
  // If the destination had been remembered, a second with the agent on again would show the
  // character walking towards x = 5.
  world.Advance(1.0f);
  EXPECT_NEAR(human.GetNode().Position().x, 0.0f, 1e-3f) << "the ignored destination was not kept";
}

// ---- the carried box and the carrying flag --------------------------------------------------------

TEST_F(HumanScene, CarryingFlagFollowsTheBoxInTheSameStep) {
  TestHuman& human = MakeHuman();
  Item& a = MakeItem(0);
  Item& b = MakeItem(1);
  EXPECT_FALSE(animator->GetBool("IsCarry"));

  bool landed = false;
  // The piece takes 0.5 s to reach the box, and `landed` is captured by reference, so it has to
  // outlive that flight.
  human.StackItem(
      &a, [&] { landed = true; }, 0.5f);
  EXPECT_TRUE(animator->GetBool("IsCarry")) << "set on acceptance, not on landing";
  EXPECT_FALSE(landed);
  human.StackItem(&b, {}, 0.0f);
  // The first piece is still on its way but already counts, so capacity is used up on acceptance.
  EXPECT_EQ(human.MyItemCount(), 2);
  world.Advance(0.6f);
  EXPECT_TRUE(landed);

  EXPECT_EQ(human.ItemPop(2), nullptr) << "no piece of that kind";
  EXPECT_EQ(human.MyItemCount(), 2);
  // The piece of kind 0 comes out although kind 1 was stacked after it: the box is searched by
  // kind, not emptied from the top. The flag stays set because one piece remains.
  EXPECT_EQ(human.ItemPop(0), &a);
  EXPECT_TRUE(animator->GetBool("IsCarry"));
  EXPECT_EQ(human.ItemPop(1), &b);
  EXPECT_FALSE(animator->GetBool("IsCarry")) << "emptied";
  EXPECT_FALSE(human.IsBoxMax());

  // A null piece is ignored and leaves the count at zero.
  human.StackItem(nullptr, {}, 0.5f);
  EXPECT_EQ(human.MyItemCount(), 0);
}

TEST_F(HumanScene, IsBoxMaxFollowsTheCarriedBoxCapacity) {
  TestHuman& human = MakeHuman();
  for (int i = 0; i < 3; ++i) human.StackItem(&MakeItem(0), {}, 0.0f);
  EXPECT_TRUE(human.IsBoxMax());
  // The capacity is read at each query, so raising it to 4 leaves room again for a box that
  // already holds three.
  human.myBox->maxItemCount.SetValue(4);
  EXPECT_FALSE(human.IsBoxMax());
}

TEST_F(HumanScene, ACharacterWithoutABoxRefusesToLoseAnItem) {
  TestHuman& human = MakeHuman();
  human.myBox = nullptr;
  Item& a = MakeItem(0);
  // Accepting a piece with nowhere to put it would lose it, so this throws. The queries that
  // follow have nothing to lose and give empty answers instead: null, zero and false.
  EXPECT_THROW(human.StackItem(&a, {}, 0.5f), std::logic_error);
  EXPECT_EQ(human.ItemPop(0), nullptr);
  EXPECT_EQ(human.MyItemCount(), 0);
  EXPECT_FALSE(human.IsBoxMax());
}

// ---- walk animation ---------------------------------------------------------------------------

struct WalkCase {
  float motion;
  float maxSpeed;
  // Expected value: 1 + 0.2 × (15 × motion, limited to the range from 0 to maxSpeed). A motion of
  // 0.1 gives 1.5 and so 1.3; a motion of 1 gives 15, is cut to 3.5 and ends at 1.7.
  float parameter;
};

class HumanWalk : public HumanScene, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(HumanWalk, WalkParameterGrowsWithMotionUpToTheAgentsSpeed) {
  const WalkCase c = GetParam();
  TestHuman& human = MakeHuman();
  // The upper limit is taken from the agent, so its speed has to be set before the call.
  human.Nav()->speed = c.maxSpeed;
  human.ApplyWalkAnimation(c.motion);
  EXPECT_FLOAT_EQ(animator->GetFloat("Walk"), c.parameter);
}

INSTANTIATE_TEST_SUITE_P(Motions, HumanWalk,
                         ::testing::Values(WalkCase{0.0f, 3.5f, 1.0f},  // at rest
                                           WalkCase{0.1f, 3.5f, 1.0f + 0.2f * 1.5f},
                                           WalkCase{1.0f, 3.5f, 1.0f + 0.2f * 3.5f},  // clamped to the speed
                                           WalkCase{-1.0f, 3.5f, 1.0f},               // never below rest
                                           WalkCase{1.0f, 0.0f, 1.0f}),
                         [](const auto& info) {
                           // Two cases share the motion 1, so the speed must be part of the name;
                           // test names within a suite have to be unique.
                           return test::ParamName("Motion{}_Speed{}", info.param.motion, info.param.maxSpeed);
                         });

// ---- AnimationProperty --------------------------------------------------------------------------

TEST_F(HumanScene, AnimationPropertyFindsAnAnimatorBelowItAndDoesNothingWithoutOne) {
  Node& root = world.NewNode("Prop");
  auto& withChild = root.AddComponent<AnimationProperty>();
  withChild.propertyName = "Open";
  auto& childAnimator = world.NewNode("Model", &root).AddComponent<Animator>();
  // Sits beside the animator's node, not above it. It shows that the search goes downwards and
  // does not take in siblings.
  Node& lonely = world.NewNode("Lonely", &root);
  auto& without = lonely.AddComponent<AnimationProperty>();
  without.propertyName = "Open";
  world.Spawn(root);

  EXPECT_EQ(withChild.Animator(), &childAnimator);
  withChild.SetProperty(true);
  EXPECT_TRUE(childAnimator.GetBool("Open"));
  withChild.SetProperty(2.5f);
  EXPECT_FLOAT_EQ(childAnimator.GetFloat("Open"), 2.5f);
  withChild.SetTrigger();
  EXPECT_TRUE(childAnimator.GetTrigger("Open"));

  ASSERT_EQ(without.Animator(), nullptr) << "a sibling's animator is not its own";
  // These four calls have no expectation of their own: it is enough that each overload returns
  // quietly when there is no animator.
  without.SetProperty(3);
  without.SetProperty(1.0f);
  without.SetProperty(true);
  without.SetTrigger();

  childAnimator.GetNode().Destroy();
  // The step lets the destruction be carried out before the reference is read again.
  world.Step(kFrame);
  EXPECT_EQ(withChild.Animator(), nullptr) << "the reference is weak";
  withChild.SetProperty(4);
}

// A character that enters its first mode while waking, before a property below it has woken.
class EagerHuman : public TestHuman {
 public:
  void OnAwakeHuman() override {
    // The base registers the modes first. In the other order kModeB would be unknown and the
    // machine would fall back to its do-nothing state.
    TestHuman::OnAwakeHuman();
    ChangeMode(kModeB);
  }
};

TEST_F(HumanScene, TheFirstModeReachesTheAnimatorEvenBeforeItsPropertyHasWoken) {
  Node& root = world.NewNode("Eager");
  auto& human = root.AddComponent<EagerHuman>();
  auto& model = world.NewNode("Model", &root).AddComponent<Animator>();
  auto& mode = root.AddComponent<AnimationProperty>();  // wakes after the character
  mode.propertyName = "Mode";
  human.modeNumber = &mode;
  world.Spawn(root);
  EXPECT_EQ(model.GetInteger("Mode"), kModeB);
  EXPECT_EQ(mode.Animator(), &model);
}

// ---- moving onto a stand point ----------------------------------------------------------------------

TEST_F(HumanScene, AbsoluteSetWalksToTheTargetAndTakesItsFacingWithinASecond) {
  TestHuman& human = MakeHuman();
  // Keeps the agent from turning the character along its path, so the rotation measured below
  // comes from AbsoluteSet alone.
  human.Nav()->updateRotation = false;
  Node& stand = world.CreateNode("Stand");
  stand.SetPosition({2, 0, 0});
  stand.SetEulerAngles({0, -90, 0});

  human.AbsoluteSet(stand);
  world.Advance(0.5f);
  // The character started unrotated, so the angle of its rotation is how far it has turned out of
  // 90 degrees.
  const float half = glm::degrees(glm::angle(human.GetNode().Rotation()));
  EXPECT_GT(half, 5.0f);
  EXPECT_LT(half, 89.0f) << "still turning, the short way";
  world.Advance(2.0f);
  EXPECT_NEAR(human.GetNode().Position().x, 2.0f, 0.5f);
  // The remainder makes equal directions compare equal: a yaw of 270 plus 90 is 360, which gives 0
  // just as -90 does.
  EXPECT_NEAR(std::remainder(human.GetNode().EulerAngles().y + 90.0f, 360.0f), 0.0f, 0.5f);

  // A second call replaces the running turn instead of fighting it.
  stand.SetEulerAngles({0, 0, 0});
  human.AbsoluteSet(stand);
  stand.SetEulerAngles({0, 90, 0});
  // Called before any frame has run, so the turn towards 0 is still pending. If both turns ran on,
  // the final facing would not settle at 90.
  human.AbsoluteSet(stand);
  world.Advance(1.5f);
  EXPECT_NEAR(std::remainder(human.GetNode().EulerAngles().y - 90.0f, 360.0f), 0.0f, 0.5f);

  // The turn dies with the character.
  human.AbsoluteSet(stand);
  human.GetNode().Destroy();
  // Runs past the time the turn would have needed, so a turn that outlived its character would
  // touch a destroyed node here.
  world.Advance(1.5f);
}

TEST_F(HumanScene, WarpPlacesTheCharacterAtOnceOnOrOffTheMesh) {
  TestHuman& human = MakeHuman();
  world.Step(kFrame);
  human.WarpNav({3, 0, -2});
  EXPECT_NEAR(glm::distance(human.GetNode().Position(), glm::vec3(3, 0, -2)), 0.0f, 0.05f);
  EXPECT_TRUE(human.Nav()->IsOnNavMesh());

  human.Nav()->SetEnabled(false);
  human.WarpNav({-4, 0, 4});
  // Compared exactly: with the agent off the position is written as given and not fitted to the
  // mesh.
  EXPECT_EQ(human.GetNode().Position(), glm::vec3(-4, 0, 4)) << "a disabled agent still lets the character move";
  human.Nav()->SetEnabled(true);
  world.Step(kFrame);
  // The agent takes over from where the character now stands instead of pulling it back to the
  // earlier spot.
  EXPECT_NEAR(glm::distance(human.GetNode().Position(), glm::vec3(-4, 0, 4)), 0.0f, 0.05f);
}

TEST_F(HumanScene, InitTakesTheAgentAndMachineOfItsNodeOrAddsThem) {
  Node& root = world.NewNode("Bare");
  auto& human = root.AddComponent<TestHuman>();
  world.Spawn(root);
  ASSERT_NE(human.Nav(), nullptr);
  EXPECT_EQ(human.Nav(), root.GetComponent<NavMeshAgent>());
  ASSERT_NE(human.stateMachine, nullptr);
  human.ChangeMode(kModeA);
  // The added machine must exist before OnAwakeHuman runs, since that is where the modes are
  // registered; the logged enter shows that it did.
  EXPECT_EQ(human.log, (std::vector<std::string>{"enterA"}));
  human.StackItem(nullptr, {}, 0.5f);
  EXPECT_EQ(human.MyItemCount(), 0);
}


TEST_F(HumanScene, ACharacterOnItsWayThatNeitherMovesNorChangesModeForTenSecondsIsStuck) {
  TestHuman& human = MakeHuman({-6, 0, 0});
  world.Step(kFrame);
  human.SetNav({6, 0, 0});
  human.Nav()->isStopped = true;  // held where it stands, its destination kept
  // Just under the ten-second limit; the 0.2 s that follow bring the total to 10.1 s.
  world.Advance(9.9f, kFrame);
  EXPECT_TRUE(human.HasUnreachedDestination());
  EXPECT_FALSE(human.IsStuck());
  world.Advance(0.2f, kFrame);
  EXPECT_TRUE(human.IsStuck());
  EXPECT_GE(human.SecondsSinceActive(), Human::StuckTime);

  // A mode change counts as activity; so does walking.
  human.ChangeMode(kModeA);
  EXPECT_FALSE(human.IsStuck());
  human.Nav()->isStopped = false;
  world.Advance(2.0f, kFrame);
  EXPECT_TRUE(human.HasUnreachedDestination());
  EXPECT_LT(human.SecondsSinceActive(), 0.1f);
  // Arrived and standing: no unreached destination, however long it stands.
  world.Advance(15.0f, kFrame);
  EXPECT_FALSE(human.HasUnreachedDestination());
  EXPECT_FALSE(human.IsStuck());
  // The clock keeps running while a character stands at its goal. Being stuck needs a long wait
  // and an unreached destination together.
  EXPECT_GT(human.SecondsSinceActive(), 10.0f);

  // Sent on after that long wait, it sets out: the clock starts with the new destination, and
  // only ten seconds held up on the way make it stuck.
  human.SetNav({-6, 0, 0});
  human.Nav()->isStopped = true;
  EXPECT_TRUE(human.HasUnreachedDestination());
  EXPECT_FALSE(human.IsStuck());
  EXPECT_LT(human.SecondsSinceActive(), 0.1f);
  world.Advance(9.9f, kFrame);
  EXPECT_FALSE(human.IsStuck());
  world.Advance(0.2f, kFrame);
  EXPECT_TRUE(human.IsStuck());
  // Sent elsewhere while held up on the way is not setting out: it stays stuck.
  human.SetNav({0, 0, 3});
  // The previous destination was still unreached, so this SetNav does not restart the clock.
  // Otherwise a blocked character that is redirected repeatedly would not be noticed.
  EXPECT_TRUE(human.IsStuck());
}

}  // namespace
}  // namespace cs
