// DrawList: one frame's instanced draws, built from a GraphicsScene for one camera.
//
// Build() walks the scene's enabled renderers once, drops those whose node layer is not in the
// camera's culling mask (bit `layer` of the mask; layers outside 0..31 are never drawn), and
// groups the rest into batches: one per mesh (same MeshKey) and blend mode, opaque batches first.
// Each batch is a run of consecutive instances — the instance's model matrix (the node's world
// matrix with the mesh offset and, for stretching kinds, the size folded in) and its colour —
// so a backend uploads `Instances()` in one go and issues one instanced draw per batch.
// Live particles of the scene's ParticleSystems join the batch of their mesh kind like renderers
// (blended while their tint is not opaque); they cast no shadow.
// Shadow casters add a blob shadow each: a disc on the light's ground plane under the mesh centre.
//
// Meshes are numbered in the order the draw list first meets them; the numbers stay valid for the
// draw list's lifetime, so a backend builds the GPU mesh of number i once (MeshShapeAt(i)).
// Steady state allocates nothing: every buffer keeps its capacity between frames.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/graphics/MeshShape.h"

namespace cs {

class GraphicsScene;
class MeshRenderer;
class ParticleSystem;

/// Per-instance data in the layout the shaders read: three rows of the affine model matrix, colour.
struct DrawInstance {
  glm::vec4 row0, row1, row2;
  glm::vec4 color;  ///< sRGB, alpha
};

struct DrawBatch {
  std::uint32_t mesh = 0;   ///< index into the draw list's meshes
  std::uint32_t first = 0;  ///< first instance
  std::uint32_t count = 0;
  bool transparent = false;
};

/// A soft dark ellipse on the ground under a caster, following its footprint: `axes` holds the
/// ellipse's two half-axes on the ground (x, z of the first, then x, z of the second), along the
/// caster's own right and forward; `radius` is the longer one.
struct BlobShadow {
  glm::vec3 center;  ///< on the ground plane
  float radius;      ///< metres
  float strength;    ///< darkening at the centre, 0..1
  glm::vec4 axes;    ///< metres
};

/// The lighting of the frame, in the form shaders use (linear colours, unit direction).
struct SceneLighting {
  glm::vec3 towardLight{-0.36f, 0.86f, 0.36f};  ///< unit vector from a surface to the sun
  glm::vec3 lightColor{1.0f};                   ///< linear, intensity folded in
  glm::vec3 ambientSky{0.4f};
  glm::vec3 ambientGround{0.15f};
};

class DrawList {
 public:
  DrawList();

  void Build(const GraphicsScene& scene, std::uint32_t cullingMask);

  std::span<const DrawBatch> Batches() const { return _batches; }
  std::span<const DrawInstance> Instances() const { return _instances; }
  std::span<const BlobShadow> Shadows() const { return _shadows; }
  const SceneLighting& Lighting() const { return _lighting; }

  std::size_t MeshCount() const { return _meshShapes.size(); }
  /// The canonical shape mesh number i is built from.
  const MeshShape& MeshShapeAt(std::size_t i) const { return _meshShapes[i]; }

  /// The model matrix a renderer's mesh is drawn with.
  static glm::mat4 ModelMatrix(const MeshRenderer& r);

 private:
  struct Entry {
    const MeshRenderer* renderer;  ///< nullptr for a particle
    const ParticleSystem* emitter;
    std::uint32_t particle;
    std::uint32_t mesh;
    bool transparent;
  };
  std::uint32_t MeshIndex(const MeshShape& shape);
  void AddShadow(const MeshRenderer& r, float groundY, float strength, float fadeHeight);

  std::unordered_map<MeshKey, std::uint32_t, MeshKeyHash> _meshIndex;
  std::vector<MeshShape> _meshShapes;
  std::vector<Entry> _entries;
  std::vector<std::uint32_t> _slotStart;  // per (blend, mesh): first instance, then fill cursor
  std::vector<DrawBatch> _batches;
  std::vector<DrawInstance> _instances;
  std::vector<BlobShadow> _shadows;
  SceneLighting _lighting;
};

}  // namespace cs
