// Draws tiny scenes with the real GL renderer and reads the pixels back. The tests always use SDL's
// offscreen video driver (EGL, no display), so they run the same on a desktop and in CI; where it
// gives no GL ES 3.0 context they skip.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <cstdlib>
#include <filesystem>

#include "DriverLeaks.h"
#include "app/desktop/CameraView.h"
#include "app/desktop/DesktopApp.h"
#include "app/desktop/DesktopWindow.h"
#include "app/desktop/OffscreenTarget.h"
#include "app/desktop/SceneRenderer.h"
#include "platform/graphics/DirectionalLight.h"
#include "platform/graphics/GraphicsScene.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/World.h"
#include "support/TempFolder.h"

namespace cs {
namespace {

constexpr glm::ivec2 kSize{96, 64};

struct Pixel {
  int r, g, b;
};

class RenderTest : public ::testing::Test {
 protected:
  // SDL reads the variable when its video part starts, so it has to be set before the first window
  // opens; the 1 replaces a value the caller's environment may hold.
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

  void SetUp() override {
    WindowConfig config;
    config.width = kSize.x;
    config.height = kSize.y;
    config.hidden = true;
    std::string error;
    // Skipping here leaves renderer, target and scene null. TearDown still runs after a skip, so
    // it may only do what works on empty pointers.
    window = DesktopWindow::Open(config, error);
    if (!window) GTEST_SKIP() << "no GL ES 3.0 here: " << error;
    test::KeepLibrariesLoaded();
    renderer = SceneRenderer::Create(error);
    ASSERT_TRUE(renderer) << error;
    target = OffscreenTarget::Create(kSize, 4, error);
    ASSERT_TRUE(target) << error;
    scene = &world.AddSystem<GraphicsScene>(world);
  }
  // Undoes SetUp in reverse: the scene's nodes go first, then the GL objects, and the window last,
  // because deleting GL objects needs a live context.
  void TearDown() override {
    world.Clear();
    target.reset();
    renderer.reset();
    window.reset();
  }

  // Returns the component so that a test can go on to set what the parameters leave out, such as
  // castShadow or the node's layer.
  MeshRenderer& Add(MeshKind kind, glm::vec3 position, glm::vec3 size, glm::vec4 color) {
    Node& n = world.CreateNode("r");
    n.SetPosition(position);
    auto& r = n.AddComponent<MeshRenderer>();
    r.mesh = kind;
    r.size = size;
    r.color = color;
    return r;
  }

