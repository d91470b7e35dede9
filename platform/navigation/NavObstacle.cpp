/*
 * Supplies the mesh build with the box's world-space corners and flags the mesh as stale on enable
 * or disable.
 */
#include "platform/navigation/NavObstacle.h"

#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/World.h"

namespace cs {

std::array<glm::vec3, 8> NavObstacle::Corners() const {
  const Node& node = GetNode();
  const glm::vec3 h = size * 0.5f;
  std::array<glm::vec3, 8> out{};
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the signs of x, y and z: i = 5 gives (+h.x, -h.y, +h.z).
    const glm::vec3 local(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    out[static_cast<std::size_t>(i)] = node.TransformPoint(center + local);
  }
  return out;
}

void NavObstacle::OnEnable() {
  // This only sets a flag, so several obstacles enabled in one frame can share one rebuild.
  if (auto* nav = GetWorld().GetSystem<NavigationSystem>()) nav->MarkDirty();
}

void NavObstacle::OnDisable() {
  if (auto* nav = GetWorld().GetSystem<NavigationSystem>()) nav->MarkDirty();
}

}  // namespace cs
