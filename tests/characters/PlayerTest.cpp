// Player: walking by dragging in both input modes, stopping when the drag ends, the clamp of long
// drags, the dead zone, facing, speeds, and holding still during a station game — on a real
// navigation mesh with a tilted main camera and queued pointer events.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "characters/AnimationProperty.h"
#include "characters/Player.h"
#include "characters/SwipeInput.h"
#include "core/StateMachineMove.h"
#include "goods/ItemBox.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/context/ProcessContext.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavFloor.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/World.h"
#include "progression/LevelDesigner.h"
#include "progression/LevelValue.h"
#include "support/ParamName.h"

namespace cs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The middle of the 1000 × 1000 screen, which leaves 500 pixels for a drag in each direction.
const glm::vec2 kCentre{500, 500};

class PlayerScene : public ::testing::Test {
 protected:
  // Both references are bound to systems owned by `world`, so `world` has to stay declared before
  // them.
  PlayerScene() : navigation(world.AddSystem<NavigationSystem>(world)), input(world.AddSystem<Input>()) {
    ProcessContext::Reset();
    // Installed before any player is spawned, because the player's starting speed is checked
    // against this instance.
    LevelDesigner::SetInstance(std::make_shared<LevelDesigner>());
    input.SetScreenSize({1000, 1000});

    Node& floor = world.CreateNode("floor");
    auto& f = floor.AddComponent<NavFloor>();
    f.center = {0, -0.05f, 0};
    // Reaches 20 m from the origin each way. A player at 9 m/s covers at most 9 m in a one-second
    // drag, so the edge does not cut a walk short.
    f.size = {40.0f, 0.1f, 40.0f};
    navigation.Build();

    // Behind and above the player, looking down at 50°, turned 90° so that "away" is world +x.
    Node& cameraNode = world.CreateNode("Camera");
    cameraNode.SetTag(std::string(Camera::kMainCameraTag));
    cameraNode.SetPosition({-8, 10, 0});
    // The right-hand rotation applies first: the camera tilts down by 50°, then turns about the
    // vertical axis. In the other order the tilt would become a roll about the view direction.
    cameraNode.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) *
                           glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0)));
    cameraNode.AddComponent<Camera>();
  }
  ~PlayerScene() override { ProcessContext::Reset(); }

  Player& MakePlayer(SwipeInput::Mode mode = SwipeInput::Mode::Swipe) {
    Node& levels = world.CreateNode("Levels");
    speedLevel = &levels.AddComponent<LevelValue>();
    // Backed by an observable starting at 0, so a test can change the level later and see the
    // player react.
    speedLevel->SetLevel(std::make_shared<ObservableValue<int>>(0));
    workLevel = &levels.AddComponent<LevelValue>();
    workLevel->SetLevel(std::make_shared<ObservableValue<int>>(0));

    // Built unspawned, so that the input, levels, animation property and box are all in place when
    // the player wakes.
    Node& root = world.NewNode("Player");
    root.SetTag("Player");
    root.AddComponent<NavMeshAgent>();
    root.AddComponent<StateMachineMove>();
    auto& swipe = root.AddComponent<SwipeInput>();
    swipe.mode = mode;
    animator = &world.NewNode("Model", &root).AddComponent<Animator>();
    auto& walk = root.AddComponent<AnimationProperty>();
    walk.propertyName = "Walk";
    auto& player = root.AddComponent<Player>();
    player.input = &swipe;
    player.walkProperty = &walk;
    player.LevelWork = workLevel;
    player.LevelSpeed = speedLevel;
    Node& boxNode = world.NewNode("Box", &root);
    player.myBox = &boxNode.AddComponent<ItemBox>();
    player.myBox->itemPoints.push_back(&world.NewNode("Point", &boxNode));
    world.Spawn(root);
    return player;
  }

  // Holds a drag of `pixels` from the centre for `seconds`: in Swipe the finger stays there, in
  // Track it keeps moving by `pixels` every frame (the vector is the last frame's drag).
  void Drag(SwipeInput::Mode mode, glm::vec2 pixels, float seconds) {
    glm::vec2 at = kCentre;
    // The press gets a frame of its own, so the drag has its origin before the first move arrives.
    input.QueuePointerDown(at);
    world.Step(kFrame);
    for (float t = 0; t < seconds; t += kFrame) {
      // In Swipe the pointer moves once and is then held, while the frames keep running; in Track
      // it moves before each of them.
      if (mode == SwipeInput::Mode::Track || t == 0) {
        at += pixels;
        input.QueuePointerMove(at);
      }
      world.Step(kFrame);
    }
    // Kept so that Release lifts the finger where it last was; lifting it elsewhere would add a
    // movement to the drag.
    lastPointer = at;
  }
  // Steps one frame after queueing the release, so the player has already handled it when this
  // returns.
  void Release() {
    input.QueuePointerUp(lastPointer);
    world.Step(kFrame);
  }
  glm::vec3 Position(const Player& p) const { return p.GetNode().Position(); }

  World world;
  NavigationSystem& navigation;
  Input& input;
  Animator* animator = nullptr;
  LevelValue* speedLevel = nullptr;
  LevelValue* workLevel = nullptr;
  glm::vec2 lastPointer{0};
};

