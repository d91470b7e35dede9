// Whole frames through the render pipeline and the GL render context, read back: the UI drawn
// over and into the scene, and the colour check recolouring the scene before the overlay. Like
// RenderTest, always on SDL's offscreen video driver; skipped where it gives no GL ES 3.0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "DriverLeaks.h"
#include "app/desktop/DesktopWindow.h"
#include "app/desktop/GlRenderContext.h"
#include "app/desktop/OffscreenTarget.h"
#include "app/desktop/SceneRenderer.h"
#include "app/desktop/UIRenderer.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/context/ProcessContext.h"
#include "platform/graphics/GraphicsScene.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/Input.h"
#include "platform/render/CameraRenderer.h"
#include "platform/render/CommandList.h"
#include "platform/render/CommandListPool.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderPass.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/RendererFeature.h"
#include "platform/render/Shader.h"
#include "platform/render/Volume.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "presentation/ColorCheckTools.h"
#include "presentation/ColorCheckToolsRenderFeature.h"

namespace cs {
namespace {

constexpr glm::ivec2 kSize{96, 64};
const glm::vec4 kSky{0.8f, 0.3f, 0.1f, 1.0f};

struct Pixel {
  int r, g, b;
};

class FrameRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ProcessContext::Reset();
    WindowConfig config;
    config.width = kSize.x;
    config.height = kSize.y;
    config.hidden = true;
    std::string error;
    window = DesktopWindow::Open(config, error);
    if (!window) GTEST_SKIP() << "no GL ES 3.0 here: " << error;
    test::KeepLibrariesLoaded();
    renderer = SceneRenderer::Create(error);
    ASSERT_TRUE(renderer) << error;
    ui = UIRenderer::Create(error);
    ASSERT_TRUE(ui) << error;
    context = GlRenderContext::Create(*renderer, *ui, error);
    ASSERT_TRUE(context) << error;
    output = OffscreenTarget::Create(kSize, 0, error);
    ASSERT_TRUE(output) << error;

    world = std::make_unique<World>();
    world->AddSystem<GraphicsScene>(*world);
    world->AddSystem<Input>().SetScreenSize(kSize);
    world->AddSystem<CameraSystem>();
    world->AddSystem<UISystem>();
    pipeline = &world->AddSystem<RenderPipeline>();
    Node& eye = world->CreateNode("Main Camera");
    eye.SetTag(std::string(Camera::kMainCameraTag));
    camera = &eye.AddComponent<Camera>();
    camera->backgroundColor = kSky;
  }
  void TearDown() override {
    world.reset();
    output.reset();
    context.reset();
    ui.reset();
    renderer.reset();
    window.reset();
    ProcessContext::Reset();
  }

  void Render() {
    world->StepFrames(1);
    context->BeginFrame(*world, output->Framebuffer(), kSize);
    pipeline->Render(*world, *context);
    output->ReadRgb(rgb);
  }
  /// x from the left, y from the bottom (the UI's orientation).
  Pixel At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(kSize.y - 1 - y) * kSize.x + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }

  Canvas& Overlay() {
    Node& n = world->CreateNode("HUD");
    auto& canvas = n.AddComponent<Canvas>();
    canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    return canvas;
  }
  /// An element of `size` pixels with its bottom-left corner at `corner`.
  template <class T>
  T& Element(Node& parent, glm::vec2 corner, glm::vec2 size) {
    Node& n = world->NewNode("element", &parent);
    auto& rt = n.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = corner;
    rt.sizeDelta = size;
    T& t = n.AddComponent<T>();
    world->Spawn(n, &parent);
    return t;
  }

  std::unique_ptr<DesktopWindow> window;
  std::unique_ptr<SceneRenderer> renderer;
  std::unique_ptr<UIRenderer> ui;
  std::unique_ptr<GlRenderContext> context;
  std::unique_ptr<OffscreenTarget> output;
  std::unique_ptr<World> world;
  RenderPipeline* pipeline = nullptr;
  Camera* camera = nullptr;
  std::vector<std::uint8_t> rgb;
};

void ExpectNear(Pixel p, glm::ivec3 want, int tolerance, const char* what) {
  EXPECT_NEAR(p.r, want.r, tolerance) << what;
  EXPECT_NEAR(p.g, want.g, tolerance) << what;
  EXPECT_NEAR(p.b, want.b, tolerance) << what;
}

const glm::ivec3 kSkyBytes{204, 77, 26};

