// Render passes around the renderer's stages, features, cameras, shaders, materials and command lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/context/ProcessContext.h"
#include "platform/input/Input.h"
#include "platform/render/CameraRenderer.h"
#include "platform/render/CommandListPool.h"
#include "platform/render/Material.h"
#include "platform/render/RecordingRenderContext.h"
#include "platform/render/RenderPass.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/RendererFeature.h"
#include "platform/render/Shader.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

using Names = std::vector<std::string>;

// Executes one list named after itself, so the context's record shows when it ran.
class NamedPass : public RenderPass {
 public:
  NamedPass(std::string name, RenderPassEvent event) : RenderPass(event), _name(std::move(name)) {}
  void Execute(RenderContext& context, const CameraData&) override {
    // The pool's list takes this pass's name, which is what the context records. It is released
    // only after execution, and a missing Release would show up in the InUse check.
    CommandList& list = CommandListPool::Get(_name);
    context.ExecuteCommandList(list);
    CommandListPool::Release(list);
  }

 private:
  std::string _name;
};

// Enqueues the passes it is given, in that order.
class ListFeature : public RendererFeature {
 public:
  // The feature owns the passes and enqueues them by reference, so they have to stay alive until
  // the renderer has executed them.
  std::vector<std::unique_ptr<RenderPass>> passes;
  int creates = 0;
  int calls = 0;
  void Create() override { ++creates; }
  void AddRenderPasses(CameraRenderer& renderer, const CameraData&) override {
    // Counts one call per camera and render while the feature is active.
    ++calls;
    for (auto& p : passes) renderer.EnqueuePass(*p);
  }
  void Add(const char* name, RenderPassEvent event) { passes.push_back(std::make_unique<NamedPass>(name, event)); }
};

class RenderPipelineTest : public ::testing::Test {
 protected:
  RenderPipelineTest() {
    ProcessContext::Reset();
    // The camera's pixel size comes from this screen size: 800 x 600, or 400 x 300 at a render
    // scale of 0.5.
    world.AddSystem<Input>().SetScreenSize({800, 600});
    pipeline = &world.AddSystem<RenderPipeline>();
    camera = &world.CreateNode("cam").AddComponent<Camera>();
  }
  ~RenderPipelineTest() override { ProcessContext::Reset(); }

  World world;
  RenderPipeline* pipeline = nullptr;
  Camera* camera = nullptr;
  RecordingRenderContext context;
};

// Passes are added out of order on purpose: the renderer has to sort them by event and slot them
// between its own stages. The two sharing BeforeRenderingPostProcessing must keep the order in
// which they were enqueued.
TEST_F(RenderPipelineTest, PassesRunInEventOrderAroundTheRenderersStages) {
  auto& feature = pipeline->AddFeature<ListFeature>();
  EXPECT_EQ(feature.creates, 1) << "Create runs when the feature is added";
  feature.Add("end", RenderPassEvent::AfterRendering);
  feature.Add("afterPost", RenderPassEvent::AfterRenderingPostProcessing);
  feature.Add("beforePost", RenderPassEvent::BeforeRenderingPostProcessing);
  feature.Add("beforeOpaques", RenderPassEvent::BeforeRenderingOpaques);
  feature.Add("afterOpaques", RenderPassEvent::AfterRenderingOpaques);
  feature.Add("beforePost2", RenderPassEvent::BeforeRenderingPostProcessing);
  feature.Add("start", RenderPassEvent::BeforeRendering);
  static_assert(static_cast<int>(RenderPassEvent::BeforeRenderingPostProcessing) == 550);

  pipeline->Render(world, context);
  EXPECT_EQ(context.Names(),
            (Names{"Clear", "start", "beforeOpaques", "DrawOpaqueObjects", "afterOpaques", "DrawSkybox",
                   "DrawTransparentObjects", "beforePost", "beforePost2", "PostProcessing", "afterPost", "end",
                   "DrawScreenOverlayUI"}));
  EXPECT_EQ(context.Submits(), 1);
  EXPECT_EQ(CommandListPool::InUse(), 0u) << "every list went back to the pool";

  camera->renderPostProcessing = false;
  // Forgets the first render's record; otherwise Find would still return the PostProcessing entry
  // from it.
  context.Clear();
  pipeline->Render(world, context);
  EXPECT_EQ(context.Find("PostProcessing"), nullptr);
  EXPECT_NE(context.Find("beforePost"), nullptr) << "passes still run; each decides about post-processing";
  // Two renders with one camera. The count is taken before the feature is switched off.
  EXPECT_EQ(feature.calls, 2);

  feature.isActive = false;
  context.Clear();
  pipeline->Render(world, context);
  EXPECT_EQ(context.Find("start"), nullptr);
}

