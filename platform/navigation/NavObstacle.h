// NavObstacle: a box whose footprint is cut out of the navigation mesh (shelves, counters, walls).
//
// The box is given in the node's local space (centre and full size, metres) and follows the
// node's world transform at build time. Its footprint on the floor is carved out before the mesh
// is shrunk by the agent radius, so agents keep that radius clear of it; floors that lie
// between the box's bottom minus the agent height and its top are carved (a lamp hanging above
// head height does not block the floor under it). The box is never walked on: a tall closed box
// would otherwise grow a walkable roof and a walkable inside.
//
// Like NavFloor, it counts when active and enabled at build time; enabling or disabling it
// marks the mesh for a rebuild.
#pragma once
#include <array>
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace cs {

class NavObstacle final : public Component {
 public:
  glm::vec3 center{0.0f};  ///< local, m
  glm::vec3 size{1.0f};    ///< local, full extents, m

  /// The eight corners of the box in world space.
  std::array<glm::vec3, 8> Corners() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cs
