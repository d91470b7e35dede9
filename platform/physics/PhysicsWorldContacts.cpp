// The contact half of WorldImpl: trigger pairs answered in the near callback, solid contacts read
// from the library's manifolds, the per-step comparison of pair lists and the delivery of events.
#include <algorithm>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/Node.h"

namespace cs::physics {

namespace {

// Solid contact points count while the surfaces are at most this far apart (metres): the library
// keeps points a little before real contact, and a resting body hovers around zero.
constexpr float kContactOffset = 0.01f;

// Cached answer of a trigger pair, kept in the broadphase pair between steps.
constexpr int kUntested = 0;
constexpr int kApart = 1;
constexpr int kOverlapping = 2;

const ObjectTag* TagOf(const btCollisionObject* o) { return static_cast<const ObjectTag*>(o->getUserPointer()); }

}  // namespace

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const ObjectTag* t0 = TagOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
  const ObjectTag* t1 = TagOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
  if (t0 != nullptr && t1 != nullptr && (t0->trigger || t1->trigger)) {
    static_cast<Dispatcher&>(dispatcher).Impl().TriggerPair(pair, *t0, *t1);
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void WorldImpl::TriggerPair(btBroadphasePair& pair, const ObjectTag& t0, const ObjectTag& t1) {
  if (t0.kind == TagKind::Collider && t1.kind == TagKind::Collider) {
    bool overlap;
    if (pair.m_internalTmpValue != kUntested && t0.changedStep != step && t1.changedStep != step) {
      overlap = pair.m_internalTmpValue == kOverlapping;  // neither moved: last step's answer stands
    } else {
      overlap = Overlaps(colliders[t0.slot]->place, colliders[t1.slot]->place);
      pair.m_internalTmpValue = overlap ? kOverlapping : kApart;
    }
    if (overlap) current.push_back(PairRecord::Of(t0.slot, t1.slot, true));
    return;
  }
  // A trigger against a body's compound: test each solid child where the body is now.
  const ObjectTag& bodyTag = t0.kind == TagKind::Body ? t0 : t1;
  const ObjectTag& other = t0.kind == TagKind::Body ? t1 : t0;
  if (other.kind != TagKind::Collider) return;
  const ColliderEntry& trigger = *colliders[other.slot];
  const BodyEntry& b = *bodies[bodyTag.slot];
  glm::vec3 position;
  glm::mat3 axes;
  ToGlm(b.body->getWorldTransform(), position, axes);
  for (const std::uint32_t slot : b.children) {
    const ColliderEntry& c = *colliders[slot];
    if ((c.tag.layerBits & trigger.tag.collideMask) == 0 || (trigger.tag.layerBits & c.tag.collideMask) == 0) continue;
    if (c.node == trigger.node) continue;
    if (Overlaps(Placed(c.place, position, axes), trigger.place)) current.push_back(PairRecord::Of(slot, other.slot, true));
  }
}

void WorldImpl::GatherCollisions() {
  auto slotOf = [this](const ObjectTag& t, int index) -> int {
    if (t.kind == TagKind::Collider) return static_cast<int>(t.slot);
    const BodyEntry& b = *bodies[t.slot];
    return index >= 0 && static_cast<std::size_t>(index) < b.children.size() ? static_cast<int>(b.children[index]) : -1;
  };
  auto velocityOf = [this](std::uint32_t slot) {
    const BodyEntry* b = BodyOf(*colliders[slot]);
    return b != nullptr ? b->velocity : glm::vec3(0.0f);
  };
  const int manifolds = dispatcher->getNumManifolds();
  for (int k = 0; k < manifolds; ++k) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(k);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const ObjectTag* t0 = TagOf(m->getBody0());
    const ObjectTag* t1 = TagOf(m->getBody1());
    if (t0 == nullptr || t1 == nullptr || t0->trigger || t1->trigger) continue;
    // The library keeps one manifold per pair of shapes (per pair of children for compounds).
    const btManifoldPoint& first = m->getContactPoint(0);
    const int s0 = slotOf(*t0, first.m_index0);
    const int s1 = slotOf(*t1, first.m_index1);
    if (s0 < 0 || s1 < 0 || s0 == s1) continue;
    const bool swapped = s0 > s1;
    CollisionInfo info;
    info.contactOffset = static_cast<std::uint32_t>(contacts.size());
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > kContactOffset) continue;
      if (slotOf(*t0, p.m_index0) != s0 || slotOf(*t1, p.m_index1) != s1) continue;
      ContactPoint c;
      c.point = 0.5f * (ToGlm(p.getPositionWorldOnA()) + ToGlm(p.getPositionWorldOnB()));
      // The library's normal points from the second object to the first; records are kept from
      // the lower slot's side.
      const glm::vec3 n = ToGlm(p.m_normalWorldOnB);
      c.normal = swapped ? -n : n;
      c.separation = p.getDistance();
      contacts.push_back(c);
    }
    info.contactCount = static_cast<std::uint32_t>(contacts.size()) - info.contactOffset;
    if (info.contactCount == 0) continue;
    PairRecord r = PairRecord::Of(static_cast<std::uint32_t>(s0), static_cast<std::uint32_t>(s1), false);
    info.relativeVelocity = velocityOf(r.B()) - velocityOf(r.A());
    r.info = static_cast<std::uint32_t>(collisions.size());
    collisions.push_back(info);
    current.push_back(r);
  }
}

