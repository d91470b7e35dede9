/*
 * Replays command lists on OpenGL ES and brings each camera's picture to the output framebuffer. A
 * frame runs BeginFrame(), then BeginCamera(), the lists and EndCamera() for each camera, then
 * Submit(). _target is the current camera's picture: either the output itself, wrapped, or the
 * separate _camera target. Target() resolves the ids in commands to that picture or to a pooled
 * temporary. A copy followed by a material pass back can be folded into one _deferred pass, which
 * runs at the camera's end or before another command could see its result.
 */
#include "app/desktop/GlRenderContext.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "app/desktop/CameraView.h"
#include "app/desktop/SceneRenderer.h"
#include "app/desktop/UIRenderer.h"
#include "platform/assets/Assets.h"
#include "platform/graphics/GraphicsScene.h"
#include "platform/log/Log.h"
#include "platform/render/CameraData.h"
#include "platform/render/CommandList.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/scene/World.h"

namespace cs {

namespace {

const char* const kCopyFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
in vec2 uv;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, uv); }
)";

// Pooled targets nobody asked for in this many frames are freed (a window being resized leaves
// a trail of sizes behind).
constexpr std::uint64_t kPoolFrames = 300;
// The scratch copy a material blit onto its own source goes through; no property has this id.
constexpr int kScratchId = -100;
// The size of DrawPass()'s fixed texture array; samplers beyond it are skipped.
constexpr std::size_t kMaxSamplers = 8;

// In a pass this property stands for the pass's source, whatever texture the material holds under
// the same name.
const int kMainTexId = Shader::PropertyToID("_MainTex");

bool ReadFile(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

// The search goes on behind each match, so overlapping matches are not counted twice.
std::size_t Occurrences(const std::string& text, std::string_view word) {
  std::size_t n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
  return n;
}

// The in-place form of a full-screen pass: the same shader reading the pixel it overwrites
// (framebuffer fetch) where it read "_MainTex" at its own pixel. Only a shader whose one read of
// the source is `texture(_MainTex, uv)` into an `out vec4 fragColor` has one; "" otherwise.
std::string InPlaceSource(const std::string& source) {
  constexpr std::string_view kSampler = "uniform sampler2D _MainTex;", kRead = "texture(_MainTex, uv)",
                             kOut = "out vec4 fragColor;";
  const std::size_t version = source.find('\n');
  // The name may occur exactly twice, once in the declaration and once in the read. A third
  // occurrence, even in a comment, could be a read at another pixel, which the framebuffer cannot
  // give, so such a shader gets no in-place form.
  if (source.rfind("#version 300 es", 0) != 0 || version == std::string::npos || Occurrences(source, "_MainTex") != 2 ||
      Occurrences(source, kSampler) != 1 || Occurrences(source, kRead) != 1 || Occurrences(source, kOut) != 1 ||
      Occurrences(source, "inout") != 0) {
    return {};
  }
  std::string s = source;
  s.replace(s.find(kRead), kRead.size(), "fragColor");
  s.replace(s.find(kSampler), kSampler.size(), "");
  s.replace(s.find(kOut), kOut.size(), "inout vec4 fragColor;");
  // #version must stay the first line and #extension must come before other code, so it goes
  // directly between them.
  s.insert(version + 1, "#extension GL_EXT_shader_framebuffer_fetch : require\n");
  return s;
}

bool HasExtension(std::string_view name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    // Whole names are compared; a search within the name would also match longer extensions that
    // begin the same way.
    if (e != nullptr && name == e) return true;
  }
  return false;
}

}  // namespace

const std::vector<GlRenderContext::ShaderAsset>& GlRenderContext::ShaderAssets() {
  static const std::vector<ShaderAsset> assets = {
      {"Hidden/ColorCheckTools", {"ColorCheckTools.frag"}},
  };
  return assets;
}

std::unique_ptr<GlRenderContext> GlRenderContext::Create(SceneRenderer& scene, UIRenderer& ui, std::string& error) {
  std::unique_ptr<GlRenderContext> c(new GlRenderContext(scene, ui));
  c->_copy = FullScreenProgram::Compile("copy", kCopyFragment, error);
  if (!c->_copy) return nullptr;
  // A vertex array without attributes, bound for full-screen passes so that no attribute enabled
  // for a mesh takes part in them.
  glGenVertexArrays(1, &c->_emptyVao);
  c->_framebufferFetch = HasExtension("GL_EXT_shader_framebuffer_fetch");
  c->_pool.reserve(8);
  c->_globals.reserve(8);
  c->LoadShaderAssets();
  return c;
}

