// Rigidbody: makes its node a simulated body.
//
// The solid colliders on the body's node and below it (down to the next Rigidbody) form one rigid
// shape. A dynamic body (isKinematic false) is moved by the simulation: after every fixed step its
// world position and rotation are written back to the node. Moving the node from game code
// teleports the body there (velocity kept). A kinematic body follows its node instead and pushes
// dynamic bodies out of the way with the speed it moved at. Trigger colliders under a body move
// with the node, not with the simulation, and report to the body's node as well.
//
// Units: metres, seconds, kilograms; velocities in m/s and rad/s, world space. Drag is per second:
// without other forces the velocity decays as e^(-drag·t). The body's origin is its node's origin;
// its inertia is taken from the bounds of its colliders. Bodies never sleep.
//
// Collision events need a dynamic body on at least one side: two solid colliders without one (or
// with only kinematic ones) never touch. Field edits apply at the next fixed step.
#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace cs {

class PhysicsWorld;
namespace physics {
struct WorldImpl;
}

class Rigidbody : public Component {
 public:
  /// Axes the simulation may not move or turn the body along (bit flags).
  enum class Constraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = 7u,
    FreezeRotation = 7u << 3,
    FreezeAll = 63u,
  };

  ~Rigidbody() override;

  float mass = 1.0f;  ///< kg, at least 0.001
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  Constraints constraints = Constraints::None;

  glm::vec3 Velocity() const;
  /// No effect on a kinematic body, whose speed comes from how its node moves.
  void SetVelocity(const glm::vec3& velocity);
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& radiansPerSecond);
  /// A force in newtons acting through the next fixed step (simulated dynamic bodies only).
  void AddForce(const glm::vec3& force);
  /// An impulse in N·s changing the velocity at once (simulated dynamic bodies only).
  void AddImpulse(const glm::vec3& impulse);

  /// True while the body is part of a physics world.
  bool IsSimulated() const { return _physics != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct physics::WorldImpl;

  PhysicsWorld* _physics = nullptr;
  std::uint32_t _slot = 0;
  // Kept while not simulated, handed to the body when it joins a world.
  glm::vec3 _velocity{0.0f};
  glm::vec3 _angularVelocity{0.0f};
};

constexpr Rigidbody::Constraints operator|(Rigidbody::Constraints a, Rigidbody::Constraints b) {
  return static_cast<Rigidbody::Constraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasFlag(Rigidbody::Constraints set, Rigidbody::Constraints flag) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

}  // namespace cs