TEST_F(FrameRenderTest, OverlayImagesDrawInTheirRectsLaterSiblingsOnTop) {
  Node& hud = Overlay().GetNode();
  Element<Image>(hud, {10, 10}, {30, 20}).color = {0, 1, 0, 1};  // x 10..40, y 10..30
  Element<Image>(hud, {30, 20}, {20, 20}).color = {0, 0, 1, 1};  // over its top-right corner
  Image& pie = Element<Image>(hud, {60, 20}, {30, 30});          // x 60..90, y 20..50
  pie.color = {1, 1, 1, 1};
  pie.fillMethod = Image::FillMethod::Radial360;
  pie.fillOrigin = 2;  // from the top, clockwise: half a turn is the right half
  pie.SetFillAmount(0.5f);
  Render();

  ExpectNear(At(25, 20), {0, 255, 0}, 2, "centre of the first image");
  ExpectNear(At(35, 25), {0, 0, 255}, 2, "the later sibling covers the earlier");
  ExpectNear(At(5, 5), kSkyBytes, 2, "outside every image: the scene");
  ExpectNear(At(82, 35), {255, 255, 255}, 2, "the filled half of the pie");
  ExpectNear(At(68, 35), kSkyBytes, 2, "the unfilled half");
}

TEST_F(FrameRenderTest, TextDrawsItsGlyphsInItsColourInsideItsRect) {
  Node& hud = Overlay().GetNode();
  Text& text = Element<Text>(hud, {0, 0}, {48, 64});
  text.text.push_back('I');  // (assigning a one-letter literal trips a false -Wrestrict in GCC 12)
  text.fontSize = 60;
  text.color = {1, 1, 1, 1};
  text.alignment = Text::Alignment::MiddleCenter;
  Render();
  ExpectNear(At(24, 32), {255, 255, 255}, 8, "the stem of the I, centred");
  ExpectNear(At(8, 32), kSkyBytes, 2, "beside it");
  ExpectNear(At(72, 32), kSkyBytes, 2, "outside the rect");
}

TEST_F(FrameRenderTest, MissingFontIsAnErrorNamingItsPath) {
  std::string error;
  EXPECT_EQ(UIRenderer::Create(error, "/nonexistent/DejaVuSans.ttf"), nullptr);
  EXPECT_NE(error.find("/nonexistent/DejaVuSans.ttf"), std::string::npos) << error;
}

TEST_F(FrameRenderTest, WorldSpaceLabelIsHiddenBehindWhatStandsBeforeIt) {
  // A label 5 m ahead and a wall 3 m ahead covering the left half of the view.
  Node& label = world->NewNode("label");
  label.SetPosition({0, 0, 5});
  auto& canvas = label.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  canvas.metresPerUnit = 0.1f;
  label.AddComponent<RectTransform>().sizeDelta = {100, 100};  // 10 m: fills the view
  label.AddComponent<Image>().color = {0, 0, 1, 1};
  world->Spawn(label);
  Node& wall = world->CreateNode("wall");
  wall.SetPosition({-5, 0, 3});
  auto& mesh = wall.AddComponent<MeshRenderer>();
  mesh.size = {10, 10, 0.1f};
  mesh.color = {1, 1, 1, 1};
  camera->fieldOfView = 60.0f;
  Render();
  ExpectNear(At(80, 32), {0, 0, 255}, 2, "the label where nothing hides it");
  const Pixel hidden = At(16, 32);
  EXPECT_GT(hidden.r, 100) << "the wall is in front of the label";
  EXPECT_EQ(hidden.b, hidden.r) << "an untinted wall";
}

int SrgbByte(float linear) {
  const float c = linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
  return static_cast<int>(std::lround(c * 255.0f));
}
float Linear(float srgb) { return srgb <= 0.04045f ? srgb / 12.92f : std::pow((srgb + 0.055f) / 1.055f, 2.4f); }

class ColorCheckRenderTest : public FrameRenderTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    FrameRenderTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NE(Shader::Find("Hidden/ColorCheckTools"), nullptr) << "the context registers the shader asset";
    pipeline->AddFeature<ColorCheckToolsRenderFeature>();
    auto profile = std::make_shared<VolumeProfile>();
    tools = &profile->Add<ColorCheckTools>();
    world->CreateNode("volume").AddComponent<Volume>().profile = profile;
    context->SetCameraSamples(GetParam());
  }
  ColorCheckTools* tools = nullptr;
};

