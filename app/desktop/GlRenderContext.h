// GlRenderContext: the render pipeline's command lists executed with OpenGL ES 3.0.
//
// A frame: BeginFrame(world, output) names where the picture ends up (a framebuffer — 0 is the
// window's — and its size, with a depth buffer); then RenderPipeline::Render(world, context) runs
// the cameras. Each camera renders into its camera colour target, the passes run by event around
// the renderer's stages (CameraRenderer.h), so a pass at 550 reads and rewrites the finished scene
// before post-processing; then the screen-overlay UI is drawn onto the output. A world without a
// camera gets a fixed overview of the origin (MainCameraView).
//
// The camera colour target. When it is multisampled (SetCameraSamples, screenshots), its scaled
// size differs from the output, or a pass read the camera colour in the last frame, it is an
// offscreen colour texture with depth, copied onto the output at EndCamera. Otherwise it is the
// output itself: the scene is drawn straight into the window and a pass that reads the camera
// colour gets a copy made at that moment (and from the next frame on the camera draws offscreen).
// A software rasteriser copies a 1280 x 720 picture in about as long as it draws the whole scene,
// so frames that no pass reads (the colour check off) pay for no copy at all.
//
// The one full-screen step. A pass that copies the camera colour into a temporary target and
// draws it back through a material (the colour check) costs, as written, a copy and a draw before
// the present copies the result again. On an offscreen, single-sampled camera target the context
// folds the pair: the copy becomes an exchange of the two targets' colour textures (the temporary
// one holds the picture, as the copy promises), and the material draw is held back and becomes
// the present itself, drawn from the temporary target straight onto the output. Any other command
// that could see the camera target before the present (a draw, a clear, a blit, a temporary
// target asked for or released) first draws the held-back pass into the camera target, so what
// every command sees is what the commands as written would give.
// When the camera draws straight into the output and the driver has framebuffer fetch, the pair
// folds further: the material's shader has an in-place form (its read of "_MainTex" at its own
// pixel becomes a read of the pixel it overwrites), held back the same way and drawn over the
// output at EndCamera, so the camera stays in the window and the frame has no offscreen texture
// and no wait for the drawing threads between the scene and the pass. A command that could see
// the camera or the temporary target first gets the copy made for real and then the pass.
//
// Commands:
//   ClearRenderTarget    the camera's target, to the colour given (sRGB), and/or its depth
//   DrawRenderers        Opaque: the draw list built for the camera's culling mask, its opaque
//                        batches and blob shadows. Transparent: its transparent batches, then the
//                        world-space canvases.
//   DrawSkybox, PostProcess   nothing yet: the clear colour is the sky, and no post effects exist
//   GetTemporaryRT       a colour target from a pool, by descriptor, under the property id; it
//                        lives until ReleaseTemporaryRT or the end of the camera. Every format is
//                        RGBA8.
//   SetGlobalTexture     binds a target under a property name for later material passes
//   Blit                 without a material a straight copy (scaled with the filter when sizes
//                        differ); with one, a full-screen draw of the material's shader pass into
//                        the target, with the source bound as "_MainTex" and the shader's other
//                        properties from the material (ints, floats, textures), then the globals.
//   DrawScreenOverlayUI  the overlay canvases onto the output.
//
// Shaders: Create compiles the full-screen shader assets (assets/shaders) and registers each with
// Shader::Register under its name ("Hidden/ColorCheckTools"), so a pass created afterwards finds
// it; one that does not build is logged with its file and left unregistered. Steady state allocates
// nothing: targets, the pool and the lists keep their storage; pooled targets unused for a few
// seconds of frames are freed. Needs a current GL context for its whole life.
#pragma once
#include <GLES3/gl3.h>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/desktop/FullScreenProgram.h"
#include "app/desktop/GlRenderTarget.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderTargetId.h"
#include "platform/render/RenderTextureDescriptor.h"

namespace cs {

class Material;
class SceneRenderer;
class Shader;
class UIRenderer;
class World;
struct RenderCommand;

class GlRenderContext final : public RenderContext {
 public:
  /// The shader assets the backend knows: a name and a fragment file per pass, under the assets folder.
  struct ShaderAsset {
    const char* name;
    std::vector<const char*> passes;
  };
  static const std::vector<ShaderAsset>& ShaderAssets();

  /// nullptr and a message when the built-in programs do not build. The renderers must outlive it.
  static std::unique_ptr<GlRenderContext> Create(SceneRenderer& scene, UIRenderer& ui, std::string& error);
  ~GlRenderContext() override;

