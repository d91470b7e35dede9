// MeshRenderer: draws one procedural mesh at its node, in one flat colour.
//
// The fields are the builder's: set them before the spawn or change them any time; the draw list
// reads them every frame. The mesh is centred at `offset` in the node's local space and sized by
// `size` (see MeshShape for what size means per kind); the node's scale applies on top. Colours
// are sRGB with alpha; an alpha below 1 draws blended after the opaque meshes.
// Visibility is the component's enabled state and its node's activity; the camera's culling mask
// also hides it by the node's layer. A `castShadow` renderer gets a soft blob shadow on the
// ground below it (see DirectionalLight for the ground and the strength).
// The renderer lists itself in the world's GraphicsScene (when the world has one) while enabled.
#pragma once
#include <cstddef>
#include <glm/glm.hpp>

#include "platform/graphics/MeshShape.h"
#include "platform/scene/Component.h"

namespace cs {

class MeshRenderer final : public Component {
 public:
  MeshKind mesh = MeshKind::Box;
  glm::vec3 size{1.0f};
  float cornerRadius = 0.05f;  ///< RoundedBox only, metres
  int segments = 0;            ///< facets around a round kind; 0: the default (see MeshShape)
  glm::vec3 offset{0.0f};      ///< mesh centre in the node's local space
  glm::vec4 color{1.0f};
  bool castShadow = false;
  float shadowRadius = 0.0f;  ///< metres before the node's scale; 0: from the mesh's footprint

  MeshShape Shape() const { return {mesh, size, cornerRadius, segments}; }
  bool IsTransparent() const { return color.a < 0.999f; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class GraphicsScene;
  static constexpr std::size_t kUnlisted = static_cast<std::size_t>(-1);
  std::size_t _sceneIndex = kUnlisted;
};

}  // namespace cs