class PlayerModes : public PlayerScene, public ::testing::WithParamInterface<SwipeInput::Mode> {};

TEST_P(PlayerModes, ADragUpTheScreenWalksAwayFromTheCameraAndTheEndOfTheDragStops) {
  const SwipeInput::Mode mode = GetParam();
  Player& player = MakePlayer(mode);
  const glm::vec3 start = Position(player);
  // Swipe: a stick held 300 px (1.8 m) up; Track: a finger sliding up 20 px (0.12 m) a frame.
  const bool swipe = mode == SwipeInput::Mode::Swipe;
  // Held for a full second in both modes, but a Track drag aims just 0.12 m ahead each frame,
  // against 1.8 m for Swipe. That is why the distance expected below is much smaller for Track.
  Drag(mode, swipe ? glm::vec2(0, 300) : glm::vec2(0, 20), 1.0f);
  const glm::vec3 walked = Position(player) - start;
  EXPECT_GT(walked.x, swipe ? 3.0f : 0.3f) << "away from the camera, which looks along +x";
  EXPECT_NEAR(walked.z, 0.0f, 0.05f * walked.x);
  EXPECT_TRUE(player.isMoved);

  Release();
  EXPECT_FALSE(player.isMoved);
  const glm::vec3 released = Position(player);
  world.Advance(1.0f);
  // At most the one frame that was already under way (9 m/s × 1/60 s); no sliding on.
  EXPECT_LT(glm::distance(Position(player), released), 0.16f) << "stops when the drag ends";
  const glm::vec3 stopped = Position(player);
  world.Advance(1.0f);
  EXPECT_LT(glm::distance(Position(player), stopped), 1e-3f);
  EXPECT_LT(glm::length(player.Nav()->Velocity()), 0.05f);
  // Divided by its length because just the direction matters here. The vector has to stay non-zero
  // after the drag ends, as the player still takes its facing from it.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(player.LastVel() / glm::length(player.LastVel()), glm::vec3(1, 0, 0), 1e-3f)))
      << "keeps facing where it last walked";
  EXPECT_GT(player.GetNode().Forward().x, 0.99f);
}

INSTANTIATE_TEST_SUITE_P(InputModes, PlayerModes, ::testing::Values(SwipeInput::Mode::Swipe, SwipeInput::Mode::Track),
                         [](const auto& info) {
                           return std::string(info.param == SwipeInput::Mode::Swipe ? "Swipe" : "Track");
                         });

TEST_F(PlayerScene, ALongDragIsClampedToLimitDistanceAhead) {
  Player& player = MakePlayer();
  // Half of the 3 units dragged below, so the limit has to take effect.
  player.input->LimitDistance = 1.5f;
  input.QueuePointerDown(kCentre);
  world.Step(kFrame);
  input.QueuePointerMove({1000, 500});  // 3 units to the right of the screen
  // Read the destination in the frame it is set, before the agent has moved.
  world.Step(kFrame);
  const glm::vec3 ahead = player.Nav()->Destination() - Position(player);
  // The player may move within the same step in which the destination is set. The tolerance allows
  // for one frame at 9 m/s, 0.15 m, plus 0.05.
  EXPECT_NEAR(glm::length(glm::vec2(ahead.x, ahead.z)), 1.5f, 9.0f * kFrame + 0.05f);
  EXPECT_LT(ahead.z, -1.0f) << "screen right is world -z for this camera";
  // Walk animation: 1 + 0.2 × min(15 × 1.5, agent speed 9).
  EXPECT_FLOAT_EQ(animator->GetFloat("Walk"), 1.0f + 0.2f * 9.0f);
}

struct DeadZoneCase {
  float pixels;
  bool moved;
};

class PlayerDeadZone : public PlayerScene, public ::testing::WithParamInterface<DeadZoneCase> {};

