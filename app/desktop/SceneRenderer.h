// SceneRenderer: draws a GraphicsScene through a camera with OpenGL ES 3.0.
//
// A frame: clear to the camera's colour, build the draw list (culling by the camera's mask and
// view, round meshes as fine as their size on screen needs), build the GPU mesh of every mesh the
// list met for the first time, upload all instances into one buffer, then draw — opaque batches
// (depth tested and written, back faces culled; every batch's large surfaces first and flushed on
// their own, then the small meshes), the blob shadows (one instanced draw of soft
// discs multiplied onto what is below, depth tested, not written), then the transparent batches
// (blended, depth not written). Lighting is one directional light plus hemispheric ambient,
// computed per vertex in linear light with gamma 2 in and out; boxes and planes, whose faces are
// lit alike at every corner, keep their colour unchanged across each triangle (a flat varying),
// which spares a software rasteriser the interpolation on most of the picture's pixels.
//
// Draws into whatever framebuffer is bound, over the given viewport. Needs a current GL context
// for its whole life; Create() returns nullptr and a message when the shaders do not build.
// Steady state allocates nothing (the draw list and the GPU buffers keep their capacity).
#pragma once
#include <GLES3/gl3.h>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/desktop/GlMesh.h"
#include "app/desktop/GlProgram.h"
#include "platform/graphics/DrawList.h"

namespace cs {

class GraphicsScene;
struct CameraView;

class SceneRenderer {
 public:
  static std::unique_ptr<SceneRenderer> Create(std::string& error);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// A whole frame: Clear, Prepare, DrawOpaque, DrawTransparent.
  void Render(const GraphicsScene& scene, const CameraView& camera, glm::ivec2 viewport);

  // The stages one by one, for a pipeline that runs its own passes between them.
  void Clear(const CameraView& camera, glm::ivec2 viewport);
  /// Builds the draw list for a picture `viewport` pixels in size (what lies outside the view
  /// left out, round meshes as fine as their size on screen needs) and uploads the instances and
  /// shadows; before the Draw calls.
  void Prepare(const GraphicsScene& scene, const CameraView& camera, glm::ivec2 viewport);
  /// Opaque batches, then the blob shadows on them.
  void DrawOpaque();
  void DrawTransparent();

  /// The draw list of the last frame (batch and instance counts for statistics).
  const DrawList& LastDrawList() const { return _drawList; }
  /// Triangles drawn from the last draw list (before back faces are culled).
  std::size_t LastTriangleCount() const { return _triangles; }

 private:
  SceneRenderer() = default;
  void Upload(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes);
  void UseLit();
  void DrawRun(const DrawBatch& batch, std::pair<std::uint32_t, std::uint32_t> run);

  /// The lit shader and its uniforms; UseLit sets the frame's uniforms on both forms.
  struct LitProgram {
    std::unique_ptr<GlProgram> program;
    GLint viewProjection = -1, towardLight = -1, lightColor = -1, sky = -1, ground = -1;
    bool Compile(const char* name, const char* vertex, const char* fragment, std::string& error);
    void Use(const glm::mat4& viewProjection, const SceneLighting& light) const;
  };

  LitProgram _lit, _litFlat;  // smooth for round meshes, flat for the flat-faced kinds
  bool _flatInUse = false;
  std::unique_ptr<GlProgram> _shadow;
  GLint _shadowViewProjection = -1;
  std::vector<std::unique_ptr<GlMesh>> _meshes;
  DrawList _drawList;
  GLuint _instanceBuffer = 0, _shadowBuffer = 0, _discVao = 0, _discCorners = 0;
  std::size_t _instanceCapacity = 0, _shadowCapacity = 0;
  std::size_t _triangles = 0;
  glm::mat4 _viewProjection{1.0f};
};

}  // namespace cs
