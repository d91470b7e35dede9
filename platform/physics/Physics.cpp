/*
 * Looks up the world's PhysicsWorld on every call and passes the query on to it.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

namespace cs {

PhysicsWorld* Physics::Of(const World& world) { return world.GetSystem<PhysicsWorld>(); }

bool Physics::Raycast(const World& world, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      std::uint32_t layerMask, RaycastHit& out, bool hitTriggers) {
  const PhysicsWorld* physics = Of(world);
  // The null test comes first, so without the system the result is false and out stays untouched.
  return physics != nullptr && physics->Raycast(origin, direction, maxDistance, layerMask, out, hitTriggers);
}

}  // namespace cs
