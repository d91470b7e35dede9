#include "platform/graphics/Mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <limits>

namespace cs {

namespace {

// The facet counts follow the shape's segments around (32 by default): half as many rings pole to
// pole on a sphere, a quarter per capsule cap, an eighth per quarter circle of a rounded edge.
struct Detail {
  int round;        // around cylinders, cones, spheres and capsules
  int sphereRings;  // pole to pole
  int corner;       // per quarter circle of a rounded box edge
  int capRings;     // pole to equator of each capsule cap
  explicit Detail(int segments)
      : round(segments),
        sphereRings(std::max(segments / 2, 3)),
        corner(std::max(segments / 8, 1)),
        capRings(std::max(segments / 4, 2)) {}
};
// The longest lathe: two capsule caps of the most rings.
constexpr int kMaxLatheRings = 2 * (MeshShape::kMaxSegments / 4 + 1);
constexpr int kMaxCornerSamples = 2 * (MeshShape::kMaxSegments / 8 + 1);

class Builder {
 public:
  Builder(Mesh& mesh, int roundSegments) : _mesh(mesh), _round(roundSegments) {}

  int Round() const { return _round; }

  std::uint16_t Vertex(const glm::vec3& p, const glm::vec3& n) {
    _mesh.vertices.push_back({p, glm::normalize(n)});
    return static_cast<std::uint16_t>(_mesh.vertices.size() - 1);
  }

  // Adds the triangle facing the way its vertex normals say; drops degenerate ones (poles, apex).
  void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    const auto& v = _mesh.vertices;
    const glm::vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    if (glm::dot(face, face) < 1e-14f) return;
    const glm::vec3 outward = v[a].normal + v[b].normal + v[c].normal;
    if (glm::dot(face, outward) < 0) std::swap(b, c);
    _mesh.indices.insert(_mesh.indices.end(), {a, b, c});
  }

  // A grid of rows x cols vertices (row-major, starting at `first`) joined into quads.
  void Grid(std::uint16_t first, int rows, int cols) {
    for (int r = 0; r + 1 < rows; ++r) {
      for (int c = 0; c + 1 < cols; ++c) {
        const auto i = static_cast<std::uint16_t>(first + r * cols + c);
        const auto down = static_cast<std::uint16_t>(i + cols);
        Triangle(i, static_cast<std::uint16_t>(i + 1), static_cast<std::uint16_t>(down + 1));
        Triangle(i, static_cast<std::uint16_t>(down + 1), down);
      }
    }
  }

  // A flat disc facing `normal` (±Y) at height y.
  void Cap(float y, float radius, const glm::vec3& normal) {
    const std::uint16_t centre = Vertex({0, y, 0}, normal);
    const std::uint16_t first = Next();
    for (int i = 0; i <= _round; ++i) {
      const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(_round);
      Vertex({radius * std::cos(a), y, radius * std::sin(a)}, normal);
    }
    for (int i = 0; i < _round; ++i) {
      Triangle(centre, static_cast<std::uint16_t>(first + i), static_cast<std::uint16_t>(first + i + 1));
    }
  }

  std::uint16_t Next() const { return static_cast<std::uint16_t>(_mesh.vertices.size()); }

 private:
  Mesh& _mesh;
  int _round;
};

// The six faces of an axis-aligned box: normal and the two axes spanning the face.
struct Face {
  glm::vec3 normal, u, v;
};
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

void BuildBox(Builder& b, const glm::vec3& size) {
  for (const Face& f : kFaces) {
    const std::uint16_t first = b.Next();
    for (float sv : {-0.5f, 0.5f}) {
      for (float su : {-0.5f, 0.5f}) b.Vertex(size * (0.5f * f.normal + su * f.u + sv * f.v), f.normal);
    }
    b.Grid(first, 2, 2);
  }
}

// Each face is a grid whose lines run through the start and end of every rounded edge; a grid
// point is pulled onto the sphere of radius r around the nearest point of the inner box.
void BuildRoundedBox(Builder& b, const glm::vec3& size, float radius, int cornerSegments) {
  const glm::vec3 half = 0.5f * size;
  const float r = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
  if (r <= 0) {
    BuildBox(b, size);
    return;
  }
  const glm::vec3 inner = half - glm::vec3(r);
  auto samples = [&](float in, float* out) {
    int n = 0;
    const auto steps = static_cast<float>(cornerSegments);
    for (int k = cornerSegments; k >= 0; --k) {
      out[n++] = -in - r * std::sin(glm::half_pi<float>() * static_cast<float>(k) / steps);
    }
    for (int k = 0; k <= cornerSegments; ++k) {
      out[n++] = in + r * std::sin(glm::half_pi<float>() * static_cast<float>(k) / steps);
    }
    return n;
  };
  constexpr int kMax = kMaxCornerSamples;
  for (const Face& f : kFaces) {
    const glm::vec3 absU = glm::abs(f.u), absV = glm::abs(f.v), absN = glm::abs(f.normal);
    float us[kMax], vs[kMax];
    const int nu = samples(glm::dot(inner, absU), us);
    const int nv = samples(glm::dot(inner, absV), vs);
    const std::uint16_t first = b.Next();
    for (int j = 0; j < nv; ++j) {
      for (int i = 0; i < nu; ++i) {
        const glm::vec3 p = glm::dot(half, absN) * f.normal + us[i] * f.u + vs[j] * f.v;
        const glm::vec3 core = glm::clamp(p, -inner, inner);
        const glm::vec3 d = p - core;
        const glm::vec3 n = glm::normalize(d);  // never zero: d has r along the face normal
        b.Vertex(core + n * r, n);
      }
    }
    b.Grid(first, nv, nu);
  }
}

void BuildCylinder(Builder& b) {
  const int round = b.Round();
  const std::uint16_t first = b.Next();
  for (float y : {0.5f, -0.5f}) {
    for (int i = 0; i <= round; ++i) {
      const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(round);
      const glm::vec3 n{std::cos(a), 0, std::sin(a)};
      b.Vertex({0.5f * n.x, y, 0.5f * n.z}, n);
    }
  }
  b.Grid(first, 2, round + 1);
  b.Cap(0.5f, 0.5f, {0, 1, 0});
  b.Cap(-0.5f, 0.5f, {0, -1, 0});
}

void BuildCone(Builder& b) {
  // Radius 0.5 over height 1: the side's normal leans up by atan(0.5).
  const int round = b.Round();
  for (int i = 0; i < round; ++i) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(round);
    const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(round);
    const float am = 0.5f * (a0 + a1);
    const std::uint16_t apex = b.Vertex({0, 0.5f, 0}, {std::cos(am), 0.5f, std::sin(am)});
    const std::uint16_t p0 =
        b.Vertex({0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)}, {std::cos(a0), 0.5f, std::sin(a0)});
    const std::uint16_t p1 =
        b.Vertex({0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)}, {std::cos(a1), 0.5f, std::sin(a1)});
    b.Triangle(apex, p0, p1);
  }
  b.Cap(-0.5f, 0.5f, {0, -1, 0});
}

