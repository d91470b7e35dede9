// Physics: shortcuts that find the world's PhysicsWorld, for code that holds only a World.
// Without the system every query finds nothing.
#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/physics/RaycastHit.h"

namespace cs {

class PhysicsWorld;
class World;

class Physics {
 public:
  static PhysicsWorld* Of(const World& world);
  static bool Raycast(const World& world, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      std::uint32_t layerMask, RaycastHit& out, bool hitTriggers = true);
};

}  // namespace cs
