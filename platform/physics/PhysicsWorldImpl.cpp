/*
 * Mirrors the scene's colliders and rigid bodies into a Bullet world and advances it in fixed
 * steps. Registration gives a component a slot, an entry and a tag; Attach then makes the collider
 * a child of its body's compound or an object of its own. A step pulls changes from nodes and
 * component fields into the entries, simulates, writes dynamic poses back to the nodes and turns
 * overlaps into events. Changes are found by comparison with the matrix and fields saved at the
 * last sync, so code that writes a node must update the saved copy too.
 */
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

namespace cs::physics {

namespace {

// Boxes are rounded by the collision margin in the library's solid contacts; a small margin keeps
// the rounding to a centimetre (trigger tests and ray casts are exact anyway).
constexpr float kBoxMargin = 0.01f;
// Floor for shape sizes, so a collider scaled down to nothing keeps a positive scaling.
constexpr float kMinSize = 1e-4f;
// A collider that moved stays among the broadphase's moving objects for this many steps (10 s)
// after it stops: moving between the broadphase's two trees allocates, and characters that wait
// at a shelf or a register and walk on would otherwise do it at every pause. Keeping a still
// object there costs one bounds check per step.
constexpr std::uint16_t kMobileSteps = 500;

// Shapes are made at unit size and sized through their scaling, so a collider whose node scales
// (items pop in and out with scale tweens) is resized in place, without a new shape.
void SizeBox(btBoxShape& box, const glm::vec3& half) {
  const glm::vec3 h = glm::max(half, glm::vec3(kMinSize));
  // The margin is at most half the thinnest half extent: a plate with halves (0.5, 0.5, 0.004)
  // gets 0.002 instead of 0.01, which would be thicker than the plate.
  box.setMargin(std::min(kBoxMargin, 0.5f * std::min({h.x, h.y, h.z})));
  box.setLocalScaling(ToBt(h));
}

// The unit capsule has radius 1 and half segment 1 along y, so the scaling is the size itself:
// radius 0.3 and half segment 0.6 give (0.3, 0.6, 0.3).
void SizeCapsule(btCapsuleShape& capsule, float radius, float halfSegment) {
  const float r = std::max(radius, kMinSize);
  capsule.setLocalScaling(btVector3(r, std::max(halfSegment, kMinSize), r));
}

// Copies the raw local fields, so that a plain comparison with the last copy reveals an edit. Node
// scale is left out because a change of it shows in the node's matrix.
ShapeParams ReadParams(const Collider& c) {
  ShapeParams p;
  p.center = c.center;
  p.trigger = c.isTrigger;
  switch (c.ShapeType()) {
    case Collider::Shape::Box:
      p.dims = static_cast<const BoxCollider&>(c).size;
      break;
    case Collider::Shape::Sphere:
      p.dims = {static_cast<const SphereCollider&>(c).radius, 0.0f, 0.0f};
      break;
    case Collider::Shape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      p.dims = {cap.radius, cap.height, 0.0f};
      break;
    }
  }
  return p;
}

// Shape dimensions in world units from the local fields and the node's (absolute) lossy scale.
glm::vec3 ScaledHalf(Collider::Shape shape, const glm::vec3& dims, const glm::vec3& scale) {
  switch (shape) {
    case Collider::Shape::Box:
      return 0.5f * glm::abs(dims) * scale;
    case Collider::Shape::Sphere:
      // A sphere cannot stretch, so the largest axis wins: radius 0.5 under scale (1, 2, 1)
      // becomes 1.
      return {std::abs(dims.x) * std::max({scale.x, scale.y, scale.z}), 0.0f, 0.0f};
    case Collider::Shape::Capsule:
    default: {
      const float r = std::abs(dims.x) * std::max(scale.x, scale.z);
      // The height includes both caps and cannot fall below the diameter. Radius 0.5 and height 2
      // give a half segment of 0.5; height 0.6 is raised to 1, which leaves a segment of 0, a
      // sphere.
      const float h = std::max(std::abs(dims.y) * scale.y, 2.0f * r);
      return {r, 0.5f * h - r, 0.0f};
    }
  }
}

BodyParams ReadParams(const Rigidbody& rb) {
  BodyParams p;
  p.mass = rb.mass;
  p.drag = rb.drag;
  p.angularDrag = rb.angularDrag;
  p.useGravity = rb.useGravity;
  p.isKinematic = rb.isKinematic;
  p.constraints = static_cast<unsigned>(rb.constraints);
  return p;
}

// Absorbs the rounding that appears when a child's placement is recomputed from world poses after
// its body moved. The shape kind is not compared, so both placements must belong to one collider.
bool Near(const WorldShape& a, const WorldShape& b) {
  constexpr float kEps = 1e-5f;
  auto close = [](const glm::vec3& x, const glm::vec3& y) {
    const glm::vec3 d = glm::abs(x - y);
    return d.x <= kEps && d.y <= kEps && d.z <= kEps;
  };
  return close(a.position, b.position) && close(a.half, b.half) && close(a.axes[0], b.axes[0]) &&
         close(a.axes[1], b.axes[1]) && close(a.axes[2], b.axes[2]);
}

// Takes position and rotation but no scale; scale goes into the child shapes and their offsets
// instead.
btTransform BodyTransformOf(const Node& node) { return btTransform(ToBt(node.Rotation()), ToBt(node.Position())); }

// The compound child pair test the library calls for children of compound shapes: children whose
// layers do not collide never touch, even though their bodies' proxies were paired.
bool ChildPairFilter(const btCollisionShape* s0, const btCollisionShape* s1) {
  // A compound carries its body's tag, so these tags may be a collider's own or a body's with the
  // bits of its children combined. Both sides must accept the other's layer, and a shape without a
  // tag is let through.
  const auto* a = static_cast<const ObjectTag*>(s0->getUserPointer());
  const auto* b = static_cast<const ObjectTag*>(s1->getUserPointer());
  if (a == nullptr || b == nullptr) return true;
  return (a->layerBits & b->collideMask) != 0 && (b->layerBits & a->collideMask) != 0;
}

}  // namespace

