// The scene and app set-up components: frame pacing, the fading scene change, the reload and
// action keys, and the camera mask that holds while a component is enabled.
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/context/ProcessContext.h"
#include "platform/graphics/DisplaySettings.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "presentation/CameraMasking.h"
#include "presentation/FPSSetting.h"
#include "presentation/KeyToAction.h"
#include "presentation/Reloader.h"
#include "presentation/SceneLoader.h"

namespace cs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SceneSetupTest : public ::testing::Test {
 protected:
  // Registering the scene builds nothing; shopBuilds rises only when a load runs the lambda, which
  // is how the tests count loads.
  SceneSetupTest() {
    ProcessContext::Reset();
    input = &world.AddSystem<Input>();
    world.AddSystem<CameraSystem>();
    world.RegisterScene("Shop", [this](World& w) {
      ++shopBuilds;
      w.CreateNode("shop floor");
    });
  }
  ~SceneSetupTest() override { ProcessContext::Reset(); }

  // Down and up go into separate frames so that the press is seen as one, and the key is released
  // again before the next call.
  void PressKey(Key key) {
    input->QueueKeyDown(key);
    world.Step(kFrame);
    input->QueueKeyUp(key);
    world.Step(kFrame);
  }

  World world;
  Input* input = nullptr;
  int shopBuilds = 0;
};

// The fields are set between AddComponent and Spawn, so the values applied are these and not the
// component's defaults.
TEST_F(SceneSetupTest, FpsSettingAppliesVSyncAndFrameRateAtCreation) {
  Node& n = world.NewNode("fps");
  auto& fps = n.AddComponent<FPSSetting>();
  fps.targetVSync = 0;
  fps.targetFPS = 30;
  world.Spawn(n);
  EXPECT_EQ(DisplaySettings::VSyncCount(), 0);
  EXPECT_EQ(DisplaySettings::TargetFrameRate(), 30);
}

class SceneLoaderTest : public SceneSetupTest {
 protected:
  // Builds Title scene > Loader > Fade with the image fully transparent. The loader starts deep
  // inside the scene it will replace, and the one step lets its start-up run before the tests look
  // at it.
  SceneLoaderTest() {
    Node& scene = world.NewNode("Title scene");
    Node& fade = world.NewNode("Fade", &world.NewNode("Loader", &scene));
    image = &fade.AddComponent<Image>();
    image->color = {0, 0, 0, 0};
    loader = &fade.Parent()->AddComponent<SceneLoader>();
    loader->scene = "Shop";
    loader->fadeImage = image;
    world.Spawn(scene);
    world.Step(kFrame);
    loaderNode = &loader->GetNode();
  }

  Image* image = nullptr;
  SceneLoader* loader = nullptr;
  // Tests false once the node is destroyed, whereas the raw image and loader pointers would
  // dangle; check this before using them after a load.
  Weak<Node> loaderNode;
};

TEST_F(SceneLoaderTest, HidesItselfAndSurvivesTheSceneItChanges) {
  ASSERT_TRUE(loaderNode);
  EXPECT_FALSE(loaderNode->ActiveSelf());
  EXPECT_TRUE(loaderNode->SurvivesSceneLoad());
  EXPECT_EQ(loaderNode->Parent(), nullptr) << "only scene roots survive a load";
}

TEST_F(SceneLoaderTest, FadeCoversTheLoadThenClearsAndTheLoaderGoes) {
  loader->Load();
  EXPECT_TRUE(loaderNode->ActiveSelf());
  EXPECT_FALSE(loader->Enabled());
  world.Advance(0.5f, kFrame);
  EXPECT_NEAR(image->color.a, 0.75f, 0.05f) << "out-quad half way";
  EXPECT_EQ(shopBuilds, 0);

  world.Advance(0.52f, kFrame);
  EXPECT_EQ(shopBuilds, 1);
  EXPECT_EQ(world.FindNode("Title scene"), nullptr);
  ASSERT_TRUE(loaderNode) << "the loader outlives the load";
  EXPECT_GE(image->color.a, 0.95f) << "still covering right after the load";

  world.Advance(0.5f, kFrame);
  EXPECT_GT(image->color.a, 0.05f);
  EXPECT_LT(image->color.a, 0.6f);
  world.Advance(0.55f, kFrame);
  EXPECT_FALSE(loaderNode) << "destroyed once the fade is out";
  EXPECT_NE(world.FindNode("shop floor"), nullptr);
  EXPECT_EQ(shopBuilds, 1);
}

