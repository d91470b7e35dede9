// Collision: what a component learns about a contact between two solid colliders.
//
// Handed to OnCollisionEnter / OnCollisionStay / OnCollisionExit of every component of the
// touching collider's node (and of its rigid body's node, when that is another node). Everything
// is seen from the receiving side: `collider`, `node` and `rigidbody` are the other side's,
// `thisCollider` is the receiver's own collider, contact normals point towards the receiver and
// `relativeVelocity` is the other side's velocity minus the receiver's (m/s, taken before the
// step resolved the contact; zero for colliders without a rigid body).
//
// Lifetime: the record and its contact span are valid only during the call. Copy the points out
// to keep them. Exit records carry no contact points. The pointers stay valid until the end of the
// frame even if a callback destroys the objects (destruction is deferred).
#pragma once
#include <glm/vec3.hpp>
#include <span>

#include "platform/physics/ContactPoint.h"

namespace cs {

class Collider;
class Node;
class Rigidbody;

struct Collision {
  Collider* collider = nullptr;
  Node* node = nullptr;
  Rigidbody* rigidbody = nullptr;
  Collider* thisCollider = nullptr;
  std::span<const ContactPoint> contacts;
  glm::vec3 relativeVelocity{0.0f};
};

}  // namespace cs
