// Mesh: the vertices and triangles of one procedural shape, built on the CPU.
//
// Built once per MeshKey by whoever draws (the desktop renderer uploads it and drops it). Each
// vertex has a position and a unit normal; flat faces (box sides, caps, the plane) get their own
// vertices so their edges stay hard, curved surfaces share normals so they shade smoothly.
// Triangles are wound so that cross(b - a, c - a) points out of the surface; no triangle is
// degenerate. Indices are 16-bit: every shape stays far below 65,536 vertices.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/graphics/MeshShape.h"

namespace cs {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

class Mesh {
 public:
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;

  /// Builds the canonical mesh of the shape (see MeshShape: a unit mesh for stretching kinds).
  static Mesh Build(const MeshShape& shape);

  glm::vec3 BoundsMin() const;
  glm::vec3 BoundsMax() const;
};

}  // namespace cs
