#include "platform/navigation/NavFloor.h"

#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/World.h"

namespace cs {

std::array<glm::vec3, 4> NavFloor::TopFace() const {
  const Node& node = GetNode();
  const glm::vec3 h = size * 0.5f;
  // Wound -x-z, -x+z, +x+z, +x-z: the normal of that order points along +Y.
  return {
      node.TransformPoint(center + glm::vec3(-h.x, h.y, -h.z)), node.TransformPoint(center + glm::vec3(-h.x, h.y, h.z)),
      node.TransformPoint(center + glm::vec3(h.x, h.y, h.z)), node.TransformPoint(center + glm::vec3(h.x, h.y, -h.z))};
}

void NavFloor::OnEnable() {
  if (auto* nav = GetWorld().GetSystem<NavigationSystem>()) nav->MarkDirty();
}

void NavFloor::OnDisable() {
  if (auto* nav = GetWorld().GetSystem<NavigationSystem>()) nav->MarkDirty();
}

}  // namespace cs
