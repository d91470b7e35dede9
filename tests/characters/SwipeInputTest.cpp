// SwipeInput: pointer sampling in both modes, the scale of screen drags, the clamp to
// LimitDistance, and the mapping of drags onto the ground through the main camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "characters/SwipeInput.h"
#include "platform/camera/Camera.h"
#include "platform/context/ProcessContext.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "support/ParamName.h"

namespace cs {
namespace {

// Feeds pointer events to a SwipeInput and checks the ground vector it reports against values
// worked out by hand. The fixture owns a world with an Input system, a tagged camera and the
// component; its helpers queue one event and step one frame, so each reading belongs to a known
// frame. The expected numbers follow one chain: the drag in pixels, divided by the longer screen
// side, times six, limited in length, then turned to the camera's heading. A change to that scale
// therefore shows up in many tests at once.
constexpr float kFrame = 1.0f / 60.0f;

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float eps = 1e-4f) {
  // The tolerance applies to each axis by itself, not to the distance. A NaN component fails the
  // comparison, so it cannot pass as near.
  if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(eps)))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class SwipeScene : public ::testing::Test {
 protected:
  SwipeScene() : input(world.AddSystem<Input>()) {
    ProcessContext::Reset();
    cameraNode = &world.CreateNode("Camera");
    cameraNode->SetTag(std::string(Camera::kMainCameraTag));
    cameraNode->SetPosition({0, 8, -8});
    cameraNode->AddComponent<Camera>();
    swipe = &world.CreateNode("Player").AddComponent<SwipeInput>();
  }
  // The body runs before the members are destroyed, so the context is reset while the world still
  // exists.
  ~SwipeScene() override { ProcessContext::Reset(); }

  void Down(glm::vec2 p) {
    input.QueuePointerDown(p);
    world.Step(kFrame);
  }
  void MoveTo(glm::vec2 p) {
    input.QueuePointerMove(p);
    world.Step(kFrame);
  }
  void Up(glm::vec2 p) {
    input.QueuePointerUp(p);
    world.Step(kFrame);
  }
  // Looks down by `pitch` degrees, turned by `yaw` degrees about the world's up.
  void AimCamera(float pitch, float yaw) {
    // The pitch is applied first and the yaw then turns the tilted view about the world's up. In
    // the other order a camera with both angles would have a slanted horizon.
    cameraNode->SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
                            glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0)));
  }

  // Must stay declared before `input`: members are built in this order, and the constructor takes
  // the reference from the world.
  World world;
  Input& input;
  Node* cameraNode = nullptr;
  SwipeInput* swipe = nullptr;
};

// ---- scale and clamp ----------------------------------------------------------------------------

struct DragCase {
  const char* name;
  glm::ivec2 screen;
  glm::vec2 from, to;
  float limit;
  glm::vec3 expected;
};

class SwipeDrag : public SwipeScene, public ::testing::WithParamInterface<DragCase> {};

TEST_P(SwipeDrag, DragsAreMeasuredInUnitsOfTheLongerSideAndClamped) {
  const DragCase c = GetParam();
  input.SetScreenSize(c.screen);
  swipe->LimitDistance = c.limit;
  Down(c.from);
  EXPECT_EQ(swipe->InputVectorXZ(), glm::vec3(0.0f)) << "the first frame of a touch";
  // The stop halfway shows that the reading spans the whole drag since the press; one that covered
  // just the last frame would come out at half.
  MoveTo(glm::mix(c.from, c.to, 0.5f));
  MoveTo(c.to);
  EXPECT_TRUE(Near(swipe->InputVectorXZ(), c.expected));
  MoveTo(c.to);
  EXPECT_TRUE(Near(swipe->InputVectorXZ(), c.expected)) << "Swipe keeps the anchor while held";
}

