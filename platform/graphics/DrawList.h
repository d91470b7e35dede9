// DrawList: one frame's instanced draws, built from a GraphicsScene for one camera.
//
// Build() walks the scene's enabled renderers once, drops those whose node layer is not in the
// camera's culling mask (bit `layer` of the mask; layers outside 0..31 are never drawn), and
// groups the rest into batches: one per mesh (same MeshKey) and blend mode, opaque batches first.
// Opaque batches go small to large (by their largest instance's bounding sphere) and so do the
// instances inside each: what is small mostly stands in front of what is large — the ground, the
// floors, the walls — so those, drawn last, lose their hidden pixels to the depth test early.
// The instances of an opaque batch whose bounding sphere is kLargeRadius or more are its `large`
// tail, so a backend can draw every batch's large tail on its own before the small meshes
// (DrawBatch::Small() and Large() name the two runs).
// Transparent batches keep the order the scene lists their renderers in.
// Each batch is a run of consecutive instances — the instance's model matrix (the node's world
// matrix with the mesh offset and, for stretching kinds, the size folded in) and its colour —
// so a backend uploads `Instances()` in one go and issues one instanced draw per batch.
// Live particles of the scene's ParticleSystems join the batch of their mesh kind like renderers
// (blended while their tint is not opaque); they cast no shadow.
// Shadow casters add a blob shadow each: a disc on the light's ground plane under the mesh centre.
//
// Seen through a camera (Build with a DrawCamera), the list also leaves out what lies wholly outside
// the camera's view (the bounding sphere of the mesh against the six planes of the view volume;
// blob shadows are kept) and draws round meshes of the default facet count (`segments` 0) only as
// finely as their size on screen needs: the fewest facets around, of 8, 12, 16, 24 and the default
// 32, whose outline is within `tolerance` pixels of the true curve (a rounded box counts the
// rounding of its corners). A figure's 11 cm arm a few metres away takes 8 facets, not 32, and
// looks the same. A renderer that asks for its own `segments` keeps them.
//
// Meshes are numbered in the order the draw list first meets them; the numbers stay valid for the
// draw list's lifetime, so a backend builds the GPU mesh of number i once (MeshShapeAt(i)).
// Steady state allocates nothing: every buffer keeps its capacity between frames.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <unordered_map>
#include <utility>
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
  std::uint32_t large = 0;  ///< opaque only: the last `large` instances are DrawList::kLargeRadius or more

  /// The batch's small instances (first, count) and its large ones.
  std::pair<std::uint32_t, std::uint32_t> Small() const { return {first, count - large}; }
  std::pair<std::uint32_t, std::uint32_t> Large() const { return {first + count - large, large}; }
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

/// The camera a draw list is built for: what it sees and how many pixels a metre covers.
struct DrawCamera {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  float viewportHeight = 0.0f;  ///< pixels
  float tolerance = 0.7f;       ///< pixels between a round outline and its facets
};

class DrawList {
 public:
  /// The facet counts a round mesh of the default detail is drawn with, coarsest first.
  static constexpr int kDetailSteps[] = {8, 12, 16, 24, MeshShape::kDefaultSegments};
  /// Metres of bounding radius from which an opaque instance counts as a large surface (a floor
  /// cell, a wall, a counter, a shelf), not a small mesh.
  static constexpr float kLargeRadius = 1.0f;

  DrawList();

  /// Everything in the culling mask at full detail.
  void Build(const GraphicsScene& scene, std::uint32_t cullingMask);
  /// What the camera sees, round meshes as finely as their size on its screen needs.
  void Build(const GraphicsScene& scene, std::uint32_t cullingMask, const DrawCamera& camera);
  /// The facets around a round mesh of `radius` pixels on screen needs (the default at most).
  static int SegmentsFor(float radiusPixels, float tolerance);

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
    glm::mat4 model;
    const MeshRenderer* renderer;  ///< nullptr for a particle
    const ParticleSystem* emitter;
    std::uint32_t particle;
    std::uint32_t mesh;
    float radius;  ///< of the bounding sphere, metres
    bool transparent;
  };
  void Collect(const GraphicsScene& scene, std::uint32_t cullingMask, const DrawCamera* camera);
  static float BoundingRadius(const MeshShape& shape, const glm::mat4& model);
  /// False when the bounding sphere of a mesh drawn with `model` lies wholly outside the view.
  bool InView(const glm::mat4& model, float radius) const;
  /// The shape with the facets its size on screen needs.
  MeshShape Detailed(MeshShape shape, const glm::mat4& model) const;
  std::uint32_t MeshIndex(const MeshShape& shape);
  void AddShadow(const MeshRenderer& r, float groundY, float strength, float fadeHeight);

  std::unordered_map<MeshKey, std::uint32_t, MeshKeyHash> _meshIndex;
  std::vector<MeshShape> _meshShapes;
  std::vector<Entry> _entries;
  std::vector<std::uint32_t> _slotStart;  // per (blend, mesh): first instance, then fill cursor
  std::vector<std::uint32_t> _order;      // entries in drawing order
  std::vector<DrawBatch> _batches;
  std::vector<DrawInstance> _instances;
  std::vector<BlobShadow> _shadows;
  SceneLighting _lighting;
  // The camera of the build in progress.
  const DrawCamera* _camera = nullptr;
  glm::vec4 _planes[6]{};
  glm::vec4 _depthRow{0.0f};   ///< view-space depth of a world point (dot with the point, w = 1)
  float _pixelsPerMetre = 0;   ///< at depth 1 in perspective, anywhere in orthographic
  bool _perspective = true;
};

}  // namespace cs
