// Collider: the base of the box, sphere and capsule colliders.
//
// A collider gives its node a shape in the physics world: a solid one (rigid bodies bounce off
// it, collision events) or, with `isTrigger`, a trigger area (nothing bounces; trigger events).
// The shape sits at `center` in the node's local space and follows the node's world position,
// rotation and scale; sizes are local too and scale with the node's lossy scale.
//
// Lifetime: the collider takes part while it is enabled, its node is active in the spawned scene
// and the world has a PhysicsWorld (OnEnable registers it, OnDisable removes it; without the
// system it simply does nothing). Edits to the fields and moves of the node are picked up at the
// next fixed step. A collider belongs to the nearest enabled Rigidbody on its node or above it
// (found when it is enabled); solid colliders of a body move with the simulated body.
//
// Leaving: when a collider is disabled, its node deactivated or destroyed, every trigger and
// collision it was part of ends at once: the exit callbacks run right there, inside its OnDisable
// (for a destruction: when it runs at the end of the frame), on both sides, its own node's
// components included, so no trigger area keeps a stale occupant.
#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace cs {

class PhysicsWorld;
class Rigidbody;
namespace physics {
struct WorldImpl;
}

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Capsule };

  ~Collider() override;

  /// A trigger area reports overlaps and stops nothing.
  bool isTrigger = false;
  /// Centre of the shape in the node's local space.
  glm::vec3 center{0.0f};

  Shape ShapeType() const { return _shape; }
  /// The rigid body this collider belongs to while it is simulated, or nullptr.
  Rigidbody* AttachedRigidbody() const { return _attachedBody; }
  /// True while the collider is part of a physics world.
  bool IsSimulated() const { return _physics != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  explicit Collider(Shape shape) : _shape(shape) {}

 private:
  friend class PhysicsWorld;
  friend struct physics::WorldImpl;

  Shape _shape;
  PhysicsWorld* _physics = nullptr;
  Rigidbody* _attachedBody = nullptr;
  std::uint32_t _slot = 0;
  // Bumped at every registration, so events gathered for an earlier registration are dropped.
  std::uint32_t _registration = 0;
};

}  // namespace cs
