// GlMesh: one procedural mesh on the GPU, ready for instanced drawing.
//
// Owns a vertex array with the mesh's vertex buffer (attribute 0: position, 1: normal) and index
// buffer. The per-instance attributes (2..4: model matrix rows, 5: colour) come from the
// renderer's shared instance buffer: BindInstances() points them at a run of instances, since
// OpenGL ES 3.0 has no base instance. Needs a current GL context for its whole life.
#pragma once
#include <GLES3/gl3.h>
#include <cstddef>

namespace cs {

class Mesh;

class GlMesh {
 public:
  explicit GlMesh(const Mesh& mesh);
  ~GlMesh();
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  /// Binds the vertex array and points the instance attributes at `first` in `instanceBuffer`.
  void BindInstances(GLuint instanceBuffer, std::size_t first) const;
  /// Draws `count` instances (after BindInstances).
  void Draw(std::size_t count) const;
  std::size_t IndexCount() const { return static_cast<std::size_t>(_indexCount); }

 private:
  GLuint _vao = 0, _vertices = 0, _indices = 0;
  GLsizei _indexCount = 0;
};

}  // namespace cs
