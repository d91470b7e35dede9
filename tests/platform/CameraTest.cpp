// Camera conversions (world ↔ viewport ↔ screen, screen-point rays) and the main-camera lookup.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "support/ParamName.h"

namespace cs {
namespace {

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
  if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

// Takes away the part of v that runs along the ray and measures what is left. The direction must
// have length 1. For a ray along +Z from the origin, the point (3, 0, 5) leaves (3, 0, 0), a
// distance of 3. It measures to the whole line, so points behind the origin count too.
float DistanceToRay(const Ray& ray, const glm::vec3& p) {
  const glm::vec3 v = p - ray.origin;
  return glm::length(v - ray.direction * glm::dot(v, ray.direction));
}

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    // The camera takes its picture size from Input, so this sets the 1280 x 720 that the screen
    // coordinates below rely on, with the centre at (640, 360).
    world.AddSystem<Input>().SetScreenSize({1280, 720});
    world.AddSystem<CameraSystem>();
    Node& node = world.CreateNode("Main Camera");
    node.SetTag("MainCamera");
    node.SetPosition({2.0f, 6.0f, -9.0f});
    // Comes after SetPosition because the direction to the target depends on where the node
    // stands. The tilted, off-centre pose lets mistakes show that a camera along the axes would
    // hide.
    node.LookAt({0.0f, 0.0f, 1.0f});
    camera = &node.AddComponent<Camera>();
  }
  World world;
  Camera* camera = nullptr;
};

TEST_F(CameraTest, RayThroughTheScreenCentreRunsAlongTheCameraForward) {
  const Ray ray = camera->ScreenPointToRay({640.0f, 360.0f});
  const Node& node = camera->GetNode();
  EXPECT_TRUE(Near(ray.direction, node.Forward(), 1e-5f));
  // The ray starts on the near plane, not at the camera itself.
  EXPECT_TRUE(Near(ray.origin, node.Position() + node.Forward() * camera->nearClipPlane, 1e-4f));
  EXPECT_LT(DistanceToRay(ray, {0.0f, 0.0f, 1.0f}), 1e-3f) << "the ray hits the point the camera looks at";

  const glm::vec3 ahead = node.Position() + node.Forward() * 7.0f;
  // Depth is counted from the camera's position along its forward direction, not from the near
  // plane, so a point 7 ahead reads 7.
  EXPECT_TRUE(Near(camera->WorldToScreenPoint(ahead), {640.0f, 360.0f, 7.0f}));
}

TEST_F(CameraTest, ScreenWorldScreenRoundTripsAndRaysPassThroughThePointsTheyShow) {
  const glm::vec3 screenPoints[] = {
      {0.0f, 0.0f, 1.0f}, {1280.0f, 720.0f, 50.0f}, {100.0f, 650.0f, 3.5f}, {900.0f, 20.0f, 12.0f}};
  for (const glm::vec3& s : screenPoints) {
    const glm::vec3 world = camera->ScreenToWorldPoint(s);
    EXPECT_TRUE(Near(camera->WorldToScreenPoint(world), s, 2e-3f)) << "screen point " << s.x << ", " << s.y;
    // The depth is dropped here: a single ray has to pass through the points at every depth of its
    // pixel.
    EXPECT_LT(DistanceToRay(camera->ScreenPointToRay(glm::vec2(s)), world), 1e-3f);
    EXPECT_TRUE(Near(camera->ViewportToWorldPoint(camera->ScreenToViewportPoint(s)), world, 1e-4f));
  }
}

TEST_F(CameraTest, WorldAxesLandOnTheExpectedSidesOfTheScreen) {
  Node& node = camera->GetNode();
  node.SetPosition({0.0f, 0.0f, 0.0f});
  // glm::quat takes w first, so this is no rotation: the camera looks along +Z.
  node.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  const glm::vec3 right = camera->WorldToScreenPoint({1.0f, 0.0f, 5.0f});
  const glm::vec3 up = camera->WorldToScreenPoint({0.0f, 1.0f, 5.0f});
  EXPECT_GT(right.x, 640.0f) << "+X appears right of the centre";
  EXPECT_NEAR(right.y, 360.0f, 1e-3f);
  EXPECT_GT(up.y, 360.0f) << "+Y appears above the centre";
  EXPECT_LT(camera->WorldToScreenPoint({0.0f, 0.0f, -5.0f}).z, 0.0f) << "behind the camera reads a negative depth";

  // Turned a quarter to the right the camera looks along +X and its right is -Z: the conversions
  // follow the node, not the world axes.
  node.SetEulerAngles({0.0f, 90.0f, 0.0f});
  ASSERT_TRUE(Near(node.Forward(), {1.0f, 0.0f, 0.0f}, 1e-5f));
  // Seen from the turned camera this point is 5 ahead and 1 to the right.
  EXPECT_GT(camera->WorldToScreenPoint({5.0f, 0.0f, -1.0f}).x, 640.0f);
}

