#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/World.h"

namespace cs {

Collider::~Collider() {
  // Normally OnDisable has already left the world; this covers teardown paths without it.
  if (_physics != nullptr) _physics->_impl->RemoveCollider(*this, false);
}

void Collider::OnEnable() {
  if (PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>()) physics->_impl->AddCollider(*this);
}

void Collider::OnDisable() {
  if (_physics != nullptr) _physics->_impl->RemoveCollider(*this, true);
}

}  // namespace cs