GlRenderContext::~GlRenderContext() { glDeleteVertexArrays(1, &_emptyVao); }

// A shader that cannot be read or built is logged and left out, and the context is created all the
// same. Blits that use it then draw nothing, since ProgramOf() finds no program for them.
void GlRenderContext::LoadShaderAssets() {
  const std::filesystem::path folder = Assets::Folder() / "shaders";
  for (const ShaderAsset& asset : ShaderAssets()) {
    Program program;
    for (const char* file : asset.passes) {
      const std::filesystem::path path = folder / file;
      std::string source, error;
      if (!ReadFile(path, source)) {
        Log::Error("the shader {} cannot be read from {}", asset.name, path.string());
        break;
      }
      auto pass = FullScreenProgram::Compile(path.string(), source, error);
      if (!pass) {
        Log::Error("the shader {} does not build: {}", asset.name, error);
        break;
      }
      program.passes.push_back(std::move(pass));
      std::unique_ptr<FullScreenProgram> inPlace;
      if (const std::string inPlaceSource = _framebufferFetch ? InPlaceSource(source) : std::string();
          !inPlaceSource.empty()) {
        inPlace = FullScreenProgram::Compile(path.string() + " (in place)", inPlaceSource, error);
        if (!inPlace) Log::Warn("the shader {} has no in-place form: {}", asset.name, error);
      }
      // Pushed even when null, so that inPlace[i] belongs to passes[i]; FoldCopyBack() uses one
      // index for both.
      program.inPlace.push_back(std::move(inPlace));
    }
    // A break above leaves fewer passes than listed, and a shader is registered only when
    // complete.
    if (program.passes.size() != asset.passes.size()) continue;
    program.shader = Shader::Register(asset.name, static_cast<int>(program.passes.size()));
    _programs.push_back(std::move(program));
  }
}

void GlRenderContext::BeginFrame(const World& world, GLuint outputFramebuffer, glm::ivec2 outputSize) {
  _world = &world;
  _output = outputFramebuffer;
  _outputSize = outputSize;
  _cameras = 0;
  _folded = 0;
  _target = nullptr;
  ++_frame;
  _globals.clear();
  // What was read in one frame decides how the next one draws. If a blit reads the camera's
  // picture in frame 1, BeginCamera() uses the separate target in frame 2; if nothing reads it in
  // frame 2, frame 3 may draw straight into the output again.
  _cameraReadLastFrame = _cameraReadThisFrame;
  _cameraReadThisFrame = false;
}

void GlRenderContext::BeginCamera(const CameraData& data) {
  ++_cameras;
  _cameraData = &data;
  _prepared = false;
  // A camera scaled down to nothing still gets a target of at least 1x1.
  const glm::ivec2 size = glm::max(data.scaledPixelSize, glm::ivec2(1));
  _deferred = {};
  // Drawing straight into the output saves the copy at the end of the camera. It takes a picture
  // without multisampling, of exactly the output's size, that no pass had to read as a texture in
  // the last frame.
  if (_cameraSamples <= 0 && size == _outputSize && !_cameraReadLastFrame) {
    _target = &OutputTarget();
    return;
  }
  if (!_camera || _camera->Size() != size || _cameraSamplesMade != _cameraSamples) {
    std::string error;
    // This keeps the count asked for, not the one obtained. After the fallback to a target without
    // multisampling, the refused count is therefore not tried again for each camera, only when the
    // size or the setting changes.
    _cameraSamplesMade = _cameraSamples;
    _camera = GlRenderTarget::Create(size, true, _cameraSamples, FilterMode::Bilinear, error);
    if (!_camera && _cameraSamples > 0) _camera = GlRenderTarget::Create(size, true, 0, FilterMode::Bilinear, error);
    if (!_camera) Log::Error("no camera target: {}", error);
  }
  // Null when no target could be made; draws and blits that need the picture are then skipped.
  _target = _camera.get();
}