TEST_F(SceneLoaderTest, LoadingTwiceStartsOneFade) {
  loader->Load();
  world.Advance(0.5f, kFrame);
  loader->Load();  // half way: must neither restart nor speed up the fade
  // The total is now 0.95 s, just short of the load, which a doubled fade would already have
  // reached. The next 0.1 s makes 1.05 s, which a fade restarted at 0.5 s would not reach in time.
  world.Advance(0.45f, kFrame);
  EXPECT_EQ(shopBuilds, 0);
  world.Advance(0.1f, kFrame);
  EXPECT_EQ(shopBuilds, 1);
  world.Advance(1.2f, kFrame);
  EXPECT_FALSE(loaderNode);
  EXPECT_EQ(shopBuilds, 1);
}

TEST_F(SceneSetupTest, ReloaderReloadsTheActiveSceneOnQ) {
  world.LoadScene("Shop");
  Node& dev = world.NewNode("dev");
  // The node with the key handler has to outlive the first reload, as it lies outside the scene
  // that gets rebuilt.
  dev.SetSurvivesSceneLoad(true);
  dev.AddComponent<Reloader>();
  world.Spawn(dev);
  ASSERT_EQ(shopBuilds, 1);
  // A key that is not bound, to show that the reload answers to Q and not to any press.
  PressKey(Key::W);
  EXPECT_EQ(shopBuilds, 1);
  PressKey(Key::Q);
  EXPECT_EQ(shopBuilds, 2);
  EXPECT_EQ(world.SceneName(), "Shop");
}

TEST_F(SceneSetupTest, KeyToActionRunsTheEventsInOrderOncePerPress) {
  Node& n = world.NewNode("escape");
  auto& action = n.AddComponent<KeyToAction>();
  action.key = Key::Escape;
  std::string calls;
  action.events += [&] { calls += "a"; };
  action.events += [&] { calls += "b"; };
  world.Spawn(n);

  input->QueueKeyDown(Key::Escape);
  world.StepFrames(3);  // held for three frames
  EXPECT_EQ(calls, "ab");
  input->QueueKeyUp(Key::Escape);
  world.Step(kFrame);
  PressKey(Key::Space);
  EXPECT_EQ(calls, "ab");
  PressKey(Key::Escape);
  EXPECT_EQ(calls, "abab");
}

TEST_F(SceneSetupTest, CameraMaskingRestoresTheMaskOfTheMomentItWasEnabled) {
  Node& eye = world.CreateNode("Main Camera");
  // The masking component is given no reference to this camera; the tag marks it as the main one
  // before the masking spawns.
  eye.SetTag(std::string(Camera::kMainCameraTag));
  Camera& camera = eye.AddComponent<Camera>();
  camera.cullingMask = 0b0001;

  Node& n = world.NewNode("masking");
  auto& masking = n.AddComponent<CameraMasking>();
  masking.mask = 0b0100;
  world.Spawn(n);
  EXPECT_EQ(camera.cullingMask, 0b0100);
  masking.SetEnabled(false);
  EXPECT_EQ(camera.cullingMask, 0b0001);

  // Enabling must save the mask afresh each time: a component that kept its first saved value
  // would restore 0b0001 here and not 0b0011.
  camera.cullingMask = 0b0011;  // changed after creation
  masking.SetEnabled(true);
  EXPECT_EQ(camera.cullingMask, 0b0100);
  masking.SetEnabled(false);
  EXPECT_EQ(camera.cullingMask, 0b0011);
}

}  // namespace
}  // namespace cs