void WorldImpl::DiffPairs() {
  std::sort(current.begin(), current.end());
  current.erase(std::unique(current.begin(), current.end(),
                            [](const PairRecord& a, const PairRecord& b) { return a.order == b.order; }),
                current.end());
  // Three merges over the two sorted lists, so a step reports all exits, then enters, then stays:
  // a worker stepping from one area straight into the next leaves the first before entering.
  for (int pass = 0; pass < 3; ++pass) {
    std::size_t i = 0, j = 0;
    while (i < pairs.size() || j < current.size()) {
      if (j == current.size() || (i < pairs.size() && pairs[i] < current[j])) {
        if (pass == 0) QueueEvent(EventKind::Exit, pairs[i]);
        ++i;
      } else if (i == pairs.size() || current[j] < pairs[i]) {
        if (pass == 1) QueueEvent(EventKind::Enter, current[j]);
        ++j;
      } else {
        if (pass == 2) QueueEvent(EventKind::Stay, current[j]);
        ++i;
        ++j;
      }
    }
  }
  pairs.swap(current);
}

void WorldImpl::QueueEvent(EventKind kind, const PairRecord& r) {
  const Collider* a = colliders[r.A()]->collider;
  const Collider* b = colliders[r.B()]->collider;
  PendingEvent& e = events.emplace_back();
  e.kind = kind;
  e.trigger = r.Trigger();
  e.slotA = r.A();
  e.slotB = r.B();
  e.a = a;
  e.b = b;
  e.registrationA = a->_registration;
  e.registrationB = b->_registration;
  if (kind == EventKind::Exit) {
    e.leavingA = const_cast<Collider*>(a);
    e.leavingB = const_cast<Collider*>(b);
    e.bodyA = a->_attachedBody;
    e.bodyB = b->_attachedBody;
  } else if (r.info != PairRecord::kNoInfo) {
    const CollisionInfo& info = collisions[r.info];
    e.contactOffset = info.contactOffset;
    e.contactCount = info.contactCount;
    e.relativeVelocity = info.relativeVelocity;
  }
}

void WorldImpl::QueueExits(std::uint32_t slot) {
  for (const PairRecord& r : pairs) {
    if (r.A() != slot && r.B() != slot) continue;
    // Leaving during delivery, before this pair's enter was delivered: neither side has heard
    // of the pair, so the enter is dropped and no exit follows.
    bool unheard = false;
    if (dispatching) {
      const Collider* a = colliders[r.A()]->collider;
      const Collider* b = colliders[r.B()]->collider;
      for (std::size_t i = dispatchIndex + 1; i < events.size(); ++i) {
        PendingEvent& e = events[i];
        if (e.kind == EventKind::Enter && e.trigger == r.Trigger() && e.a == a && e.b == b) {
          e.kind = EventKind::Dropped;
          unheard = true;
          break;
        }
      }
    }
    if (!unheard) QueueEvent(EventKind::Exit, r);
  }
  std::erase_if(pairs, [slot](const PairRecord& r) { return r.A() == slot || r.B() == slot; });
}