void GlRenderContext::ExecuteCommandList(const CommandList& list) {
  const auto commands = list.Commands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    // A folded pair is used up as a whole, so the index steps over its second command too.
    if (i + 1 < commands.size() && FoldCopyBack(commands[i], commands[i + 1])) {
      ++i;
      continue;
    }
    Execute(commands[i]);
  }
}

GlRenderTarget& GlRenderContext::OutputTarget() {
  // The wrapper is kept across frames and renewed only when the output's framebuffer or size
  // changes.
  if (!_window || _window->WrappedFramebuffer() != _output || _window->Size() != _outputSize) {
    _window = GlRenderTarget::Wrap(_output, _outputSize, true);
  }
  return *_window;
}

// Recognises a plain copy from the camera to a temporary followed by a material pass from that
// temporary back to the camera, and saves the copy where it can. True means both commands are
// taken care of; on false the caller executes them one by one.
bool GlRenderContext::FoldCopyBack(const RenderCommand& copy, const RenderCommand& back) {
  using Type = RenderCommand::Type;
  if (copy.type != Type::Blit || copy.material != nullptr || back.type != Type::Blit || back.material == nullptr) {
    return false;
  }
  // The second blit must run exactly the other way: camera to temporary, then temporary to camera.
  if (!(back.source == copy.target) || !(back.target == copy.source)) return false;
  GlRenderTarget* camera = Target(copy.source);
  GlRenderTarget* temp = Target(copy.target);
  if (camera == nullptr || camera != _target || temp == nullptr) return false;
  const Program* program = ProgramOf(back.material->GetShader());
  if (program == nullptr || back.pass < 0 || static_cast<std::size_t>(back.pass) >= program->passes.size()) {
    return false;
  }
  const auto passIndex = static_cast<std::size_t>(back.pass);
  if (camera == _target && camera->IsWrapped() && temp != camera && temp != nullptr && !temp->HasDepth() &&
      temp->Size() == camera->Size() && program->inPlace[passIndex] != nullptr) {
    // The picture stays where it is and the pass rewrites it there when it is presented; the
    // temporary target gets its copy only if something asks for it first.
    ResolveDeferred();
    ++_folded;
    _deferred = {program->inPlace[passIndex].get(), back.material, temp, camera, true};
    return true;
  }
  if (camera == nullptr || camera != _camera.get() || camera != _target || temp == nullptr || temp == camera ||
      temp->HasDepth()) {
    return false;
  }
  // A pass still waiting holds pointers to targets, not to textures. It must be drawn before the
  // textures change places, or it would read the wrong picture.
  ResolveDeferred();
  // The temporary target takes the picture as it is (the copy); the camera target gets the
  // temporary's old texture, which the material pass overwrites whole.
  if (!camera->SwapColor(*temp)) return false;
  // The pass reads the picture as a texture, so the next frame has to use the separate camera
  // target again.
  _cameraReadThisFrame = true;
  ++_folded;
  _deferred = {program->passes[passIndex].get(), back.material, temp, camera, false};
  // A waiting pass is drawn straight onto the output by EndCamera(). If the sizes differ it runs
  // now, at the camera's own size, and Present() does the scaling afterwards.
  if (camera->Size() != _outputSize) ResolveDeferred();
  return true;
}

void GlRenderContext::ResolveDeferred() {
  if (_deferred.program == nullptr) return;
  const Deferred d = _deferred;
  // Emptied before drawing, so the pass runs only once.
  _deferred = {};
  if (d.inPlace) {
    Copy(*d.target, *d.source);  // the copy as written: something may read the temporary target
    DrawPass(*d.program, d.material, *d.source, *d.target);
    return;
  }
  DrawPass(*d.program, d.material, *d.source, *d.target);
}