btTransform ToBt(const glm::vec3& position, const glm::mat3& axes) {
  // glm indexes by column while this constructor reads row by row, so each glm column is spread
  // over the three rows. Passing the columns straight through would give the inverse rotation.
  const btMatrix3x3 basis(axes[0][0], axes[1][0], axes[2][0],  //
                          axes[0][1], axes[1][1], axes[2][1],  //
                          axes[0][2], axes[1][2], axes[2][2]);
  return btTransform(basis, ToBt(position));
}

void ToGlm(const btTransform& t, glm::vec3& position, glm::mat3& axes) {
  position = ToGlm(t.getOrigin());
  const btMatrix3x3& m = t.getBasis();
  for (int c = 0; c < 3; ++c) axes[c] = ToGlm(m.getColumn(c));
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  const auto* a = static_cast<const ObjectTag*>(o0->getUserPointer());
  const auto* b = static_cast<const ObjectTag*>(o1->getUserPointer());
  // Objects without a tag never pair, so the user pointer has to be set before an object enters
  // the world.
  if (a == nullptr || b == nullptr) return false;
  // Triggers also carry their owning body's slot, so a body's triggers do not report its own solid
  // colliders.
  if (a->body >= 0 && a->body == b->body) return false;
  if (a->kind == TagKind::Collider && b->kind == TagKind::Collider && a->node == b->node) return false;
  if ((a->layerBits & b->collideMask) == 0 || (b->layerBits & a->collideMask) == 0) return false;
  // Solids report only with a dynamic body on one side; without one nothing would ever touch.
  return a->trigger || b->trigger || a->dynamic || b->dynamic;
}

// ---- construction ---------------------------------------------------------------------------

