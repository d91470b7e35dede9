/*
 * Uploads a mesh once and draws it any number of times by instancing. The constructor records the
 * mesh's own attributes in a vertex array and enables the per-instance ones without giving them a
 * source. BindInstances() supplies that source and must come before Draw(), which relies on the
 * vertex array still being bound.
 */
#include "app/desktop/GlMesh.h"

#include "platform/graphics/DrawList.h"
#include "platform/graphics/Mesh.h"

namespace cs {

namespace {
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }
}  // namespace

GlMesh::GlMesh(const Mesh& mesh) : _indexCount(static_cast<GLsizei>(mesh.indices.size())) {
  glGenVertexArrays(1, &_vao);
  glBindVertexArray(_vao);
  glGenBuffers(1, &_vertices);
  glBindBuffer(GL_ARRAY_BUFFER, _vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
  glGenBuffers(1, &_indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  for (GLuint a = 2; a <= 5; ++a) {
    glEnableVertexAttribArray(a);
    // Divisor 1 advances these attributes once per instance instead of once per vertex.
    glVertexAttribDivisor(a, 1);
  }
  // The index buffer's binding is stored in the vertex array, so the array is unbound while that
  // buffer is still bound.
  glBindVertexArray(0);
}

GlMesh::~GlMesh() {
  glDeleteVertexArrays(1, &_vao);
  glDeleteBuffers(1, &_vertices);
  glDeleteBuffers(1, &_indices);
}

void GlMesh::BindInstances(GLuint instanceBuffer, std::size_t first) const {
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // The start of the run goes into the offsets: with first = 3 each attribute begins three
  // DrawInstance sizes further on.
  const std::size_t base = first * sizeof(DrawInstance);
  constexpr auto stride = static_cast<GLsizei>(sizeof(DrawInstance));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(DrawInstance, row0)));
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(DrawInstance, row1)));
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(DrawInstance, row2)));
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(DrawInstance, color)));
}

void GlMesh::Draw(std::size_t count) const {
  // The null pointer means offset 0 in the bound index buffer.
  glDrawElementsInstanced(GL_TRIANGLES, _indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
}

}  // namespace cs