void GlRenderContext::Execute(const RenderCommand& c) {
  using Type = RenderCommand::Type;
  // A material pass waiting for the present is drawn where it belongs before anything else can
  // see the camera target; the renderer's empty stages and texture bindings touch nothing.
  if (c.type != Type::DrawSkybox && c.type != Type::PostProcess && c.type != Type::SetGlobalTexture) {
    ResolveDeferred();
  }
  switch (c.type) {
    case Type::ClearRenderTarget: {
      GlRenderTarget* target = Target(c.target);
      if (target == nullptr) return;
      target->BindForDrawing();
      // glClear obeys the depth mask; with the mask left off by an earlier draw the depth buffer
      // would keep its old values.
      glDepthMask(GL_TRUE);
      glClearColor(c.color.r, c.color.g, c.color.b, c.color.a);
      glClearDepthf(1.0f);
      const GLbitfield bits =
          (c.clearColor ? GL_COLOR_BUFFER_BIT : 0u) | (c.clearDepth && target->HasDepth() ? GL_DEPTH_BUFFER_BIT : 0u);
      if (bits != 0) glClear(bits);
      return;
    }
    case Type::SetGlobalTexture: {
      // Only the id is stored, and DrawPass() resolves it when it draws. A temporary released in
      // between therefore counts as missing. Setting a name again replaces its entry.
      for (auto& [id, texture] : _globals) {
        if (id == c.nameId) {
          texture = c.source;
          return;
        }
      }
      _globals.emplace_back(c.nameId, c.source);
      return;
    }
    case Type::GetTemporaryRT:
      Temporary(c.descriptor, c.nameId);
      return;
    case Type::ReleaseTemporaryRT:
      ReleaseTemporary(c.nameId);
      return;
    case Type::Blit:
      Blit(c.source, c.target, c.material, c.pass);
      return;
    case Type::DrawRenderers:
      DrawRenderers(c);
      return;
    case Type::DrawSkybox:
    case Type::PostProcess:
      return;
    case Type::DrawScreenOverlayUI:
      // Without any camera in this frame nothing has drawn the world yet, so the main view is
      // drawn beneath the overlay.
      if (_cameras == 0) DrawFallbackView();
      glBindFramebuffer(GL_FRAMEBUFFER, _output);
      glViewport(0, 0, _outputSize.x, _outputSize.y);
      _ui.DrawOverlay(*_world);
      return;
  }
}

void GlRenderContext::DrawRenderers(const RenderCommand& c) {
  if (_cameraData == nullptr || _target == nullptr) return;
  const CameraData& data = *_cameraData;
  CameraView view;
  view.view = data.view;
  view.projection = data.projection;
  view.position = data.position;
  view.cullingMask = static_cast<std::uint32_t>(c.layerMask);
  _target->BindForDrawing();
  const GraphicsScene* scene = _world->GetSystem<GraphicsScene>();
  // The scene is prepared once per camera, by its first draw command, and the opaque and
  // transparent draws share the result. That first command's layer mask is the one the scene is
  // prepared with, while the world-space UI below gets the mask of its own command.
  if (scene != nullptr && !_prepared) {
    _scene.Prepare(*scene, view, _target->Size());
    _prepared = true;
  }
  if (c.queue == RenderCommand::Queue::Opaque) {
    if (_prepared) _scene.DrawOpaque();
    return;
  }
  if (_prepared) _scene.DrawTransparent();
  // Drawn without a GraphicsScene as well, after the transparent objects where there is one.
  _ui.DrawWorldSpace(*_world, view.ViewProjection(), view.position, c.layerMask);
}

GlRenderTarget* GlRenderContext::Target(RenderTargetId id) {
  if (id == RenderTargetId::CameraColor() || id == RenderTargetId::CameraDepth()) {
    // Colour and depth belong to the same target. Outside BeginCamera() and EndCamera() the id
    // resolves to nothing, although _target still points at the last picture.
    return _cameraData != nullptr ? _target : nullptr;
  }
  if (id == RenderTargetId::None()) return nullptr;
  // A released temporary is no longer found by its name, even though its texture still exists.
  for (Pooled& p : _pool) {
    if (p.inUse && p.nameId == id.id) return p.target.get();
  }
  return nullptr;
}