WorldImpl::WorldImpl(PhysicsWorld& o) : owner(o) {
  // These hooks are library globals shared by all worlds in the process, which is why the filter
  // reads nothing but the tags.
  gCompoundChildShapePairCallback = &ChildPairFilter;
  gCompoundCompoundChildShapePairCallback = &ChildPairFilter;
  configuration = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<Dispatcher>(configuration.get(), *this);
  filter = std::make_unique<PairFilter>();
  broadphase = std::make_unique<btDbvtBroadphase>();
  // Stretch a moving object's broadphase bounds ahead of it by half its size, so a walking
  // character re-sorts into the tree every few steps instead of every step.
  broadphase->setVelocityPrediction(0.5f);
  // Replaces the library's own group and mask test, so the default groups that objects are added
  // with do not decide pairs.
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get());
  dynamics->setGravity(btVector3(0.0f, -9.81f, 0.0f));
  dynamics->setForceUpdateAllAabbs(false);
  layerRevision = Layers::Revision();
  // Reserved up front, so these lists allocate only once they outgrow the sizes given here.
  pairs.reserve(256);
  current.reserve(256);
  collisions.reserve(64);
  contacts.reserve(256);
  events.reserve(256);
  rayStack.reserve(128);
}

WorldImpl::~WorldImpl() {
  // Objects leave the library's world before it goes; the components forget this system.
  for (auto& e : colliders) {
    if (!e) continue;
    // A solid child of a body has no object of its own; it leaves with the body in the next loop.
    if (e->object) dynamics->removeCollisionObject(e->object.get());
    e->collider->_physics = nullptr;
    e->collider->_attachedBody = nullptr;
  }
  for (auto& b : bodies) {
    if (!b) continue;
    if (b->inWorld) dynamics->removeRigidBody(b->body.get());
    b->rb->_physics = nullptr;
  }
  colliders.Clear();
  bodies.Clear();
}

// ---- registration ---------------------------------------------------------------------------

Rigidbody* WorldImpl::FindBody(const Node& node) const {
  // The search starts at the node itself and goes up, so the nearest body wins and a body on a
  // child node shields its colliders from one further up.
  for (const Node* n = &node; n != nullptr; n = n->Parent()) {
    for (std::size_t i = 0; i < n->ComponentCount(); ++i) {
      auto* rb = dynamic_cast<Rigidbody*>(n->ComponentAt(i));
      // Bodies not registered with this world are passed over. RemoveBody relies on this when it
      // clears the link before attaching the colliders again.
      if (rb != nullptr && rb->_physics == &owner) return rb;
    }
  }
  return nullptr;
}

// Changes the tag alone. Existing pairs are not reconsidered until the caller rejoins the collider
// or refreshes its broadphase proxy.
void WorldImpl::ReadLayer(ColliderEntry& e) {
  e.layer = e.node->Layer();
  e.tag.layerBits = Layers::MaskOf(e.layer);
  e.tag.collideMask = Layers::CollisionMask(e.layer);
}

// Reads the tag's body slot, the saved fields and the saved matrix, so these must be current
// first. Solid children are placed relative to their body; triggers stay in world space even under
// a body and follow their node through SyncColliders.
void WorldImpl::ComputePlacement(ColliderEntry& e) {
  const glm::vec3 position = glm::vec3(e.matrix * glm::vec4(e.params.center, 1.0f));
  const glm::quat rotation = e.node->Rotation();
  e.place.shape = e.collider->ShapeType();
  e.place.half = ScaledHalf(e.place.shape, e.params.dims, glm::abs(e.node->LossyScale()));
  const BodyEntry* b = BodyOf(e);
  if (b != nullptr && !e.params.trigger) {
    if (b->node == e.node) {
      // The body's transform has no scale, so the offset must include it: center (0, 1, 0) on a
      // node scaled by 2 sits at (0, 2, 0). Leaving world poses out also keeps this free of
      // rounding as the body moves.
      e.place.position = e.params.center * e.node->LossyScale();
      e.place.axes = glm::mat3(1.0f);
    } else {
      // Brings the world pose into the body's frame: with no rotation, a body at (5, 0, 0) and a
      // collider at (5, 1, 0) give (0, 1, 0).
      const glm::quat inv = glm::inverse(b->node->Rotation());
      e.place.position = inv * (position - b->node->Position());
      e.place.axes = glm::mat3_cast(inv * rotation);
    }
  } else {
    e.place.position = position;
    e.place.axes = glm::mat3_cast(rotation);
  }
}