TEST_P(ColorCheckRenderTest, MonoTurnsTheSceneGreyButNotTheOverlay) {
  Node& hud = Overlay().GetNode();
  Element<Image>(hud, {0, 0}, {10, 10}).color = {1, 0, 0, 1};
  tools->colorType.Override(static_cast<int>(ColorCheckTools::Type::Mono));
  const float y = 0.2126f * Linear(kSky.r) + 0.7152f * Linear(kSky.g) + 0.0722f * Linear(kSky.b);
  const int grey = SrgbByte(y);
  // Drawn into the output, the camera keeps drawing there and the pass rewrites the picture in
  // place where the driver lets it read the pixel it writes. Elsewhere the first frame finds out
  // that the pass reads the camera colour; from the second on the camera draws offscreen and the
  // pass is the present itself.
  const bool inPlace = GetParam() == 0 && context->FramebufferFetch();
  for (int frame = 0; frame < 3; ++frame) {
    Render();
    EXPECT_EQ(context->CameraWasOffscreen(), !inPlace && (GetParam() > 0 || frame > 0)) << "frame " << frame;
    EXPECT_EQ(context->FoldedPasses(), GetParam() == 0 && (inPlace || frame > 0) ? 1 : 0) << "frame " << frame;
    ExpectNear(At(60, 40), {grey, grey, grey}, 3, "the sky in grey");
    ExpectNear(At(5, 5), {255, 0, 0}, 2, "the overlay comes after the check");
  }

  tools->colorType.Override(static_cast<int>(ColorCheckTools::Type::Default));
  Render();
  ExpectNear(At(60, 40), kSkyBytes, 2, "mode 0 leaves the picture alone");
  Render();
  EXPECT_EQ(context->CameraWasOffscreen(), GetParam() > 0) << "back into the output once no pass reads it";
  ExpectNear(At(60, 40), kSkyBytes, 2, "mode 0 leaves the picture alone");

  tools->colorType.Override(static_cast<int>(ColorCheckTools::Type::A));
  Render();
  const Pixel protan = At(60, 40);
  EXPECT_LT(std::abs(protan.r - protan.g), 60) << "without red cones orange reads close to olive";
}

// A later pass sees and keeps what the colour check made, though the check's draw is held back
// to become the present: clearing the camera after it leaves the clear colour; copying the picture
// out, clearing and copying it back leaves the checked picture.
class AfterTheCheckPass final : public RenderPass {
 public:
  AfterTheCheckPass() : RenderPass(RenderPassEvent::AfterRenderingPostProcessing) {}
  bool copyBack = false;
  void Execute(RenderContext& context, const CameraData& data) override {
    CommandList& cmd = CommandListPool::Get("after the check");
    const int id = Shader::PropertyToID("_AfterTheCheck");
    cmd.GetTemporaryRT(id, data.scaledPixelSize.x, data.scaledPixelSize.y, 0, FilterMode::Point,
                       RenderTextureFormat::Default);
    cmd.Blit(RenderTargetId::CameraColor(), RenderTargetId::Named(id));
    cmd.ClearRenderTarget(RenderTargetId::CameraColor(), false, true, {0, 0, 1, 1});
    if (copyBack) cmd.Blit(RenderTargetId::Named(id), RenderTargetId::CameraColor());
    context.ExecuteCommandList(cmd);
    CommandListPool::Release(cmd);
  }
};
class AfterTheCheckFeature final : public RendererFeature {
 public:
  void Create() override {}
  void AddRenderPasses(CameraRenderer& renderer, const CameraData&) override { renderer.EnqueuePass(pass); }
  AfterTheCheckPass pass;
};

TEST_P(ColorCheckRenderTest, ALaterPassSeesAndKeepsTheCheckedPicture) {
  auto& after = pipeline->AddFeature<AfterTheCheckFeature>();
  tools->colorType.Override(static_cast<int>(ColorCheckTools::Type::Mono));
  const float y = 0.2126f * Linear(kSky.r) + 0.7152f * Linear(kSky.g) + 0.0722f * Linear(kSky.b);
  const int grey = SrgbByte(y);
  for (int frame = 0; frame < 2; ++frame) {
    after.pass.copyBack = false;
    Render();
    ExpectNear(At(60, 40), {0, 0, 255}, 2, "cleared after the check");
    after.pass.copyBack = true;
    Render();
    ExpectNear(At(60, 40), {grey, grey, grey}, 3, "grey, copied out and back");
  }
}

INSTANTIATE_TEST_SUITE_P(CameraTarget, ColorCheckRenderTest, ::testing::Values(0, 4),
                         [](const auto& info) { return info.param == 0 ? "IntoTheOutput" : "Offscreen4x"; });

}  // namespace
}  // namespace cs