GlRenderTarget* GlRenderContext::Temporary(const RenderTextureDescriptor& asked, int nameId) {
  RenderTextureDescriptor descriptor = asked;
  // One missing side replaces both: asking for 0x256 with a 1280x720 camera gives 1280x720.
  if ((descriptor.width <= 0 || descriptor.height <= 0) && _target != nullptr) {
    descriptor.width = _target->Size().x;
    descriptor.height = _target->Size().y;
  }
  Pooled* free = nullptr;
  for (Pooled& p : _pool) {
    if (p.inUse && p.nameId == nameId) {
      // Asking twice for the same name and descriptor returns the same target with its contents
      // kept.
      if (p.descriptor == descriptor) return p.target.get();
      p.inUse = false;  // asked again with another size: the old one goes back
    }
  }
  for (Pooled& p : _pool) {
    // Any free target with an equal descriptor will do, whatever its last name was; it still holds
    // its old picture until something draws over it.
    if (!p.inUse && p.descriptor == descriptor) {
      free = &p;
      break;
    }
  }
  if (free == nullptr) {
    std::string error;
    auto target = GlRenderTarget::Create({descriptor.width, descriptor.height}, descriptor.depthBufferBits > 0, 0,
                                         descriptor.filterMode, error);
    if (!target) {
      Log::Error("no temporary target: {}", error);
      return nullptr;
    }
    // Growing the pool moves the entries but not the targets they point to, so target pointers
    // given out earlier, such as those in _deferred, stay valid.
    free = &_pool.emplace_back();
    free->target = std::move(target);
    free->descriptor = descriptor;
  }
  free->inUse = true;
  free->nameId = nameId;
  free->lastUsed = _frame;
  return free->target.get();
}

void GlRenderContext::ReleaseTemporary(int nameId) {
  for (Pooled& p : _pool) {
    // This only marks the target as free for the next request; Submit() frees the memory later.
    if (p.inUse && p.nameId == nameId) p.inUse = false;
  }
}

void GlRenderContext::Blit(RenderTargetId source, RenderTargetId target, const Material* material, int pass) {
  GlRenderTarget* src = Target(source);
  GlRenderTarget* dst = Target(target);
  if (src == nullptr || dst == nullptr) return;
  if (src == _target) _cameraReadThisFrame = true;
  if (material == nullptr) {
    if (src != dst) Copy(*src, *dst);
    return;
  }
  const Program* program = ProgramOf(material->GetShader());
  // An unknown shader or a pass number outside its list draws nothing.
  if (program == nullptr || pass < 0 || static_cast<std::size_t>(pass) >= program->passes.size()) return;
  if (src == dst) {
    // A pass cannot read the texture it draws into: it reads a copy.
    GlRenderTarget* scratch =
        Temporary({src->Size().x, src->Size().y, 0, FilterMode::Bilinear, RenderTextureFormat::Default}, kScratchId);
    if (scratch == nullptr) return;
    Copy(*src, *scratch);
    // The scratch target keeps its name until EndCamera(), so several such blits of one size share
    // it.
    src = scratch;
  }
  DrawPass(*program->passes[static_cast<std::size_t>(pass)], material, *src, *dst);
}

void GlRenderContext::Copy(GlRenderTarget& source, GlRenderTarget& target) {
  if (target.Samples() > 0) {  // a blit cannot write into a multisampled target
    DrawPass(*_copy, nullptr, source, target);
    return;
  }
  const glm::ivec2 from = source.Size(), to = target.Size();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source.ReadFramebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.DrawFramebuffer());
  // Equal sizes copy pixel for pixel; otherwise the picture is stretched with linear filtering.
  glBlitFramebuffer(0, 0, from.x, from.y, 0, 0, to.x, to.y, GL_COLOR_BUFFER_BIT, from == to ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  target.MarkDrawn();
}

void GlRenderContext::DrawPass(const FullScreenProgram& program, const Material* material, GlRenderTarget& source,
                               GlRenderTarget& target) {
  // Resolve every texture first: resolving binds framebuffers of its own.
  std::array<GLuint, kMaxSamplers> textures{};
  std::size_t samplers = 0;
  for (const FullScreenProgram::Property& p : program.Properties()) {
    if (p.type != GL_SAMPLER_2D || samplers == kMaxSamplers) continue;
    // The order is the pass's source for _MainTex, then the material's texture, then the global
    // one.
    GlRenderTarget* t = p.id == kMainTexId ? &source : nullptr;
    if (t == nullptr && material != nullptr) t = Target(material->GetTexture(p.id));
    if (t == nullptr) t = Target(Global(p.id));
    if (t != nullptr && t == _target) _cameraReadThisFrame = true;
    // Sampling the texture that is being drawn into is undefined in GL, so the pass gets texture 0
    // instead, as it does when nothing was found.
    textures[samplers++] = t != nullptr && t != &target ? t->Texture() : 0;
  }
  target.BindForDrawing();
  // Scene drawing may leave these on, and the triangle must replace every pixel without being
  // rejected, blended or culled.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(program.Id());
  std::size_t unit = 0;
  // Walks the properties in the same order as the first loop, so the nth sampler gets the nth
  // texture collected there.
  for (const FullScreenProgram::Property& p : program.Properties()) {
    switch (p.type) {
      case GL_INT:
        glUniform1i(p.location, material != nullptr ? material->GetInt(p.id) : 0);
        break;
      case GL_FLOAT:
        glUniform1f(p.location, material != nullptr ? material->GetFloat(p.id) : 0.0f);
        break;
      case GL_SAMPLER_2D:
        if (unit == samplers) break;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, textures[unit]);
        glUniform1i(p.location, static_cast<GLint>(unit));
        ++unit;
        break;
      default:
        break;
    }
  }
  glBindVertexArray(_emptyVao);
  FullScreenProgram::DrawTriangle();
  glBindVertexArray(0);
  // Unbinds the textures, as a later pass may draw into them. Counting down (for two units 1, then
  // 0) leaves unit 0 active.
  for (std::size_t i = unit; i-- > 0;) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
    glBindTexture(GL_TEXTURE_2D, 0);
  }
}

