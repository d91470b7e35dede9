/*
 * Forwards the public physics calls to the WorldImpl it owns, which holds the library's world, the
 * collider and body entries and the current pairs. The two overlap queries differ only in the
 * WorldShape they fill in before calling the same Overlap. SetGravity alone has follow-up work,
 * because the library's setter also reaches individual bodies.
 */
#include "platform/physics/PhysicsWorld.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/PhysicsWorldImpl.h"

namespace cs {

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<physics::WorldImpl>(*this)) {}

// Defined here, where WorldImpl is a complete type, as the unique_ptr needs that to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnFixedStep(World& world, float fixedDt) { _impl->Step(world, fixedDt); }

glm::vec3 PhysicsWorld::Gravity() const { return physics::ToGlm(_impl->dynamics->getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  _impl->dynamics->setGravity(physics::ToBt(gravity));
  // Bodies that opted out of gravity keep none.
  for (auto& b : _impl->bodies) {
    // Must run after the world's setter, which overwrites the gravity of active bodies; entries
    // can be null, hence the first test.
    if (b && (!b->params.useGravity || b->params.isKinematic)) b->body->setGravity(btVector3(0.0f, 0.0f, 0.0f));
  }
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::uint32_t layerMask, RaycastHit& out, bool hitTriggers) const {
  return _impl->Raycast(origin, direction, maxDistance, layerMask, out, hitTriggers);
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                std::span<Collider*> out, bool hitTriggers) const {
  physics::WorldShape query;
  query.shape = Collider::Shape::Sphere;
  query.position = center;
  // A sphere carries its radius in half.x; a negative radius becomes 0.
  query.half = {std::max(radius, 0.0f), 0.0f, 0.0f};
  return _impl->Overlap(query, layerMask, out, hitTriggers);
}

int PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                             std::uint32_t layerMask, std::span<Collider*> out, bool hitTriggers) const {
  physics::WorldShape query;
  query.shape = Collider::Shape::Box;
  query.position = center;
  // Normalising first keeps the axes at unit length, so a scaled quaternion cannot stretch the
  // box.
  query.axes = glm::mat3_cast(glm::normalize(rotation));
  query.half = glm::abs(halfExtents);
  return _impl->Overlap(query, layerMask, out, hitTriggers);
}

std::size_t PhysicsWorld::ColliderCount() const { return _impl->colliderCount; }
std::size_t PhysicsWorld::BodyCount() const { return _impl->bodyCount; }
std::size_t PhysicsWorld::PairCount() const { return _impl->pairs.size(); }
std::uint32_t PhysicsWorld::StepCount() const { return _impl->step; }

}  // namespace cs