TEST_P(PlayerDeadZone, DragsShorterThanOneCentimetreDoNotSteer) {
  const DeadZoneCase c = GetParam();
  Player& player = MakePlayer();
  input.QueuePointerDown(kCentre);
  world.Step(kFrame);
  input.QueuePointerMove(kCentre + glm::vec2(0, c.pixels));  // 1 px = 0.006 units
  world.Step(kFrame);
  EXPECT_EQ(player.isMoved, c.moved);
  if (!c.moved) {
    // A short drag sets the destination to where the player stands, so no earlier destination is
    // left to walk to.
    EXPECT_LT(glm::distance(player.Nav()->Destination(), Position(player)), 1e-3f) << "its own position";
    EXPECT_FLOAT_EQ(animator->GetFloat("Walk"), 1.0f);
    // The finger stays down for this second, so small errors would add up to a visible drift.
    world.Advance(1.0f);
    EXPECT_LT(glm::length(Position(player)), 1e-3f);
    EXPECT_GT(player.GetNode().Forward().z, 0.99f) << "still the first facing, world forward";
  }
}

// The limit of 0.01 units lies between the two middle cases: 1.6 px is 0.0096 and does not steer,
// 1.7 px is 0.0102 and does.
INSTANTIATE_TEST_SUITE_P(Pixels, PlayerDeadZone,
                         ::testing::Values(DeadZoneCase{0, false}, DeadZoneCase{1, false}, DeadZoneCase{1.6f, false},
                                           DeadZoneCase{1.7f, true}, DeadZoneCase{3, true}),
                         [](const auto& info) { return test::ParamName("{}px", info.param.pixels); });

TEST_F(PlayerScene, DuringAStationGameTouchesMoveNothingUntilGameEnd) {
  Player& player = MakePlayer();
  Drag(SwipeInput::Mode::Swipe, {0, 100}, 0.2f);
  ASSERT_TRUE(player.isMoved);
  Release();
  // Lets the player come to rest, so that movement left over from the first drag is not counted
  // against the station game.
  world.Advance(0.5f);

  player.ChangeMode(Worker::Mode::PlayUnpacking);
  const glm::vec3 before = Position(player);
  const glm::quat facing = player.GetNode().Rotation();
  // Goes sideways where the first drag went up, so any reaction would show as a turn as well as a
  // step.
  Drag(SwipeInput::Mode::Swipe, {-100, 0}, 1.0f);
  EXPECT_LT(glm::distance(Position(player), before), 0.02f);
  EXPECT_LT(glm::angle(player.GetNode().Rotation() * glm::inverse(facing)), 1e-3f) << "does not turn";
  // It was cleared by the release before the game began, and the drag during the game does not set
  // it.
  EXPECT_FALSE(player.isMoved) << "keeps its last value";
  EXPECT_TRUE(player.input->TapStay()) << "the input keeps sampling";

  player.GameEnd();
  EXPECT_EQ(player.CurrentMode(), Worker::Mode::Move);
  // The pointer was not released, so no new press is needed. Half a second at up to 9 m/s leaves
  // ample room for the metre expected below.
  world.Advance(0.5f);
  EXPECT_TRUE(player.isMoved);
  EXPECT_GT(glm::distance(Position(player), before), 1.0f) << "the held drag steers again";
}

TEST_F(PlayerScene, StartsAtThePlayersWalkingSpeedUntilTheSpeedLevelChanges) {
  Player& player = MakePlayer();
  EXPECT_FLOAT_EQ(player.Nav()->speed, LevelDesigner::Instance().playerWalkSpeed);
  // Pins the value on which the distances and the walk animation figures in the other tests are
  // based.
  EXPECT_FLOAT_EQ(player.PlayerWalkSpeed(), 9.0f);
  EXPECT_FALSE(player.Nav()->updateRotation) << "the player turns itself";
  EXPECT_EQ(player.CurrentMode(), Worker::Mode::Move);

  speedLevel->SetValue(3);
  // No frame runs in between: the change of level itself updates the agent's speed.
  EXPECT_FLOAT_EQ(player.Nav()->speed, player.WalkSpeed());
}

TEST_F(PlayerScene, APlayerWithoutAnInputComponentGetsOne) {
  Node& root = world.NewNode("Bare");
  auto& player = root.AddComponent<Player>();
  // This player has no levels, box or animation either, so waking and walking must work without
  // them.
  world.Spawn(root);
  ASSERT_NE(player.input, nullptr);
  EXPECT_EQ(player.input, root.GetComponent<SwipeInput>());
  input.QueuePointerDown(kCentre);
  world.Step(kFrame);
  input.QueuePointerMove(kCentre + glm::vec2(0, 200));
  world.Advance(0.5f);
  // A drag of 200 px is 1.2 units up the screen, which this camera turns into a walk along +x.
  EXPECT_GT(player.GetNode().Position().x, 1.0f);
}

}  // namespace
}  // namespace cs