// PortraitDown is 320 / 1920 × 6 = 1. LandscapeUp divides its 540 px by the width, 1920, although
// the drag is vertical. DiagonalClamped starts as 4.8 on both axes and is shortened to length 3,
// about 2.12 each; clamping axis by axis would give 3 and 3. Tiny expects about 0.003 for one
// pixel, well above the tolerance, so a dead zone would fail it.
INSTANTIATE_TEST_SUITE_P(
    Screens, SwipeDrag,
    ::testing::Values(
        // 960 of 1920 px × 2 × 3.
        DragCase{"PortraitCentreToTop", {1080, 1920}, {540, 960}, {540, 1920}, 3.0f, {0, 0, 3.0f}},
        // 1080 / 1920 × 6 = 3.375, clamped.
        DragCase{"PortraitFullWidthClamped", {1080, 1920}, {0, 960}, {1080, 960}, 3.0f, {3.0f, 0, 0}},
        DragCase{"PortraitFullWidthUnclamped", {1080, 1920}, {0, 960}, {1080, 960}, 10.0f, {3.375f, 0, 0}},
        DragCase{"PortraitDown", {1080, 1920}, {540, 960}, {540, 640}, 3.0f, {0, 0, -1.0f}},
        DragCase{"LandscapeUp", {1920, 1080}, {960, 100}, {960, 640}, 3.0f, {0, 0, 1.6875f}},
        // A diagonal past the limit keeps its direction.
        DragCase{"DiagonalClamped",
                 {1000, 1000},
                 {100, 100},
                 {900, 900},
                 3.0f,
                 {3.0f / std::sqrt(2.0f), 0, 3.0f / std::sqrt(2.0f)}},
        DragCase{"Tiny", {1080, 1920}, {540, 960}, {541, 960}, 3.0f, {6.0f / 1920.0f, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- press, hold, release ---------------------------------------------------------------------------

TEST_F(SwipeScene, SwipeAnchorsAtThePressAndReadsZeroFromTheReleaseOn) {
  input.SetScreenSize({1000, 1000});
  Down({500, 500});
  EXPECT_TRUE(swipe->TapEnter());
  EXPECT_TRUE(swipe->TapStay());
  MoveTo({600, 500});
  EXPECT_FALSE(swipe->TapEnter());
  EXPECT_TRUE(Near(swipe->InputVectorXZ(), {0.6f, 0, 0}));

  // Measured from the anchor, this point would read 300 / 1000 × 6 = 1.8, so the zero below comes
  // from the release itself.
  Up({800, 500});
  EXPECT_TRUE(swipe->TapExit());
  EXPECT_FALSE(swipe->TapStay());
  EXPECT_EQ(swipe->InputVectorXZ(), glm::vec3(0.0f)) << "the release frame";
  world.Step(kFrame);
  EXPECT_FALSE(swipe->TapExit());
  EXPECT_EQ(swipe->InputVectorXZ(), glm::vec3(0.0f));

  // A new press elsewhere starts from zero: no jump from the old drag.
  Down({100, 900});
  EXPECT_EQ(swipe->InputVectorXZ(), glm::vec3(0.0f));
  MoveTo({100, 800});
  EXPECT_TRUE(Near(swipe->InputVectorXZ(), {0, 0, -0.6f}));

  // The reset moves the anchor to the current point, (100, 800), while the finger stays down. Had
  // the old anchor at y = 900 survived, the next reading would still carry -0.6 on z.
  swipe->ResetInputVector();
  EXPECT_EQ(swipe->InputVectorXZ(), glm::vec3(0.0f));
  MoveTo({200, 800});
  EXPECT_TRUE(Near(swipe->InputVectorXZ(), {0.6f, 0, 0}));
}

TEST_F(SwipeScene, TrackReadsOnlyTheLastFramesDrag) {
  input.SetScreenSize({1000, 1000});
  swipe->mode = SwipeInput::Mode::Track;
  Down({500, 500});
  EXPECT_EQ(swipe->InputVectorXZ(), glm::vec3(0.0f));
  MoveTo({520, 500});
  EXPECT_TRUE(Near(swipe->InputVectorXZ(), {0.12f, 0, 0}));
  // Track measures from the previous frame's point: x stood still, so the earlier 20 px are gone,
  // and 50 / 1000 × 6 leaves 0.3 on z alone.
  MoveTo({520, 550});
  EXPECT_TRUE(Near(swipe->InputVectorXZ(), {0, 0, 0.3f}));
  world.Step(kFrame);
  EXPECT_EQ(swipe->InputVectorXZ(), glm::vec3(0.0f)) << "a finger held still";
  Up({600, 600});
  EXPECT_EQ(swipe->InputVectorXZ(), glm::vec3(0.0f));
  Down({100, 100});
  EXPECT_EQ(swipe->InputVectorXZ(), glm::vec3(0.0f)) << "no jump from the last point of the old drag";
}

TEST_F(SwipeScene, PressAndReleaseInOneFrameLeavesNothingBehind) {
  input.SetScreenSize({1000, 1000});
  Down({500, 500});
  MoveTo({700, 500});
  input.QueuePointerUp({700, 500});
  input.QueuePointerDown({100, 100});
  input.QueuePointerUp({100, 100});
  // The first step takes in all three queued events and the second is an idle frame, so a touch
  // whose release got lost would still show as held.
  world.Step(kFrame);
  world.Step(kFrame);
  EXPECT_FALSE(swipe->TapStay());
  EXPECT_EQ(swipe->InputVectorXZ(), glm::vec3(0.0f));
}

// A drag that starts on a HUD button steers nothing; one that starts on a passive panel (the money
// counter) walks as a drag anywhere else does.
TEST_F(SwipeScene, ADragFromAButtonSteersNothingOneFromAPassivePanelWalks) {
  input.SetScreenSize({1000, 1000});
  world.AddSystem<UISystem>();
  Node& hud = world.CreateNode("HUD");
  hud.AddComponent<Canvas>().scaleMode = Canvas::ScaleMode::ConstantPixelSize;
  // With anchors and pivot at zero and one canvas unit per pixel, `corner` is the lower left pixel
  // of a 100 px square. Back covers 0 to 100 on both axes, Money 800 to 900 on y.
  const auto element = [&](const char* name, glm::vec2 corner) -> Node& {
    Node& n = world.CreateNode(name, &hud);
    auto& rt = n.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = corner;
    rt.sizeDelta = {100, 100};
    n.AddComponent<Image>();
    return n;
  };
  // Both elements carry an Image, so the Button is the one thing that sets them apart.
  element("Back", {0, 0}).AddComponent<Button>();
  element("Money", {0, 800});

  Down({50, 50});
  // The finger is far off the button by now, yet the drag stays dead: where the press landed
  // decides for the whole touch.
  MoveTo({50, 450});
  EXPECT_TRUE(Near(swipe->InputVectorXZ(), glm::vec3(0))) << "pressed on the button";
  Up({50, 450});
  Down({50, 850});
  MoveTo({50, 450});
  EXPECT_GT(glm::length(swipe->InputVectorXZ()), 1.0f) << "pressed on the money panel";
  Up({50, 450});
}

TEST_F(SwipeScene, WithoutAnInputSystemNothingIsHeld) {
  World bare;
  auto& lonely = bare.CreateNode("Player").AddComponent<SwipeInput>();
  bare.StepFrames(3);
  EXPECT_FALSE(lonely.TapStay());
  EXPECT_EQ(lonely.InputVectorXZ(), glm::vec3(0.0f));
}

TEST_F(SwipeScene, AnEmptyScreenHoldsThePointStill) {
  // The longer side is the divisor of the scale, so a size of zero has to be caught before the
  // division. The touch itself still counts as held.
  input.SetScreenSize({0, 0});
  Down({500, 500});
  MoveTo({700, 700});
  EXPECT_TRUE(swipe->TapStay());
  const glm::vec3 v = swipe->InputVectorXZ();
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.z));
  EXPECT_EQ(v, glm::vec3(0.0f));
}

// ---- through the camera ---------------------------------------------------------------------------

struct AimCase {
  float pitch;
  float yaw;
};

class SwipeAim : public SwipeScene, public ::testing::WithParamInterface<AimCase> {};

TEST_P(SwipeAim, UpTheScreenWalksAwayFromTheCameraAndDiagonalsKeepTheirAngle) {
  const AimCase c = GetParam();
  AimCamera(c.pitch, c.yaw);
  input.SetScreenSize({1000, 1000});
  const float yaw = glm::radians(c.yaw);
  // Both axes lie flat on the ground whatever the pitch. A yaw of 90 degrees gives away = (1, 0,
  // 0) and right = (0, 0, -1).
  const glm::vec3 away(std::sin(yaw), 0, std::cos(yaw));
  const glm::vec3 right(std::cos(yaw), 0, -std::sin(yaw));

  Down({500, 500});
  MoveTo({500, 750});  // 1.5 units up the screen
  EXPECT_TRUE(Near(swipe->InputVectorXZ(), 1.5f * away));
  MoveTo({750, 500});
  EXPECT_TRUE(Near(swipe->InputVectorXZ(), 1.5f * right));
  MoveTo({750, 750});
  EXPECT_TRUE(Near(swipe->InputVectorXZ(), 1.5f * (away + right)));
  EXPECT_EQ(swipe->InputVectorXZ().y, 0.0f);
}

// At a pitch of 90 the view direction has no ground part left to normalise, and at 89.9 hardly
// any, so the heading must come out right without leaning on it. The pitch of -20 looks above the
// horizon.
INSTANTIATE_TEST_SUITE_P(Tilts, SwipeAim,
                         ::testing::Values(AimCase{0, 0}, AimCase{30, 0}, AimCase{60, 0}, AimCase{89.9f, 0},
                                           AimCase{90, 0}, AimCase{45, 90}, AimCase{70, -135}, AimCase{90, 180},
                                           AimCase{-20, 30}),
                         [](const auto& info) {
                           return test::ParamName("Pitch{}_Yaw{}", info.param.pitch, info.param.yaw);
                         });

TEST_F(SwipeScene, WithoutACameraTheWorldAxesStandIn) {
  cameraNode->Destroy();
  world.Step(kFrame);
  input.SetScreenSize({1000, 1000});
  Down({500, 500});
  MoveTo({250, 250});
  EXPECT_TRUE(Near(swipe->InputVectorXZ(), {-1.5f, 0, -1.5f}));
}

}  // namespace
}  // namespace cs