void WorldImpl::Flush() {
  // Re-entrant calls (a callback disabling a collider queues its exits) join the running loop.
  if (dispatching) return;
  dispatching = true;
  for (std::size_t i = 0; i < events.size(); ++i) {
    dispatchIndex = i;
    if (events[i].kind == EventKind::Dropped) continue;
    PendingEvent e = events[i];  // a copy: callbacks may append to the queue
    Deliver(e);
  }
  events.clear();
  dispatching = false;
}

namespace {

void DeliverSide(const PendingEvent& e, const Weak<Collider>& self, const Weak<Collider>& other,
                 const Weak<Rigidbody>& selfBody, const Weak<Rigidbody>& otherBody,
                 std::span<const ContactPoint> contacts, const glm::vec3& relativeVelocity) {
  for (int pass = 0; pass < 2; ++pass) {
    Collider* s = self.Get();
    if (s == nullptr) return;
    Node* node = &s->GetNode();
    if (pass == 1) {
      // The body's node hears its colliders' contacts too, when it is another node.
      Rigidbody* rb = selfBody.Get();
      if (rb == nullptr || &rb->GetNode() == node) return;
      node = &rb->GetNode();
    }
    for (std::size_t i = 0; i < node->ComponentCount(); ++i) {
      Collider* me = self.Get();
      Collider* them = other.Get();
      if (me == nullptr || them == nullptr || (pass == 1 && !selfBody)) return;
      Component* c = node->ComponentAt(i);
      if (!c->IsAwake()) continue;
      if (e.trigger) {
        switch (e.kind) {
          case EventKind::Enter: c->OnTriggerEnter(*them); break;
          case EventKind::Stay: c->OnTriggerStay(*them); break;
          case EventKind::Exit: c->OnTriggerExit(*them); break;
          case EventKind::Dropped: return;
        }
      } else {
        Collision collision;
        collision.collider = them;
        collision.node = &them->GetNode();
        collision.rigidbody = otherBody.Get();
        collision.thisCollider = me;
        collision.contacts = contacts;
        collision.relativeVelocity = relativeVelocity;
        switch (e.kind) {
          case EventKind::Enter: c->OnCollisionEnter(collision); break;
          case EventKind::Stay: c->OnCollisionStay(collision); break;
          case EventKind::Exit: c->OnCollisionExit(collision); break;
          case EventKind::Dropped: return;
        }
      }
    }
  }
}

}  // namespace

void WorldImpl::Deliver(const PendingEvent& e) {
  Weak<Collider> a, b;
  Weak<Rigidbody> bodyA, bodyB;
  if (e.kind == EventKind::Exit) {
    a = e.leavingA;
    b = e.leavingB;
    bodyA = e.bodyA;
    bodyB = e.bodyB;
  } else {
    // An enter or stay gathered before one side left (or left and came back) is stale.
    auto current = [this](std::uint32_t slot, const Collider* c, std::uint32_t registration) -> Collider* {
      const ColliderEntry* entry = slot < colliders.size() ? colliders[slot].get() : nullptr;
      return entry != nullptr && entry->collider == c && c->_registration == registration ? entry->collider : nullptr;
    };
    Collider* ca = current(e.slotA, e.a, e.registrationA);
    Collider* cb = current(e.slotB, e.b, e.registrationB);
    if (ca == nullptr || cb == nullptr) return;
    a = ca;
    b = cb;
    bodyA = ca->_attachedBody;
    bodyB = cb->_attachedBody;
  }
  if (!a || !b) return;
  const std::span<ContactPoint> points(contacts.data() + e.contactOffset, e.contactCount);
  DeliverSide(e, a, b, bodyA, bodyB, points, e.relativeVelocity);
  for (ContactPoint& p : points) p.normal = -p.normal;
  DeliverSide(e, b, a, bodyB, bodyA, points, -e.relativeVelocity);
}

}  // namespace cs::physics
