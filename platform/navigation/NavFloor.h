// NavFloor: a box whose top face is walkable floor for the navigation mesh.
//
// The box is given in the node's local space (centre and full size, metres) and follows the
// node's world transform at build time; only its top face (the +Y face) is walked on, so the
// box's sides and inside never produce stray walkable patches. The mesh is built from the
// floors and obstacles that are active and enabled when NavigationSystem::Build runs (at scene
// load, or when one of them is enabled or disabled); moving a floor afterwards does not change
// the mesh until the next build.
#pragma once
#include <array>
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace cs {

class NavFloor final : public Component {
 public:
  glm::vec3 center{0.0f};            ///< local, m
  glm::vec3 size{1.0f, 0.1f, 1.0f};  ///< local, full extents, m

  /// The four corners of the top face in world space, wound so that the face normal points up.
  std::array<glm::vec3, 4> TopFace() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cs
