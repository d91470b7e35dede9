// The colour check as the pipeline runs it, recorded: when the pass takes a command list, what it
// records, and its two error messages.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/context/ProcessContext.h"
#include "platform/input/Input.h"
#include "platform/log/LogCapture.h"
#include "platform/render/CameraRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/RecordingRenderContext.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/Shader.h"
#include "platform/render/Volume.h"
#include "platform/scene/World.h"
#include "presentation/ColorCheckTools.h"
#include "presentation/ColorCheckToolsPass.h"
#include "presentation/ColorCheckToolsRenderFeature.h"

namespace cs {
namespace {

using Type = RenderCommand::Type;

// Holds a world with one camera and a pipeline that renders into a recording context, so tests
// read back commands instead of pixels. A test adds the feature, sets a mode through a volume,
// then calls Render. The pipeline and camera pointers refer to objects owned by the world.
class ColorCheckToolsTest : public ::testing::Test {
 protected:
  // The context is reset before anything is set up, so a shader registered by an earlier test is
  // not found by one that needs it missing.
  ColorCheckToolsTest() {
    ProcessContext::Reset();
    world.AddSystem<Input>().SetScreenSize({800, 600});
    pipeline = &world.AddSystem<RenderPipeline>();
    camera = &world.CreateNode("cam").AddComponent<Camera>();
  }
  ~ColorCheckToolsTest() override { ProcessContext::Reset(); }

  // The shader has to be registered before the feature is added: the pass already has, or lacks,
  // its material when this returns.
  ColorCheckToolsRenderFeature& AddFeature(bool withShader = true) {
    if (withShader) Shader::Register(std::string(ColorCheckToolsPass::kShaderName));
    return pipeline->AddFeature<ColorCheckToolsRenderFeature>();
  }
  /// A global volume whose profile overrides the mode.
  ColorCheckTools& SetMode(int mode) {
    // The volume shares ownership of the profile, which keeps the returned settings reference
    // usable after the local pointer is gone.
    auto profile = std::make_shared<VolumeProfile>();
    ColorCheckTools& tools = profile->Add<ColorCheckTools>();
    tools.colorType.Override(mode);
    world.CreateNode("volume").AddComponent<Volume>().profile = profile;
    return tools;
  }
  // Returns the colour check's command list from this render alone, or null when the pass recorded
  // none. Clearing first keeps an earlier frame's list from being found, so read a result before
  // calling Render again.
  const RecordingRenderContext::Executed* Render() {
    context.Clear();
    pipeline->Render(world, context);
    return context.Find(ColorCheckToolsPass::kRenderTag);
  }