// Rings from the top pole to the bottom pole; each ring is (polar angle, height offset).
void BuildLathe(Builder& b, float radius, const float* polar, const float* offset, int rings) {
  const int round = b.Round();
  const std::uint16_t first = b.Next();
  for (int r = 0; r < rings; ++r) {
    const float s = std::sin(polar[r]), c = std::cos(polar[r]);
    for (int i = 0; i <= round; ++i) {
      const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(round);
      const glm::vec3 n{s * std::cos(a), c, s * std::sin(a)};
      b.Vertex(radius * n + glm::vec3(0, offset[r], 0), n);
    }
  }
  b.Grid(first, rings, round + 1);
}

void BuildSphere(Builder& b, int rings) {
  float polar[MeshShape::kMaxSegments / 2 + 1], offset[MeshShape::kMaxSegments / 2 + 1];
  for (int r = 0; r <= rings; ++r) {
    polar[r] = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
    offset[r] = 0;
  }
  BuildLathe(b, 0.5f, polar, offset, rings + 1);
}

void BuildCapsule(Builder& b, const glm::vec3& size, int capRings) {
  const float radius = 0.5f * std::min(size.x, size.z);
  const float straight = std::max(0.5f * size.y - radius, 0.0f);
  const int rings = 2 * (capRings + 1);
  float polar[kMaxLatheRings], offset[kMaxLatheRings];
  for (int k = 0; k <= capRings; ++k) {
    const float a = glm::half_pi<float>() * static_cast<float>(k) / static_cast<float>(capRings);
    polar[k] = a;
    offset[k] = straight;
    polar[capRings + 1 + k] = glm::half_pi<float>() + a;
    offset[capRings + 1 + k] = -straight;
  }
  BuildLathe(b, radius, polar, offset, rings);
}

void BuildPlane(Builder& b) {
  const std::uint16_t first = b.Next();
  for (float z : {-0.5f, 0.5f}) {
    for (float x : {-0.5f, 0.5f}) b.Vertex({x, 0, z}, {0, 1, 0});
  }
  b.Grid(first, 2, 2);
}

}  // namespace

Mesh Mesh::Build(const MeshShape& shape) {
  const MeshShape s = shape.Canonical();
  Mesh mesh;
  const Detail detail(s.Segments() > 0 ? s.Segments() : MeshShape::kDefaultSegments);
  Builder b(mesh, detail.round);
  switch (s.kind) {
    case MeshKind::Box:
      BuildBox(b, glm::vec3(1));
      break;
    case MeshKind::RoundedBox:
      BuildRoundedBox(b, s.size, s.cornerRadius, detail.corner);
      break;
    case MeshKind::Cylinder:
      BuildCylinder(b);
      break;
    case MeshKind::Sphere:
      BuildSphere(b, detail.sphereRings);
      break;
    case MeshKind::Capsule:
      BuildCapsule(b, s.size, detail.capRings);
      break;
    case MeshKind::Cone:
      BuildCone(b);
      break;
    case MeshKind::Plane:
      BuildPlane(b);
      break;
  }
  return mesh;
}

glm::vec3 Mesh::BoundsMin() const {
  glm::vec3 m(std::numeric_limits<float>::max());
  for (const MeshVertex& v : vertices) m = glm::min(m, v.position);
  return vertices.empty() ? glm::vec3(0) : m;
}

glm::vec3 Mesh::BoundsMax() const {
  glm::vec3 m(std::numeric_limits<float>::lowest());
  for (const MeshVertex& v : vertices) m = glm::max(m, v.position);
  return vertices.empty() ? glm::vec3(0) : m;
}

}  // namespace cs