  void Render(const CameraView& view) {
    target->Bind();
    renderer->Render(*scene, view, kSize);
    target->ReadRgb(rgb);
  }
  // Reads the picture of the latest Render, three bytes to a pixel and rows packed without
  // padding: At(72, 32) starts at byte (32 * 96 + 72) * 3 = 9432. Coordinates are not checked, so
  // x must stay below 96 and y below 64.
  Pixel At(int x, int y) const {  // from the top left
    const std::size_t i = (static_cast<std::size_t>(y) * kSize.x + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }

  World world;
  // Points into world, which owns it. It has to survive world.Clear(), since a test clears the
  // nodes and then renders again through the same pointer.
  GraphicsScene* scene = nullptr;
  std::unique_ptr<DesktopWindow> window;
  std::unique_ptr<SceneRenderer> renderer;
  std::unique_ptr<OffscreenTarget> target;
  std::vector<std::uint8_t> rgb;
};

CameraView LookingForward(float aspect) {
  // The identity rotation looks along +Z, so objects need a positive z between 0.1 and 50 to show
  // up.
  return CameraView::FromPose({0, 0, 0}, glm::quat(1, 0, 0, 0), 60.0f, aspect, 0.1f, 50.0f);
}

TEST_F(RenderTest, PlusXIsOnTheRightAndFacesAreLitAndCulledTheRightWay) {
  world.CreateNode("sun").AddComponent<DirectionalLight>();  // shines along +Z: onto the faces we see
  Add(MeshKind::Box, {1.5f, 0, 5}, {1.5f, 1.5f, 1.5f}, {1, 0, 0, 1});
  Add(MeshKind::Box, {-1.5f, 0, 5}, {1.5f, 1.5f, 1.5f}, {0, 0, 1, 1});
  CameraView view = LookingForward(1.5f);
  view.clearColor = {0, 0, 0};
  Render(view);

  // Samples (72, 32) and (24, 32), each well inside one box's front face. A mirrored x axis would
  // swap red and blue; culling the wrong side would show the unlit back faces instead.
  const Pixel right = At(kSize.x * 3 / 4, kSize.y / 2), left = At(kSize.x / 4, kSize.y / 2);
  EXPECT_GT(right.r, 150);
  EXPECT_LT(right.b, 40);
  EXPECT_GT(left.b, 150);
  EXPECT_LT(left.r, 40);
  const Pixel corner = At(0, 0);
  EXPECT_LT(corner.r + corner.g + corner.b, 10);

  // From inside a box every face is a back face: nothing but the clear colour.
  world.Clear();
  // The walls are 2 units from the camera, well between the near and far planes, so only culling
  // can remove them. Clear took the sun away as well, but a white box without a sun still reads
  // above 100 in CullingMaskHidesLayers, so a dark pixel here is not just missing light.
  Add(MeshKind::Box, {0, 0, 0}, glm::vec3(4), {1, 1, 1, 1});
  Render(view);
  const Pixel inside = At(kSize.x / 2, kSize.y / 2);
  EXPECT_LT(inside.r + inside.g + inside.b, 10);
}

TEST_F(RenderTest, CullingMaskHidesLayers) {
  MeshRenderer& box = Add(MeshKind::Box, {0, 0, 4}, glm::vec3(2), {1, 1, 1, 1});
  box.GetNode().SetLayer(3);
  CameraView view = LookingForward(1.5f);
  view.clearColor = {0, 0, 0};
  // Bit n of the mask stands for layer n. This one has every bit set except bit 3, and the second
  // render uses the exact opposite.
  view.cullingMask = ~(1u << 3);
  Render(view);
  EXPECT_EQ(At(kSize.x / 2, kSize.y / 2).r, 0);
  view.cullingMask = 1u << 3;
  Render(view);
  EXPECT_GT(At(kSize.x / 2, kSize.y / 2).r, 100);
}

TEST_F(RenderTest, BlobShadowDarkensTheGroundUnderACaster) {
  Node& sun = world.CreateNode("sun");
  // Turning 90 degrees about X swings the light's +Z direction to straight down, so the shadow
  // falls right below the sphere, at the centre of the picture.
  sun.SetEulerAngles({90, 0, 0});
  sun.AddComponent<DirectionalLight>().shadowStrength = 0.6f;
  Add(MeshKind::Plane, {0, 0, 0}, {20, 1, 20}, {0.8f, 0.8f, 0.8f, 1});
  // An invisible caster: only its shadow shows.
  MeshRenderer& ghost = Add(MeshKind::Sphere, {0, 0.5f, 0}, glm::vec3(1), {1, 1, 1, 0});
  ghost.castShadow = true;
  // Looking straight down from 4 m: the picture's up is world +Z.
  const CameraView view =
      CameraView::FromPose({0, 4, 0}, glm::quat(glm::radians(glm::vec3(90, 0, 0))), 60.0f, 1.5f, 0.1f, 50.0f);
  Render(view);
  // The ground reaches 10 units to each side, so the pixel near the border still shows lit ground
  // and serves as the unshadowed reference.
  const Pixel centre = At(kSize.x / 2, kSize.y / 2), edge = At(2, kSize.y / 2);
  EXPECT_GT(edge.r, 120);
  EXPECT_LT(centre.r, edge.r * 0.6);
  // A shadow darkens, it does not tint.
  EXPECT_NEAR(static_cast<double>(centre.r) / edge.r, static_cast<double>(centre.b) / edge.b, 0.05);
}

TEST_F(RenderTest, WritesAPngThatReadsBack) {
  Add(MeshKind::Sphere, {0, 0, 3}, glm::vec3(1), {0.2f, 0.9f, 0.3f, 1});
  Render(LookingForward(1.5f));
  const test::TempFolder folder("cornershop-render");
  const auto path = folder / "render.png";
  std::string error;
  ASSERT_TRUE(WritePng(path.string(), kSize, rgb, error)) << error;
  int w = 0, h = 0, channels = 0;
  // The last argument asks for three channels whatever the file holds, which gives the same layout
  // as rgb for the byte comparison.
  unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &channels, 3);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, kSize.x);
  EXPECT_EQ(h, kSize.y);
  EXPECT_TRUE(std::equal(rgb.begin(), rgb.end(), data));
  stbi_image_free(data);
  std::filesystem::remove(path);

  EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", kSize, rgb, error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

// Notes the world's time on every update through a pointer to the test's own variable, so the last
// value can still be read after RunDesktop has returned. The pointer must be set before the first
// update.
struct TimeProbe final : Component {
  double* seen = nullptr;
  void Update() override { *seen = GetWorld().Time(); }
};

TEST(DesktopScreenshot, CommandLineRunWritesThePictureAtTheAskedSize) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  {
    // The probe window only finds out whether a context can be had. The block closes it before
    // RunDesktop opens a window of its own.
    std::string error;
    WindowConfig probe;
    probe.hidden = true;
    const auto window = DesktopWindow::Open(probe, error);
    if (!window) GTEST_SKIP() << "no GL ES 3.0 here: " << error;
    test::KeepLibrariesLoaded();
  }
  const test::TempFolder folder("cornershop-screenshot");
  const auto path = folder / "screenshot.png";
  CommandLineOptions o;
  o.screenshot = path.string();
  o.screenshotAt = 0.5;
  o.width = 160;
  o.height = 90;
  double played = -1;
  const int status = RunDesktop(o, [&](World& w) { w.CreateNode("clock").AddComponent<TimeProbe>().seen = &played; });
  EXPECT_EQ(status, 0);
  // Updates come in frame steps, so the last one may miss 0.5 s by up to a frame: anything from
  // about 0.483 to 0.517 passes.
  EXPECT_NEAR(played, 0.5, 1.0 / 60 + 1e-6);  // the last frame before the picture
  int w = 0, h = 0, channels = 0;
  ASSERT_TRUE(stbi_info(path.string().c_str(), &w, &h, &channels)) << path;
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 90);
  std::filesystem::remove(path);

  o.screenshot = "/nonexistent-folder/shot.png";
  // A picture that cannot be written must show up in the exit status. The empty function adds
  // nothing to the world, as the scene does not matter here.
  EXPECT_EQ(RunDesktop(o, {}), 1);
}

}  // namespace
}  // namespace cs