  /// Samples of the camera colour target (0: none, the output itself when the sizes agree;
  /// screenshots use 4).
  void SetCameraSamples(int samples) { _cameraSamples = samples; }
  void BeginFrame(const World& world, GLuint outputFramebuffer, glm::ivec2 outputSize);

  void BeginCamera(const CameraData& data) override;
  void ExecuteCommandList(const CommandList& list) override;
  void EndCamera(const CameraData& data) override;
  void Submit() override;

  /// Cameras rendered in the current (or last) frame.
  int CamerasRendered() const { return _cameras; }
  /// Whether the last camera rendered into an offscreen target (else straight into the output).
  bool CameraWasOffscreen() const { return _target != nullptr && _target == _camera.get(); }
  std::size_t PooledTargets() const { return _pool.size(); }
  /// Copy-and-draw-back pairs folded into the present in the current (or last) frame.
  int FoldedPasses() const { return _folded; }
  /// Whether the driver lets a full-screen pass read the pixel it overwrites, so a pass drawn
  /// back into a camera that draws into the output runs there in place.
  bool FramebufferFetch() const { return _framebufferFetch; }

 private:
  struct Pooled {
    std::unique_ptr<GlRenderTarget> target;
    RenderTextureDescriptor descriptor;
    int nameId = 0;
    bool inUse = false;
    std::uint64_t lastUsed = 0;
  };
  struct Program {
    std::shared_ptr<const Shader> shader;
    std::vector<std::unique_ptr<FullScreenProgram>> passes;
    std::vector<std::unique_ptr<FullScreenProgram>> inPlace;  ///< per pass; null where there is none
  };
  /// A material pass into the camera target, held back so that the present can be that pass.
  struct Deferred {
    const FullScreenProgram* program = nullptr;
    const Material* material = nullptr;
    GlRenderTarget* source = nullptr;
    GlRenderTarget* target = nullptr;  ///< the camera target the pass draws back into
    bool inPlace = false;              ///< the picture is still in `target`; `source` not filled yet
  };

  GlRenderContext(SceneRenderer& scene, UIRenderer& ui) : _scene(scene), _ui(ui) {}
  void LoadShaderAssets();
  void Execute(const RenderCommand& c);
  bool FoldCopyBack(const RenderCommand& copy, const RenderCommand& back);
  void ResolveDeferred();
  GlRenderTarget& OutputTarget();
  void DrawRenderers(const RenderCommand& c);
  GlRenderTarget* Target(RenderTargetId id);
  GlRenderTarget* Temporary(const RenderTextureDescriptor& descriptor, int nameId);
  void ReleaseTemporary(int nameId);
  void Blit(RenderTargetId source, RenderTargetId target, const Material* material, int pass);
  void Copy(GlRenderTarget& source, GlRenderTarget& target);
  void DrawPass(const FullScreenProgram& program, const Material* material, GlRenderTarget& source,
                GlRenderTarget& target);
  const Program* ProgramOf(const Shader& shader) const;
  RenderTargetId Global(int nameId) const;
  void Present(GlRenderTarget& target);
  void DrawFallbackView();

  SceneRenderer& _scene;
  UIRenderer& _ui;
  const World* _world = nullptr;
  GLuint _output = 0;
  glm::ivec2 _outputSize{0};
  int _cameraSamples = 0;
  int _cameraSamplesMade = -1;              ///< what _camera was made with (the driver may give fewer)
  std::unique_ptr<GlRenderTarget> _camera;  ///< offscreen camera colour target, kept between frames
  std::unique_ptr<GlRenderTarget> _window;  ///< the output as a target
  GlRenderTarget* _target = nullptr;        ///< the camera colour target of the camera being rendered
  const CameraData* _cameraData = nullptr;
  bool _prepared = false;
  bool _cameraReadThisFrame = false;  ///< a pass read the camera colour (this frame, the last one)
  bool _cameraReadLastFrame = false;
  Deferred _deferred;
  int _cameras = 0;
  int _folded = 0;
  std::uint64_t _frame = 0;
  std::vector<Pooled> _pool;
  std::vector<std::pair<int, RenderTargetId>> _globals;
  std::vector<Program> _programs;
  std::unique_ptr<FullScreenProgram> _copy;
  GLuint _emptyVao = 0;
  bool _framebufferFetch = false;
};

}  // namespace cs