TEST_F(RenderPipelineTest, CamerasRenderByDepthWithTheirOwnData) {
  Camera& overlayCam = world.CreateNode("ui cam").AddComponent<Camera>();
  overlayCam.depth = 5.0f;
  camera->depth = 1.0f;
  // Bits 0 and 2, a pattern that is easy to recognise when it turns up unchanged in the opaque
  // draw command below.
  camera->cullingMask = 0b101;
  camera->backgroundColor = {1, 0, 0, 1};
  pipeline->renderScale = 0.5f;

  struct Spy : RendererFeature {
    // Copies of the data, since the checks run after Render has returned.
    std::vector<CameraData> seen;
    void Create() override {}
    void AddRenderPasses(CameraRenderer&, const CameraData& data) override { seen.push_back(data); }
  };
  auto& spy = pipeline->AddFeature<Spy>();
  pipeline->Render(world, context);
  ASSERT_EQ(spy.seen.size(), 2u);
  EXPECT_EQ(spy.seen[0].camera, camera);
  EXPECT_EQ(spy.seen[1].camera, &overlayCam);
  EXPECT_EQ(spy.seen[0].scaledPixelSize, glm::ivec2(400, 300));
  EXPECT_EQ(spy.seen[0].cameraTargetDescriptor.width, 400);
  EXPECT_EQ(context.CamerasBegun(), 2);

  // Find yields the first camera's Clear, the one with the lower depth, which is why the red
  // background and the mask of camera are expected.
  const auto* clear = context.Find("Clear");
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->camera, camera);
  EXPECT_EQ(clear->commands.at(0).color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(context.Find("DrawOpaqueObjects")->commands.at(0).layerMask, 0b101);
}

TEST_F(RenderPipelineTest, ShadersAreFoundOnlyOnceRegisteredAndMaterialsKeepProperties) {
  EXPECT_EQ(Shader::Find("Hidden/ColorCheckTools"), nullptr);
  // A null shader gives a null material and not a crash, so a caller can test the material alone.
  EXPECT_EQ(Material::Create(Shader::Find("Hidden/ColorCheckTools")), nullptr);

  Shader::Register("Hidden/ColorCheckTools", 1);
  auto material = Material::Create(Shader::Find("Hidden/ColorCheckTools"));
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->GetShader().Name(), "Hidden/ColorCheckTools");

  const int typeId = Shader::PropertyToID("type");
  EXPECT_EQ(Shader::PropertyToID("type"), typeId);
  EXPECT_NE(Shader::PropertyToID("_MainTex"), typeId);
  material->SetInt("type", 3);
  // Written by name and read by id: both lead to the same property.
  EXPECT_EQ(material->GetInt(typeId), 3);
  // The fallback of -1 comes back because no float was set under this name, even though an int of
  // 3 exists.
  EXPECT_EQ(material->GetFloat("type", -1.0f), -1.0f) << "ints and floats are separate properties";
  material->SetFloat("_Strength", 0.5f);
  material->SetTexture("_MainTex", RenderTargetId::CameraColor());
  EXPECT_EQ(material->GetFloat("_Strength"), 0.5f);
  EXPECT_EQ(material->GetTexture("_MainTex"), RenderTargetId::CameraColor());

  ProcessContext::Reset();
  EXPECT_EQ(Shader::Find("Hidden/ColorCheckTools"), nullptr) << "a fresh context has no shaders";
  // This is what allows an id to be kept in a static variable, as the full-screen pass below does,
  // across context resets.
  EXPECT_EQ(Shader::PropertyToID("type"), typeId) << "property ids outlive contexts";
}

