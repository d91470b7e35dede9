// WorldImpl: the inside of PhysicsWorld (internal to platform/physics).
//
// How the pieces fit:
// - Every collider has an entry with its shape and the state it was last synced from (node
//   matrix, fields, layer). A collider outside any rigid body, and every trigger, is its own
//   collision object; the solid colliders of a body are children of the body's compound shape.
// - Each collision object carries an ObjectTag (its user pointer): layer bits, trigger/dynamic
//   flags and the step it last changed. The broadphase asks the tags whether a pair is wanted, so
//   pairs that can never report (static against static, layers that do not collide, colliders of
//   one body) are never made.
// - Trigger pairs never reach the library's narrowphase: the near callback answers them with the
//   exact closed-form tests of ShapeGeometry, and reuses the previous answer (kept in the pair
//   itself) when neither side changed. Nothing is cached in contact manifolds, so nothing goes
//   stale after a fast pass-through. Solid pairs go through the library and its manifolds.
// - The step's overlapping pairs are gathered into a sorted list and compared with the previous
//   step's list: new pairs enter, kept pairs stay, missing pairs exit.
#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <memory>
#include <span>
#include <vector>

#include "platform/container/SlotList.h"
#include "platform/physics/BulletIncludes.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/scene/Object.h"

namespace cs {
class Node;
class PhysicsWorld;
class World;
}  // namespace cs

namespace cs::physics {

enum class TagKind : std::uint8_t { Collider, Body };

struct ObjectTag {
  TagKind kind = TagKind::Collider;
  std::uint32_t slot = 0;
  const Node* node = nullptr;
  int body = -1;  // the owning body's slot (a body's own tag: its slot), -1 for none
  std::uint32_t layerBits = 0;
  std::uint32_t collideMask = 0;
  bool trigger = false;
  bool dynamic = false;
  std::uint32_t changedStep = 0;  // last step the object moved or changed shape
};

struct ShapeParams {
  glm::vec3 center{0.0f};
  glm::vec3 dims{0.0f};  // box: size; sphere: (radius); capsule: (radius, height)
  bool trigger = false;
  bool operator==(const ShapeParams&) const = default;
};

struct ColliderEntry {
  ObjectTag tag;
  Collider* collider = nullptr;
  Node* node = nullptr;
  std::unique_ptr<btConvexInternalShape> shape;
  std::unique_ptr<btCollisionObject> object;  // own object; null while a child of a body's compound
  int childIndex = -1;
  ShapeParams params;
  int layer = 0;
  glm::mat4 matrix{0.0f};    // the node's world matrix when last synced
  WorldShape place;          // in the world (own object) or relative to the body (child)
  std::uint16_t mobile = 0;  // steps left during which an unmoved object is kept among the moving ones
};

struct BodyParams {
  float mass = 1.0f, drag = 0.0f, angularDrag = 0.0f;
  bool useGravity = true, isKinematic = false;
  unsigned constraints = 0;
  bool operator==(const BodyParams&) const = default;
};

struct BodyEntry {
  ObjectTag tag;
  Rigidbody* rb = nullptr;
  Node* node = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<std::uint32_t> children;  // solid colliders, in compound order
  BodyParams params;
  bool inWorld = false;
  bool massDirty = false;
  glm::mat4 matrix{0.0f};
  glm::vec3 velocity{0.0f};  // linear velocity for relative velocities of this step's contacts
};

// One pair of colliders reported by a step, as a single sortable integer: the lower slot, the
// higher slot and whether it is a trigger pair. Solid pairs also point at their contact data.
struct PairRecord {
  std::uint64_t order = 0;
  std::uint32_t info = kNoInfo;  // index into WorldImpl::collisions for solid pairs
  static constexpr std::uint32_t kNoInfo = 0xffffffffu;

