/*
 * Turns a shape's float parameters into an integer key, and that key back into the shape to build.
 * Canonical reads its lengths from Key rather than from the original fields, so shapes with equal
 * keys yield identical meshes.
 */
#include "platform/graphics/MeshShape.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {
constexpr float kQuantum = 1e-4f;

// Rounds to the nearest step, with negative lengths counted as 0: 0.05 m becomes 500.
std::int32_t Quantise(float metres) {
  return static_cast<std::int32_t>(std::lround(std::max(metres, 0.0f) / kQuantum));
}
float Dequantise(std::int32_t q) { return static_cast<float>(q) * kQuantum; }
}  // namespace

std::string_view MeshKindName(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box:
      return "Box";
    case MeshKind::RoundedBox:
      return "RoundedBox";
    case MeshKind::Cylinder:
      return "Cylinder";
    case MeshKind::Sphere:
      return "Sphere";
    case MeshKind::Capsule:
      return "Capsule";
    case MeshKind::Cone:
      return "Cone";
    case MeshKind::Plane:
      return "Plane";
  }
  return "?";
}

std::size_t MeshKeyHash::operator()(const MeshKey& k) const noexcept {
  std::size_t h = static_cast<std::size_t>(k.kind);
  for (std::int32_t v : {k.sizeX, k.sizeY, k.sizeZ, k.radius, k.segments}) {
    // Multiplying before each XOR makes the field order count, so swapped sizes do not simply
    // cancel out.
    h = h * 1000003u ^ static_cast<std::size_t>(static_cast<std::uint32_t>(v));
  }
  return h;
}

bool MeshShape::Stretches(MeshKind kind) { return kind != MeshKind::RoundedBox && kind != MeshKind::Capsule; }

bool MeshShape::IsRound(MeshKind kind) { return kind != MeshKind::Box && kind != MeshKind::Plane; }

int MeshShape::Segments() const {
  if (!IsRound(kind)) return 0;
  return segments <= 0 ? kDefaultSegments : std::clamp(segments, kMinSegments, kMaxSegments);
}

MeshKey MeshShape::Key() const {
  MeshKey key;
  key.kind = kind;
  key.segments = Segments();
  // Lengths stay 0 here, so boxes of different sizes share one key.
  if (Stretches(kind)) return key;
  key.sizeX = Quantise(size.x);
  key.sizeY = Quantise(size.y);
  key.sizeZ = Quantise(size.z);
  if (kind == MeshKind::RoundedBox) {
    // A 1 x 0.2 x 1 box limits the radius to 0.1, stored as 1000. The inner max keeps the clamp's
    // bounds in order when a side is negative.
    const float limit = 0.5f * std::min({size.x, size.y, size.z});
    key.radius = Quantise(std::clamp(cornerRadius, 0.0f, std::max(limit, 0.0f)));
  }
  return key;
}

MeshShape MeshShape::Canonical() const {
  const MeshKey key = Key();
  MeshShape s;
  s.kind = kind;
  s.segments = key.segments;
  // The size keeps its default of 1 on each axis, which is the unit mesh.
  if (Stretches(kind)) return s;
  s.size = {Dequantise(key.sizeX), Dequantise(key.sizeY), Dequantise(key.sizeZ)};
  s.cornerRadius = Dequantise(key.radius);
  return s;
}

}  // namespace cs