  World world;
  RenderPipeline* pipeline = nullptr;
  Camera* camera = nullptr;
  RecordingRenderContext context;
};

TEST_F(ColorCheckToolsTest, SettingIsClampedAndActiveAboveZero) {
  ColorCheckTools tools;
  // A new setting holds 0 and does not override, so a profile that merely contains it leaves the
  // check off.
  EXPECT_EQ(tools.ColorType().Value(), 0);
  EXPECT_FALSE(tools.ColorType().overrideState);
  EXPECT_FALSE(tools.IsActive());
  EXPECT_FALSE(tools.IsTileCompatible());
  tools.colorType.Override(static_cast<int>(ColorCheckTools::Type::B));
  EXPECT_TRUE(tools.IsActive());
  // Out-of-range values are pulled to the nearest end: 5 reads back as Mono, and -3 below as 0.
  tools.colorType.Override(5);
  EXPECT_EQ(tools.ColorType().Value(), static_cast<int>(ColorCheckTools::Type::Mono));
  tools.colorType.Override(-3);
  EXPECT_EQ(tools.ColorType().Value(), 0);
}

TEST_F(ColorCheckToolsTest, ActiveModeRecolorsTheCameraTargetJustBeforePostProcessing) {
  ColorCheckToolsRenderFeature& feature = AddFeature();
  ASSERT_NE(feature.Pass(), nullptr);
  EXPECT_EQ(static_cast<int>(feature.Pass()->renderPassEvent), 550);
  // At half scale the 800 x 600 screen renders at 400 x 300, so the temporary target's size shows
  // whether the pass follows the scaled camera target or the screen.
  pipeline->renderScale = 0.5f;
  SetMode(2);

  const auto* list = Render();
  ASSERT_NE(list, nullptr);
  const auto names = context.Names();
  // Gives a name's index in execution order. The +1 checks below demand direct neighbours, so a
  // pass slipping in between would fail them.
  const auto at = [&](std::string_view n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_EQ(at(ColorCheckToolsPass::kRenderTag), at(CameraRenderer::kDrawTransparentObjects) + 1);
  EXPECT_EQ(at(CameraRenderer::kPostProcessing), at(ColorCheckToolsPass::kRenderTag) + 1);

  const RenderTargetId cameraColor = RenderTargetId::CameraColor();
  const RenderTargetId temp = RenderTargetId::Named(Shader::PropertyToID("_TempTargetColorCheckTools"));
  // The four commands are indexed below, so a different count must stop the test here.
  ASSERT_EQ(list->commands.size(), 4u);
  const RenderCommand& global = list->commands[0];
  EXPECT_EQ(global.type, Type::SetGlobalTexture);
  EXPECT_EQ(global.nameId, Shader::PropertyToID("_MainTex"));
  EXPECT_EQ(global.source, cameraColor);
  const RenderCommand& get = list->commands[1];
  EXPECT_EQ(get.type, Type::GetTemporaryRT);
  EXPECT_EQ(RenderTargetId::Named(get.nameId), temp);
  EXPECT_EQ(get.descriptor, (RenderTextureDescriptor{400, 300, 0, FilterMode::Point, RenderTextureFormat::Default}));
  // The image goes out to a temporary target and back, since a shader cannot reliably sample the
  // target it is drawing to. This first blit has no material and is a plain copy.
  const RenderCommand& copy = list->commands[2];
  EXPECT_EQ(copy.type, Type::Blit);
  EXPECT_EQ(copy.source, cameraColor);
  EXPECT_EQ(copy.target, temp);
  EXPECT_EQ(copy.material, nullptr);
  const RenderCommand& back = list->commands[3];
  EXPECT_EQ(back.type, Type::Blit);
  EXPECT_EQ(back.source, temp);
  EXPECT_EQ(back.target, cameraColor);
  // The recolouring happens on the way back, with the pass's own material, and the volume's mode
  // reaches the shader as the integer "type".
  EXPECT_EQ(back.material, feature.Pass()->colorBlindMaterial.get());
  EXPECT_EQ(back.pass, 0);
  EXPECT_EQ(back.material->GetInt("type"), 2);
  EXPECT_EQ(back.material->GetShader().Name(), "Hidden/ColorCheckTools");
}

TEST_F(ColorCheckToolsTest, ModeAboveFourRendersAsMono) {
  ColorCheckToolsRenderFeature& feature = AddFeature();
  SetMode(5);
  ASSERT_NE(Render(), nullptr);
  // The clamp also holds on the way through volume and pass: mode 5 arrives at the material as 4.
  EXPECT_EQ(feature.Pass()->colorBlindMaterial->GetInt("type"), 4);
}

// Mode 0 and no volume are separate cases: the first has an override that turns the check off, the
// second has no override at all. The third has a valid mode, so only the camera's setting can stop
// the pass.
TEST_F(ColorCheckToolsTest, NothingIsRecordedWhenTheCheckHasNothingToDo) {
  struct Case {
    const char* what;
    int mode;  ///< -1: no volume at all
    bool postProcessing;
  };
  const Case cases[] = {
      {"mode 0", 0, true},
      {"no colour-check volume", -1, true},
      {"mode 4 on a camera without post-processing", 4, false},
  };
  for (const Case& c : cases) {
    // Each case gets its own world instead of the fixture's, so a volume from one case cannot
    // affect the next.
    World w;
    w.AddSystem<Input>();
    auto& p = w.AddSystem<RenderPipeline>();
    w.CreateNode("cam").AddComponent<Camera>().renderPostProcessing = c.postProcessing;
    Shader::Register(std::string(ColorCheckToolsPass::kShaderName));
    p.AddFeature<ColorCheckToolsRenderFeature>();
    if (c.mode >= 0) {
      auto profile = std::make_shared<VolumeProfile>();
      profile->Add<ColorCheckTools>().colorType.Override(c.mode);
      w.CreateNode("volume").AddComponent<Volume>().profile = profile;
    }
    RecordingRenderContext recorded;
    p.Render(w, recorded);
    EXPECT_EQ(recorded.Find(ColorCheckToolsPass::kRenderTag), nullptr) << c.what;
    // Shows that the camera did render, so the missing colour check list is not just the result of
    // an empty frame.
    EXPECT_NE(recorded.Find(CameraRenderer::kDrawTransparentObjects), nullptr) << c.what;
  }
}

TEST_F(ColorCheckToolsTest, MissingShaderIsReportedOnceAndEveryExecutionSaysSo) {
  // Capturing starts before the feature is added, so messages logged while the pass is being set
  // up are counted too.
  LogCapture log;
  ColorCheckToolsRenderFeature& feature = AddFeature(/*withShader=*/false);
  EXPECT_EQ(feature.Pass()->colorBlindMaterial, nullptr);
  SetMode(4);
  EXPECT_EQ(Render(), nullptr);
  EXPECT_EQ(Render(), nullptr);

  std::size_t notFound = 0, notCreated = 0;
  for (const LogMessage& m : log.Messages()) {
    // Only error-level messages count, so the same text at another level would not satisfy the
    // checks.
    if (m.level != spdlog::level::err) continue;
    notFound += m.text == "Shader not found." ? 1 : 0;
    notCreated += m.text == "Material not created." ? 1 : 0;
  }
  // The missing shader is logged once over the setup and both renders, while the missing material
  // is logged by each of the two Render calls.
  EXPECT_EQ(notFound, 1u);
  EXPECT_EQ(notCreated, 2u);
}

}  // namespace
}  // namespace cs