TEST_F(CameraTest, PixelSizeComesFromInputWhenThereIsOneElseFromTheCamera) {
  EXPECT_EQ(camera->PixelSize(), glm::ivec2(1280, 720));
  // The new size counts at once; no world step is needed in between.
  world.GetSystem<Input>()->SetScreenSize({1080, 1920});
  EXPECT_FLOAT_EQ(camera->Aspect(), 1080.0f / 1920.0f);

  World bare;  // no Input system
  Camera& other = bare.CreateNode("cam").AddComponent<Camera>();
  EXPECT_EQ(other.PixelSize(), glm::ivec2(1280, 720));
  // With no Input in the world the camera's own size is used, which puts the centre of the picture
  // at (200, 150).
  other.SetPixelSize({400, 300});
  EXPECT_EQ(other.WorldToScreenPoint({0.0f, 0.0f, 5.0f}), glm::vec3(200.0f, 150.0f, 5.0f));
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
  EXPECT_TRUE(camera->IsLayerVisible(0));
  EXPECT_TRUE(camera->IsLayerVisible(31));
  // One bit per layer: 1 << 3 leaves layer 3 as the only visible one.
  camera->cullingMask = 1 << 3;
  EXPECT_TRUE(camera->IsLayerVisible(3));
  EXPECT_FALSE(camera->IsLayerVisible(0));
  // The mask has 32 bits, for layers 0 to 31. Any other number must answer false, as shifting an
  // int by 32 is undefined.
  EXPECT_FALSE(camera->IsLayerVisible(32));
}

// A portrait screen shows at least what the reference landscape shape shows across: the points at
// the left and right edges of a 1280 x 720 picture stay on screen at any narrower shape, while the
// reference shape and wider ones keep the vertical field of view as set.
TEST_F(CameraTest, NarrowPicturesKeepTheHorizontalViewOfTheFitAspect) {
  camera->fieldOfView = 45.0f;
  camera->fitAspect = 16.0f / 9.0f;
  Input& input = *world.GetSystem<Input>();
  glm::vec3 edges[2];
  int i = 0;
  // Must run while the screen still has the 16:9 shape. The two world points then mark the left
  // and right edges of the reference picture at mid height, 12 units away, and the camera doesn't
  // move afterwards.
  for (float x : {0.0f, 1.0f}) edges[i++] = camera->ViewportToWorldPoint({x, 0.5f, 12.0f});

  struct Case {
    glm::ivec2 size;
    bool keepsVertical;
  };
  for (const Case& c : {Case{{1280, 720}, true}, Case{{2560, 720}, true}, Case{{1080, 1920}, false},
                        Case{{720, 1280}, false}, Case{{1000, 1000}, false}}) {
    input.SetScreenSize(c.size);
    const float aspect = static_cast<float>(c.size.x) / static_cast<float>(c.size.y);
    if (c.keepsVertical) {
      EXPECT_FLOAT_EQ(camera->FieldOfViewAt(aspect), 45.0f) << c.size.x << "x" << c.size.y;
    } else {
      // Keeping the width means scaling the tangent of half the angle by fitAspect / aspect. For
      // 1080 x 1920 that is 1.778 / 0.5625 = 3.16, which turns 45 degrees into about 105; the
      // square picture needs about 73.
      EXPECT_GT(camera->FieldOfViewAt(aspect), 45.0f) << c.size.x << "x" << c.size.y;
      EXPECT_NEAR(camera->WorldToViewportPoint(edges[0]).x, 0.0f, 1e-3f) << c.size.x << "x" << c.size.y;
      EXPECT_NEAR(camera->WorldToViewportPoint(edges[1]).x, 1.0f, 1e-3f) << c.size.x << "x" << c.size.y;
    }
    // Picking and drawing agree at every shape.
    const glm::vec3 p = camera->ScreenToWorldPoint({100.0f, 200.0f, 9.0f});
    EXPECT_TRUE(Near(camera->WorldToScreenPoint(p), {100.0f, 200.0f, 9.0f}, 2e-3f));
  }

  camera->fitAspect = 0.0f;
  EXPECT_FLOAT_EQ(camera->FieldOfViewAt(1080.0f / 1920.0f), 45.0f) << "no fit: vertical at every shape";
}

// The lookup is the same with and without a CameraSystem; only its cost differs.
class MainCameraTest : public ::testing::TestWithParam<bool> {};

// Runs once with the system and once without. The steps build on each other: each change of tag,
// enabled flag or active node alters which camera the next line expects.
TEST_P(MainCameraTest, PrefersTheTaggedLiveCameraThenTheFirstLiveOne) {
  World world;
  if (GetParam()) world.AddSystem<CameraSystem>();
  EXPECT_EQ(Camera::Main(world), nullptr);

  Camera& first = world.CreateNode("first").AddComponent<Camera>();
  Camera& second = world.CreateNode("second").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world), &first) << "no tag: the first live camera";

  second.GetNode().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(world), &second);

  second.SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), &first) << "a disabled camera is not the main camera";
  // Deactivating the node rules a camera out just as disabling the component does, so now neither
  // is left.
  first.GetNode().SetActive(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
  second.SetEnabled(true);
  EXPECT_EQ(Camera::Main(world), &second);

  std::vector<Camera*> all;
  Camera::GetAllCameras(world, all);
  // The first camera's node is still inactive, so only the second is listed.
  EXPECT_EQ(all, std::vector<Camera*>{&second});
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutSystem, MainCameraTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "WithSystem" : "WithoutSystem"); });

// The system can't have seen this camera being enabled, so it has to pick up what is already in
// the world when it is added, and then follow later changes to it as well.
TEST(CameraSystemScan, FindsCamerasEnabledBeforeTheSystemWasAdded) {
  World world;
  Camera& early = world.CreateNode("early").AddComponent<Camera>();
  world.AddSystem<CameraSystem>();
  EXPECT_EQ(Camera::Main(world), &early);
  early.SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
}

}  // namespace
}  // namespace cs
