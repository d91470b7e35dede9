// MeshShape: which procedural mesh a MeshRenderer draws, and the key meshes are shared by.
//
// Every shape is centred on its bounding box and sized by `size`, the full extents in the node's
// local units (metres before the node's scale). Y is up; the plane lies in XZ and faces +Y.
//   Box, Cylinder, Sphere, Cone, Plane: one unit mesh per kind, stretched by `size` through the
//     instance's model matrix, so every box of the scene is one instanced draw whatever its size.
//     Cylinder and cone stand along Y with diameter size.x by size.z; the sphere is an ellipsoid
//     when the size is not even.
//   RoundedBox, Capsule: their rounding must not stretch, so the mesh is built at its real size and
//     the size (with `cornerRadius` for the rounded box) is part of the key. The capsule stands
//     along Y, diameter min(size.x, size.z), height size.y (at least the diameter).
// Round kinds (all but Box and Plane) take `segments`, the number of facets around (0: the default,
// kDefaultSegments; otherwise clamped to kMinSegments .. kMaxSegments); rings and corner steps
// follow from it. Small things seen from afar (goods, coins) use few, so a shelf of them costs few
// triangles; the count is part of the key.
// Keys quantise lengths to 0.1 mm: shapes closer than that share a mesh.
#pragma once
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>

namespace cs {

enum class MeshKind : std::uint8_t { Box, RoundedBox, Cylinder, Sphere, Capsule, Cone, Plane };

inline constexpr int kMeshKindCount = 7;
std::string_view MeshKindName(MeshKind kind);

/// The identity of a built mesh: kinds that stretch carry no lengths.
struct MeshKey {
  MeshKind kind = MeshKind::Box;
  std::int32_t sizeX = 0, sizeY = 0, sizeZ = 0, radius = 0;  ///< in 0.1 mm
  std::int32_t segments = 0;                                 ///< round kinds only, normalised
  bool operator==(const MeshKey&) const = default;
};

struct MeshKeyHash {
  std::size_t operator()(const MeshKey& k) const noexcept;
};

struct MeshShape {
  MeshKind kind = MeshKind::Box;
  glm::vec3 size{1.0f};
  float cornerRadius = 0.0f;  ///< RoundedBox only; clamped to half the smallest side
  int segments = 0;           ///< round kinds only; 0: kDefaultSegments

  static constexpr int kDefaultSegments = 32;
  static constexpr int kMinSegments = 6;
  static constexpr int kMaxSegments = 64;

  /// True for the kinds drawn as a unit mesh stretched by `size`.
  static bool Stretches(MeshKind kind);
  /// True for the kinds whose facets `segments` counts.
  static bool IsRound(MeshKind kind);
  /// The segment count the mesh is built with (0 for kinds that are not round).
  int Segments() const;
  MeshKey Key() const;
  /// The shape the shared mesh is built from: the unit shape for stretching kinds, the quantised
  /// lengths otherwise; every shape with the same key has the same canonical shape.
  MeshShape Canonical() const;
};

}  // namespace cs