  static PairRecord Of(std::uint32_t s0, std::uint32_t s1, bool trigger) {
    const std::uint64_t lo = s0 < s1 ? s0 : s1, hi = s0 < s1 ? s1 : s0;
    return {(lo << 33) | (hi << 1) | (trigger ? 1u : 0u), kNoInfo};
  }
  std::uint32_t A() const { return static_cast<std::uint32_t>(order >> 33); }
  std::uint32_t B() const { return static_cast<std::uint32_t>(order >> 1); }
  bool Trigger() const { return (order & 1u) != 0; }
  bool operator<(const PairRecord& o) const { return order < o.order; }
};

struct CollisionInfo {
  std::uint32_t contactOffset = 0, contactCount = 0;
  glm::vec3 relativeVelocity{0.0f};  // the higher slot's velocity minus the lower's
};

enum class EventKind : std::uint8_t { Enter, Stay, Exit, Dropped };

// A report waiting for delivery. Enters and stays name their colliders by slot and registration
// and are checked against the slot table when their turn comes (cheap, and a collider that left
// meanwhile is recognised). Exits hold weak handles, because their collider may already have left
// the table.
struct PendingEvent {
  EventKind kind = EventKind::Stay;
  bool trigger = false;
  std::uint32_t slotA = 0, slotB = 0;
  std::uint32_t registrationA = 0, registrationB = 0;
  const Collider* a = nullptr;
  const Collider* b = nullptr;
  Weak<Collider> leavingA, leavingB;
  Weak<Rigidbody> bodyA, bodyB;
  std::uint32_t contactOffset = 0, contactCount = 0;
  glm::vec3 relativeVelocity{0.0f};  // b's minus a's
};

struct WorldImpl;

struct RayStackEntry {
  const btDbvtNode* node;
  float t;
};

/// Routes the library's per-pair narrowphase through WorldImpl::TriggerPair for trigger pairs.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

class Dispatcher final : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* configuration, WorldImpl& impl)
      : btCollisionDispatcher(configuration), _impl(impl) {
    setNearCallback(&NearCallback);
  }
  WorldImpl& Impl() const { return _impl; }

 private:
  WorldImpl& _impl;
};

/// Decides from the two objects' tags whether the broadphase keeps a pair.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

/// The library's dynamics world, minus its per-step bounds refresh of every object: the physics
/// world refreshes the bounds of what moved itself, so still objects cost nothing.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override {}
};

struct WorldImpl {
  explicit WorldImpl(PhysicsWorld& owner);
  ~WorldImpl();

  // ---- registration (PhysicsWorldImpl.cpp) ----
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c, bool report);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void ScanExisting(World& world);

  // ---- the step ----
  void Step(World& world, float dt);
  void SyncBodies();
  void SyncColliders();
  void FinishBodies();
  void WriteBackBodies();

  // ---- helpers ----
  Rigidbody* FindBody(const Node& node) const;
  void Attach(ColliderEntry& e);
  void Detach(ColliderEntry& e);
  void RebuildCompound(BodyEntry& b);
  void ApplyBodyParams(BodyEntry& b, const BodyParams& p, bool first);
  void UpdateMass(BodyEntry& b);
  void ReadLayer(ColliderEntry& e);
  void RefreshLayers();
  void ComputePlacement(ColliderEntry& e);
  void ApplyShapeSize(ColliderEntry& e);
  void AddOwnObject(ColliderEntry& e);
  BodyEntry* BodyOf(const ColliderEntry& e) const {
    return e.tag.body >= 0 ? bodies[static_cast<std::size_t>(e.tag.body)].get() : nullptr;
  }

  // ---- contacts (PhysicsWorldContacts.cpp) ----
  void TriggerPair(btBroadphasePair& pair, const ObjectTag& t0, const ObjectTag& t1);
  void GatherCollisions();
  void DiffPairs();
  void QueueEvent(EventKind kind, const PairRecord& r);
  void QueueExits(std::uint32_t slot);
  void Flush();
  void Deliver(const PendingEvent& e);

  // ---- queries (PhysicsWorldQueries.cpp) ----
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
               RaycastHit& out, bool hitTriggers);
  int Overlap(const WorldShape& query, std::uint32_t layerMask, std::span<Collider*> out, bool hitTriggers);

  PhysicsWorld& owner;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<Dispatcher> dispatcher;
  std::unique_ptr<PairFilter> filter;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<DynamicsWorld> dynamics;

  SlotList<std::unique_ptr<ColliderEntry>> colliders;
  SlotList<std::unique_ptr<BodyEntry>> bodies;
  std::size_t colliderCount = 0, bodyCount = 0;

  std::uint32_t step = 0;
  std::uint32_t layerRevision = 0;
  bool scanned = false;
  float dt = 0.02f;

  std::vector<PairRecord> pairs;    // reported by the last step, sorted
  std::vector<PairRecord> current;  // being gathered for this step
  std::vector<CollisionInfo> collisions;
  std::vector<ContactPoint> contacts;
  std::vector<PendingEvent> events;
  bool dispatching = false;
  std::size_t dispatchIndex = 0;  // the event being delivered while dispatching
  std::vector<std::uint32_t> scratchSlots;
  std::vector<RayStackEntry> rayStack;
};

// Conversions between the math library and the collision library.
inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
btTransform ToBt(const glm::vec3& position, const glm::mat3& axes);
void ToGlm(const btTransform& t, glm::vec3& position, glm::mat3& axes);

}  // namespace cs::physics
