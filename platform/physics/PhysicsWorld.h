// PhysicsWorld: the world's collision and rigid-body system.
//
// Added by the game with world.AddSystem<PhysicsWorld>() (before the scene is spawned; colliders
// already live when it is added join at its first fixed step). Colliders and rigid bodies
// register themselves while enabled and active. Each fixed step (50 Hz, after the components'
// FixedUpdate) it:
//   1. picks up what moved or changed: a collider is re-synced only when its node's world matrix,
//      its fields or its layer changed, so still scenery costs nothing;
//   2. simulates rigid bodies and writes dynamic bodies' poses back to their nodes;
//   3. works out which pairs overlap (triggers) or touch (solids) and reports, per pair, Enter on
//      the first step, Stay on each following step and Exit on the step it ends. All reports of a
//      step are gathered first and then delivered: exits, then enters, then stays.
//
// Who reports: a pair of colliders on layers that collide (see Layers), not on the same node and
// not of the same rigid body. A trigger reports any collider overlapping it, trigger or solid,
// with or without rigid bodies: characters moved by navigation agents need none. Two solid
// colliders report collisions only when at least one belongs to a dynamic body. Each report goes
// to every awake component (enabled or not) of the collider's node and, if the collider belongs to
// a rigid body on another node, of the body's node too; both sides are told.
//
// Leaving: a collider that stops taking part ends its pairs at once, with exits to both sides.
// Disabling it or deactivating its node reports them inside that call (from the collider's
// OnDisable); destroying it reports them when the destruction runs at the end of the frame, so
// that frame's fixed step may still report a stay. Nothing is reported for it afterwards.
//
// Callbacks may destroy, disable or move anything. A report already being delivered reaches all
// its receivers; a queued enter or stay for a collider that left meanwhile (or left and came
// back) is dropped, and if its enter had not been delivered yet no exit follows either, so each
// side always hears enter … exit in balance. Deliveries go through weak handles.
//
// Queries see colliders where the last fixed step (or their registration) put them. Only enabled
// colliders of active nodes are ever found. Hot paths allocate nothing in steady state.
#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <span>

#include "platform/camera/Ray.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/WorldSystem.h"

namespace cs {

class Collider;
class Rigidbody;
namespace physics {
struct WorldImpl;
}

class PhysicsWorld final : public WorldSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void OnFixedStep(World& world, float fixedDt) override;

  /// m/s², (0, -9.81, 0) by default.
  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& gravity);

  /// The nearest collider the ray meets within maxDistance whose node's layer is in layerMask.
  /// The direction need not be normalised (a zero direction hits nothing). A ray that starts
  /// inside a collider does not hit that collider. Triggers count unless hitTriggers is false.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
               RaycastHit& out, bool hitTriggers = true) const;
  /// The same for a ray as cameras make them.
  bool Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& out,
               bool hitTriggers = true) const {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, out, hitTriggers);
  }

  /// Colliders overlapping the sphere, written to `out` (each at most once); returns how many were
  /// written. Colliders beyond the buffer's size are left out.
  int OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask, std::span<Collider*> out,
                    bool hitTriggers = true) const;
  /// As OverlapSphere, for a box of the given half extents and rotation.
  int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                 std::uint32_t layerMask, std::span<Collider*> out, bool hitTriggers = true) const;

  /// Colliders and bodies taking part now, and pairs reported by the last step (diagnostics).
  std::size_t ColliderCount() const;
  std::size_t BodyCount() const;
  std::size_t PairCount() const;
  /// Fixed steps simulated so far.
  std::uint32_t StepCount() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend struct physics::WorldImpl;

  std::unique_ptr<physics::WorldImpl> _impl;
};

}  // namespace cs