// A full-screen pass of the kind the colour check is: copy out, copy back through a material.
class FullScreenFeature : public RendererFeature {
  class Pass : public RenderPass {
   public:
    // The shader is looked up when the pass is built, which happens in Create while the feature is
    // being added. It has to be registered before that, or the material is null.
    Pass() : RenderPass(RenderPassEvent::BeforeRenderingPostProcessing) {
      material = Material::Create(Shader::Find("Test/Invert"));
    }
    void Execute(RenderContext& context, const CameraData& data) override {
      static const int tempId = Shader::PropertyToID("_Temp");
      CommandList& cmd = CommandListPool::Get("Render Invert");
      cmd.SetGlobalTexture(Shader::PropertyToID("_MainTex"), RenderTargetId::CameraColor());
      // A texture cannot be reliably read and written in the same draw, so the colour goes to a
      // temporary first. It has the scaled size, so the copy matches the camera's target pixel for
      // pixel.
      cmd.GetTemporaryRT(tempId, data.scaledPixelSize.x, data.scaledPixelSize.y, 0, FilterMode::Point);
      cmd.Blit(RenderTargetId::CameraColor(), RenderTargetId::Named(tempId));
      // The way back goes through the material, and this is where the effect is applied.
      cmd.Blit(RenderTargetId::Named(tempId), RenderTargetId::CameraColor(), material.get(), 0);
      context.ExecuteCommandList(cmd);
      CommandListPool::Release(cmd);
    }
    std::shared_ptr<Material> material;
  };

 public:
  std::unique_ptr<Pass> pass;
  void Create() override { pass = std::make_unique<Pass>(); }
  void AddRenderPasses(CameraRenderer& renderer, const CameraData&) override { renderer.EnqueuePass(*pass); }
};

TEST_F(RenderPipelineTest, AFullScreenPassRecordsItsBlitsBeforePostProcessing) {
  // Must come before AddFeature, which runs Create and thereby the shader lookup.
  Shader::Register("Test/Invert", 1);
  auto& feature = pipeline->AddFeature<FullScreenFeature>();
  pipeline->Render(world, context);

  const Names names = context.Names();
  const auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_LT(at("DrawTransparentObjects"), at("Render Invert"));
  EXPECT_LT(at("Render Invert"), at("PostProcessing"));

  const auto& cmds = context.Find("Render Invert")->commands;
  // Stops the test if a command is missing, because the indices below follow the order of
  // recording: global texture, temporary, copy out, copy back.
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(cmds[1].type, RenderCommand::Type::GetTemporaryRT);
  // The full 800 x 600, as the render scale is left alone here. The format was not passed by the
  // feature and is expected to be the default.
  EXPECT_EQ(cmds[1].descriptor, (RenderTextureDescriptor{800, 600, 0, FilterMode::Point, RenderTextureFormat::Default}));
  EXPECT_EQ(cmds[2].type, RenderCommand::Type::Blit);
  // No material on the way out: a plain copy.
  EXPECT_EQ(cmds[2].material, nullptr);
  EXPECT_EQ(cmds[3].source, RenderTargetId::Named(Shader::PropertyToID("_Temp")));
  EXPECT_EQ(cmds[3].target, RenderTargetId::CameraColor());
  EXPECT_EQ(cmds[3].material, feature.pass->material.get());
  EXPECT_EQ(cmds[3].pass, 0);
}

TEST_F(RenderPipelineTest, CommandListsAreReusedThroughThePool) {
  CommandList& a = CommandListPool::Get("A");
  // Leaves a command in the list so that the emptiness check further down shows it is cleared
  // before being reused.
  a.DrawSkybox();
  CommandList& b = CommandListPool::Get("B");
  EXPECT_NE(&a, &b);
  EXPECT_EQ(CommandListPool::InUse(), 2u);
  CommandListPool::Release(a);
  CommandListPool::Release(a);  // twice: ignored
  CommandList stray("stray");
  CommandListPool::Release(stray);  // not the pool's: ignored
  // Just b is still out. Had the second release or the stray list been counted, the number would
  // be lower.
  EXPECT_EQ(CommandListPool::InUse(), 1u);
  CommandList& again = CommandListPool::Get("C");
  EXPECT_EQ(&again, &a) << "a released list is handed out again";
  // The reused list carries the new name, not the "A" it was first handed out with.
  EXPECT_EQ(again.Name(), "C");
  EXPECT_TRUE(again.Commands().empty());
  CommandListPool::Release(again);
  CommandListPool::Release(b);
}

}  // namespace
}  // namespace cs