const GlRenderContext::Program* GlRenderContext::ProgramOf(const Shader& shader) const {
  for (const Program& p : _programs) {
    if (p.shader.get() == &shader) return &p;
  }
  // A shader registered again under the same name (by a test) still runs the program of that name.
  for (const Program& p : _programs) {
    if (p.shader->Name() == shader.Name()) return &p;
  }
  return nullptr;
}

RenderTargetId GlRenderContext::Global(int nameId) const {
  for (const auto& [id, texture] : _globals) {
    if (id == nameId) return texture;
  }
  return RenderTargetId::None();
}

void GlRenderContext::EndCamera(const CameraData&) {
  if (_deferred.program != nullptr) {
    // The material pass is the present: it draws the picture straight onto the output.
    const Deferred d = _deferred;
    _deferred = {};
    // An in-place pass rewrites the output, where the picture already is. The other kind reads the
    // temporary that received the picture in the swap and draws it onto the output, so the camera
    // target is skipped and needs no Present().
    DrawPass(*d.program, d.material, *d.source, d.inPlace ? *d.target : OutputTarget());
    glBindFramebuffer(GL_FRAMEBUFFER, _output);
  } else if (_target != nullptr && !_target->IsWrapped()) {
    Present(*_target);
  }
  // Temporaries last no longer than their camera, even if no command released them.
  for (Pooled& p : _pool) p.inUse = false;
  _cameraData = nullptr;
}

void GlRenderContext::Present(GlRenderTarget& target) {
  const glm::ivec2 from = target.Size();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.ReadFramebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _output);
  // A 960x540 picture on a 1920x1080 output is stretched with linear filtering; one of equal size
  // is copied unchanged.
  glBlitFramebuffer(0, 0, from.x, from.y, 0, 0, _outputSize.x, _outputSize.y, GL_COLOR_BUFFER_BIT,
                    from == _outputSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, _output);
}

void GlRenderContext::DrawFallbackView() {
  glBindFramebuffer(GL_FRAMEBUFFER, _output);
  // A height of 0 would divide by zero, so the aspect falls back to 1.
  const float aspect = _outputSize.y > 0 ? static_cast<float>(_outputSize.x) / static_cast<float>(_outputSize.y) : 1.0f;
  const CameraView view = MainCameraView(*_world, aspect);
  if (const GraphicsScene* scene = _world->GetSystem<GraphicsScene>()) {
    _scene.Render(*scene, view, _outputSize);
  } else {
    _scene.Clear(view, _outputSize);
  }
  // As a mask, -1 has every bit set, so no layer is left out.
  _ui.DrawWorldSpace(*_world, view.ViewProjection(), view.position, -1);
}

void GlRenderContext::Submit() {
  // A free target last handed out in frame 10 survives frame 310 and goes in frame 311, when the
  // difference exceeds 300. Since lastUsed is never ahead of _frame, the unsigned subtraction
  // cannot wrap.
  std::erase_if(_pool, [this](const Pooled& p) { return !p.inUse && _frame - p.lastUsed > kPoolFrames; });
  // Whatever draws after this finds the output bound with a viewport that covers it.
  glBindFramebuffer(GL_FRAMEBUFFER, _output);
  glViewport(0, 0, _outputSize.x, _outputSize.y);
}

}  // namespace cs