// The casts hold because AddCollider built the shape from the same shape kind; a collider must
// keep its kind while registered.
void WorldImpl::ApplyShapeSize(ColliderEntry& e) {
  const glm::vec3& h = e.place.half;
  switch (e.place.shape) {
    case Collider::Shape::Box:
      SizeBox(static_cast<btBoxShape&>(*e.shape), h);
      break;
    case Collider::Shape::Sphere:
      static_cast<btSphereShape&>(*e.shape).setUnscaledRadius(std::max(h.x, kMinSize));
      break;
    case Collider::Shape::Capsule:
      SizeCapsule(static_cast<btCapsuleShape&>(*e.shape), h.x, h.y);
      break;
  }
}

void WorldImpl::AddOwnObject(ColliderEntry& e) {
  e.object = std::make_unique<btCollisionObject>();
  e.object->setCollisionShape(e.shape.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (e.params.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  e.object->setCollisionFlags(flags);
  // Tag and transform go in before the object is added, because adding it computes its bounds, and
  // pairing reads the tag.
  e.object->setUserPointer(&e.tag);
  e.object->setWorldTransform(ToBt(e.place.position, e.place.axes));
  dynamics->addCollisionObject(e.object.get());
}

// Joins a collider to the nearest body, or to the world when there is none or it is a trigger. The
// body slot is set first because ComputePlacement chooses its frame by it.
void WorldImpl::Attach(ColliderEntry& e) {
  Rigidbody* rb = FindBody(*e.node);
  e.tag.body = rb != nullptr ? static_cast<int>(rb->_slot) : -1;
  e.tag.trigger = e.params.trigger;
  e.tag.changedStep = step;
  e.collider->_attachedBody = rb;
  ComputePlacement(e);
  ApplyShapeSize(e);
  if (rb != nullptr && !e.params.trigger) {
    BodyEntry& b = *bodies[rb->_slot];
    b.children.push_back(e.tag.slot);
    RebuildCompound(b);
  } else {
    AddOwnObject(e);
  }
}

// Undoes Attach but keeps the shape, so the collider can be attached again elsewhere. The body
// must be looked up before the tag's body slot is reset.
void WorldImpl::Detach(ColliderEntry& e) {
  if (e.childIndex >= 0) {
    BodyEntry& b = *BodyOf(e);
    std::erase(b.children, e.tag.slot);
    e.childIndex = -1;
    RebuildCompound(b);
  } else if (e.object) {
    dynamics->removeCollisionObject(e.object.get());
    e.object.reset();
  }
  e.tag.body = -1;
  e.collider->_attachedBody = nullptr;
}

void WorldImpl::RebuildCompound(BodyEntry& b) {
  btCompoundShape& compound = *b.compound;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  // The body's bits are the union of its children's: layer bits 01 and 10 give 11. The broadphase
  // may thus keep a pair that suits just one child, and ChildPairFilter sorts it out per child.
  // Without children the bits stay 0 and the body pairs with nothing.
  b.tag.layerBits = 0;
  b.tag.collideMask = 0;
  for (std::size_t i = 0; i < b.children.size(); ++i) {
    ColliderEntry& c = *colliders[b.children[i]];
    // This index must match the order in the compound, since SyncColliders uses it to update the
    // child's transform.
    c.childIndex = static_cast<int>(i);
    compound.addChildShape(ToBt(c.place.position, c.place.axes), c.shape.get());
    b.tag.layerBits |= c.tag.layerBits;
    b.tag.collideMask |= c.tag.collideMask;
  }
  compound.recalculateLocalAabb();
  b.tag.changedStep = step;
  UpdateMass(b);
  // Makes the broadphase find the body's pairs afresh under the new bits.
  if (b.inWorld) dynamics->refreshBroadphaseProxy(b.body.get());
}

void WorldImpl::UpdateMass(BodyEntry& b) {
  b.massDirty = false;
  btRigidBody& body = *b.body;
  if (b.params.isKinematic) {
    // Zero mass means to the library that forces and contacts cannot move the body.
    body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
  } else {
    // The floor keeps a dynamic body with mass 0 from being treated as static.
    const float mass = std::max(b.params.mass, 0.001f);
    // Stands in for a body without colliders, which has no shape to compute an inertia from.
    btVector3 inertia(mass, mass, mass);
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
  }
  body.updateInertiaTensor();
  if (b.inWorld) dynamics->updateSingleAabb(&body);
}

// Copies changed fields into the library's body. Negative drags count as 0; drag 1 becomes damping
// 0.632, so after one second without forces 0.368 of the speed is left.
void WorldImpl::ApplyBodyParams(BodyEntry& b, const BodyParams& p, bool first) {
  const bool kinematicChanged = first || p.isKinematic != b.params.isKinematic;
  btRigidBody& body = *b.body;
  // The library files a body by its static or kinematic state when it is added, so the body must
  // be out of the world while that state changes.
  if (kinematicChanged && b.inWorld) {
    dynamics->removeRigidBody(&body);
    b.inWorld = false;
  }
  b.params = p;
  b.tag.dynamic = !p.isKinematic;
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (p.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  // Bodies never go to sleep, so one whose support is taken away falls without having to be woken.
  body.setActivationState(DISABLE_DEACTIVATION);
  UpdateMass(b);
  // Drag is a decay rate; the library's damping is the fraction of velocity lost per second.
  body.setDamping(1.0f - std::exp(-std::max(p.drag, 0.0f)), 1.0f - std::exp(-std::max(p.angularDrag, 0.0f)));
  const auto c = static_cast<Rigidbody::Constraints>(p.constraints);
  using C = Rigidbody::Constraints;
  body.setLinearFactor(btVector3(HasFlag(c, C::FreezePositionX) ? 0.0f : 1.0f,
                                 HasFlag(c, C::FreezePositionY) ? 0.0f : 1.0f,
                                 HasFlag(c, C::FreezePositionZ) ? 0.0f : 1.0f));
  body.setAngularFactor(btVector3(HasFlag(c, C::FreezeRotationX) ? 0.0f : 1.0f,
                                  HasFlag(c, C::FreezeRotationY) ? 0.0f : 1.0f,
                                  HasFlag(c, C::FreezeRotationZ) ? 0.0f : 1.0f));
  // Set before the body is added, because adding it would otherwise give it the world's gravity.
  int bodyFlags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
  if (!p.useGravity) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
  body.setFlags(bodyFlags);
  if (kinematicChanged) {
    dynamics->addRigidBody(&body);
    b.inWorld = true;
  }
  // Also covers a gravity switch on a body that stayed in the world.
  body.setGravity(p.useGravity && !p.isKinematic ? dynamics->getGravity() : btVector3(0.0f, 0.0f, 0.0f));
}

void WorldImpl::AddCollider(Collider& c) {
  if (c._physics != nullptr) return;
  const std::uint32_t slot = colliders.Acquire();
  auto entry = std::make_unique<ColliderEntry>();
  ColliderEntry& e = *entry;
  // The entry lives on the heap, so the reference stays valid when the slot list grows.
  colliders[slot] = std::move(entry);
  ++colliderCount;
  e.collider = &c;
  e.node = &c.GetNode();
  e.tag.kind = TagKind::Collider;
  e.tag.slot = slot;
  e.tag.node = e.node;
  c._physics = &owner;
  c._slot = slot;
  // Tells this registration from earlier ones, so a waiting event can notice that its collider
  // left and came back.
  ++c._registration;
  (void)c.Token();  // make the liveness token now, so handles made per step allocate nothing
  e.params = ReadParams(c);
  e.matrix = e.node->LocalToWorld();
  ReadLayer(e);
  // Needed here just for the shape kind. The body slot is still -1, and Attach computes the
  // placement again once the body is known.
  ComputePlacement(e);
  switch (e.place.shape) {
    case Collider::Shape::Box:
      // Half extents of 1, so that the scaling set by SizeBox equals the wanted half extents.
      e.shape = std::make_unique<btBoxShape>(btVector3(1.0f, 1.0f, 1.0f));
      break;
    case Collider::Shape::Sphere:
      e.shape = std::make_unique<btSphereShape>(1.0f);
      break;
    case Collider::Shape::Capsule:
      e.shape = std::make_unique<btCapsuleShape>(1.0f, 2.0f);  // radius 1, core segment 2
      break;
  }
  ApplyShapeSize(e);
  e.shape->setUserPointer(&e.tag);
  Attach(e);
}

void WorldImpl::RemoveCollider(Collider& c, bool report) {
  if (c._physics != &owner) return;
  const std::uint32_t slot = c._slot;
  ColliderEntry& e = *colliders[slot];
  // Exits are made while the body link is still known, so the body's node hears them too.
  if (report) {
    QueueExits(slot);
  } else {
    // Dropped silently: a pair left in the list would count as missing at the next step and
    // produce an exit.
    std::erase_if(pairs, [slot](const PairRecord& r) { return r.A() == slot || r.B() == slot; });
  }
  Detach(e);
  c._physics = nullptr;
  c._attachedBody = nullptr;
  colliders[slot].reset();
  colliders.Release(slot);
  --colliderCount;
  // Delivered last, when the collider is already out of the table and its slot released.
  if (report) Flush();
}

void WorldImpl::AddBody(Rigidbody& rb) {
  if (rb._physics != nullptr) return;
  const std::uint32_t slot = bodies.Acquire();
  auto entry = std::make_unique<BodyEntry>();
  BodyEntry& b = *entry;
  bodies[slot] = std::move(entry);
  ++bodyCount;
  b.rb = &rb;
  b.node = &rb.GetNode();
  b.tag.kind = TagKind::Body;
  b.tag.slot = slot;
  b.tag.node = b.node;
  b.tag.body = static_cast<int>(slot);
  rb._physics = &owner;
  rb._slot = slot;
  (void)rb.Token();
  // A body has a handful of children: no bounds tree inside the compound.
  b.compound = std::make_unique<btCompoundShape>(false, 0);
  b.compound->setUserPointer(&b.tag);
  // Mass and inertia are placeholders until ApplyBodyParams sets them. There is no motion state;
  // poses pass through SyncBodies and WriteBackBodies.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.compound.get(), btVector3(1.0f, 1.0f, 1.0f));
  info.m_startWorldTransform = BodyTransformOf(*b.node);
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b.tag);
  b.body->setWorldTransform(info.m_startWorldTransform);
  // Kinematic speed is derived from the distance to this transform, so starting both at the same
  // pose avoids a false speed in the first step.
  b.body->setInterpolationWorldTransform(info.m_startWorldTransform);
  b.matrix = b.node->LocalToWorld();
  ApplyBodyParams(b, ReadParams(rb), true);
  // Restores the velocity that RemoveBody stored in the component.
  if (!rb.isKinematic) {
    b.body->setLinearVelocity(ToBt(rb._velocity));
    b.body->setAngularVelocity(ToBt(rb._angularVelocity));
  }
  // Colliders already simulated on this node or below now belong to the body.
  scratchSlots.clear();
  for (const auto& c : colliders) {
    if (c && (c->node == b.node || c->node->IsChildOf(*b.node))) scratchSlots.push_back(c->tag.slot);
  }
  for (const std::uint32_t s : scratchSlots) {
    ColliderEntry& c = *colliders[s];
    // A collider with a nearer body of its own keeps it and is not rebuilt.
    if (FindBody(*c.node) == c.collider->_attachedBody) continue;
    Detach(c);
    Attach(c);
  }
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
  if (rb._physics != &owner) return;
  const std::uint32_t slot = rb._slot;
  BodyEntry& b = *bodies[slot];
  rb._velocity = ToGlm(b.body->getLinearVelocity());
  rb._angularVelocity = ToGlm(b.body->getAngularVelocity());
  rb._physics = nullptr;  // FindBody no longer sees it
  scratchSlots.clear();
  // Matching by the tag's body slot finds triggers as well, which are not among the children.
  for (const auto& c : colliders) {
    if (c && c->tag.body == static_cast<int>(slot)) scratchSlots.push_back(c->tag.slot);
  }
  // Emptied in one go, so the compound is not rebuilt for each collider that leaves.
  b.children.clear();
  for (const std::uint32_t s : scratchSlots) {
    ColliderEntry& c = *colliders[s];
    c.childIndex = -1;
    if (c.object) {
      dynamics->removeCollisionObject(c.object.get());
      c.object.reset();
    }
    c.tag.body = -1;
    c.collider->_attachedBody = nullptr;
  }
  if (b.inWorld) dynamics->removeRigidBody(b.body.get());
  b.inWorld = false;
  // With the body unlinked, the colliders join the next body further up or become static objects.
  for (const std::uint32_t s : scratchSlots) Attach(*colliders[s]);
  bodies[slot].reset();
  bodies.Release(slot);
  --bodyCount;
}

void WorldImpl::ScanExisting(World& world) {
  std::vector<Rigidbody*> rbs;
  // Bodies go first, so that each collider finds its body at once and need not be attached twice.
  world.FindComponents<Rigidbody>(rbs);
  for (Rigidbody* rb : rbs) {
    if (rb->IsActiveAndEnabled()) AddBody(*rb);
  }
  std::vector<Collider*> cols;
  world.FindComponents<Collider>(cols);
  for (Collider* c : cols) {
    if (c->IsActiveAndEnabled()) AddCollider(*c);
  }
}

// The order matters: collider tags first, then the bodies that combine them, then the objects
// outside compounds. RebuildCompound refreshes the bodies' own proxies.
void WorldImpl::RefreshLayers() {
  for (auto& e : colliders) {
    if (e) ReadLayer(*e);
  }
  for (auto& b : bodies) {
    if (b) RebuildCompound(*b);
  }
  for (auto& e : colliders) {
    if (e && e->object) dynamics->refreshBroadphaseProxy(e->object.get());
  }
}

// ---- the step -------------------------------------------------------------------------------

void WorldImpl::Step(World& world, float fixedDt) {
  if (!scanned) {
    scanned = true;
    ScanExisting(world);
  }
  dt = fixedDt;
  // Raised before the sync, so that whatever changes there is stamped with the number of this
  // step.
  ++step;
  const std::uint32_t revision = Layers::Revision();
  if (revision != layerRevision) {
    layerRevision = revision;
    RefreshLayers();
  }
  SyncBodies();
  SyncColliders();
  // Comes after the colliders, so a body with several changed children has its mass computed once.
  FinishBodies();
  current.clear();
  collisions.clear();
  contacts.clear();
  // Zero substeps makes the library take exactly one step of the given length instead of
  // accumulating time.
  dynamics->stepSimulation(fixedDt, 0, fixedDt);
  // Nodes get their new poses before events are delivered, so receivers see the state after the
  // step.
  WriteBackBodies();
  GatherCollisions();
  DiffPairs();
  Flush();
}

void WorldImpl::SyncBodies() {
  for (auto& bp : bodies) {
    if (!bp) continue;
    BodyEntry& b = *bp;
    const BodyParams p = ReadParams(*b.rb);
    // Fields are polled by comparison, so a change made between steps takes effect at the next
    // one.
    if (!(p == b.params)) ApplyBodyParams(b, p, false);
    const glm::mat4& m = b.node->LocalToWorld();
    if (m != b.matrix) {
      // Moved by game code: a kinematic body goes there during the step (the library derives its
      // speed from the move); a dynamic body is teleported and keeps its velocity.
      b.matrix = m;
      const btTransform t = BodyTransformOf(*b.node);
      b.body->setWorldTransform(t);
      // A kinematic body keeps its old interpolation transform as the start of the move: 0.1 units
      // in a 0.02 s step gives a speed of 5.
      if (!b.params.isKinematic) b.body->setInterpolationWorldTransform(t);
      dynamics->updateSingleAabb(b.body.get());
      b.tag.changedStep = step;
    }
    if (!b.params.isKinematic) {
      b.tag.changedStep = step;  // it moves during the step
      // Taken before the simulation, because contacts are about to change it and reports need the
      // speed of approach.
      b.velocity = ToGlm(b.body->getLinearVelocity());
    }
  }
}

void WorldImpl::SyncColliders() {
  for (auto& ep : colliders) {
    if (!ep) continue;
    ColliderEntry& e = *ep;
    const ShapeParams p = ReadParams(*e.collider);
    const int layer = e.node->Layer();
    const glm::mat4& m = e.node->LocalToWorld();
    if (layer != e.layer || p.trigger != e.params.trigger) {
      // Pairing rules change: rejoin, so the broadphase re-sorts this collider's pairs.
      Detach(e);
      e.params = p;
      e.matrix = m;
      ReadLayer(e);
      Attach(e);
      continue;
    }
    const bool moved = m != e.matrix;
    const bool reshaped = !(p == e.params);
    if (e.childIndex >= 0) {
      // A child's matrix also changes whenever its body moves, so most of what gets past this test
      // ends at the Near check below.
      if (!moved && !reshaped) continue;
      e.matrix = m;
      e.params = p;
      const WorldShape before = e.place;
      ComputePlacement(e);
      if (Near(before, e.place)) {
        // Keeping the old placement lets slow drift add up. A child creeping 4e-6 per step is
        // 1.2e-5 off after three steps and gets applied; measured against the previous step alone,
        // it would be ignored forever.
        e.place = before;
        continue;
      }
      ApplyShapeSize(e);
      BodyEntry& b = *BodyOf(e);
      b.compound->updateChildTransform(e.childIndex, ToBt(e.place.position, e.place.axes), true);
      // Mass and inertia wait for FinishBodies, since more children of the same body may follow.
      b.massDirty = true;
      b.tag.changedStep = step;
    } else if (moved || reshaped) {
      e.matrix = m;
      e.params = p;
      ComputePlacement(e);
      ApplyShapeSize(e);  // the node's scale may have changed
      e.object->setWorldTransform(ToBt(e.place.position, e.place.axes));
      // Bounds must be refreshed by hand wherever an object moves, because
      // DynamicsWorld::updateAabbs does nothing.
      dynamics->updateSingleAabb(e.object.get());
      e.tag.changedStep = step;
      e.mobile = kMobileSteps;
    } else if (e.mobile > 0) {
      --e.mobile;
      btBroadphaseProxy* proxy = e.object->getBroadphaseHandle();
      // Setting the same bounds marks the proxy as recently updated, which keeps the broadphase
      // from moving it to the tree of still objects.
      broadphase->setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, dispatcher.get());
    }
  }
}

void WorldImpl::FinishBodies() {
  for (auto& bp : bodies) {
    if (bp && bp->massDirty) {
      bp->compound->recalculateLocalAabb();
      // Clears the dirty flag and refreshes the body's bounds as well.
      UpdateMass(*bp);
    }
  }
}

void WorldImpl::WriteBackBodies() {
  for (auto& bp : bodies) {
    if (!bp) continue;
    BodyEntry& b = *bp;
    if (b.params.isKinematic) {
      // The library works out a kinematic body's velocity during the step, so it is read here and
      // not in SyncBodies. The node is left alone, as game code drives it.
      b.velocity = ToGlm(b.body->getLinearVelocity());
      continue;
    }
    const btTransform& t = b.body->getWorldTransform();
    b.node->SetPositionAndRotation(ToGlm(t.getOrigin()), ToGlm(t.getRotation()));
    // Saving the matrix just produced keeps the next SyncBodies from taking the simulation's own
    // move for a teleport.
    b.matrix = b.node->LocalToWorld();
    dynamics->updateSingleAabb(b.body.get());
  }
}

}  // namespace cs::physics
