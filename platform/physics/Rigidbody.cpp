/*
 * Passes a body's velocities, forces and impulses to its simulated counterpart while it belongs to
 * a physics world; outside one, velocities live in the component's own fields. A non-null _physics
 * means that _slot indexes the world's entry for this body, so each access tests it first.
 * Enabling asks the world to add the body; disabling and destruction ask for its removal.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/World.h"

namespace cs {

Rigidbody::~Rigidbody() {
  if (_physics != nullptr) _physics->_impl->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>()) physics->_impl->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (_physics != nullptr) _physics->_impl->RemoveBody(*this);
}

glm::vec3 Rigidbody::Velocity() const {
  return _physics != nullptr ? physics::ToGlm(_physics->_impl->bodies[_slot]->body->getLinearVelocity()) : _velocity;
}

// The kinematic test reads the entry's params, not the public isKinematic field, so editing that
// field changes nothing here until the entry takes it over.
void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  if (_physics == nullptr) {
    _velocity = velocity;
  } else if (!_physics->_impl->bodies[_slot]->params.isKinematic) {
    _physics->_impl->bodies[_slot]->body->setLinearVelocity(physics::ToBt(velocity));
  }
}

glm::vec3 Rigidbody::AngularVelocity() const {
  return _physics != nullptr ? physics::ToGlm(_physics->_impl->bodies[_slot]->body->getAngularVelocity())
                             : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& radiansPerSecond) {
  if (_physics == nullptr) {
    _angularVelocity = radiansPerSecond;
  } else if (!_physics->_impl->bodies[_slot]->params.isKinematic) {
    _physics->_impl->bodies[_slot]->body->setAngularVelocity(physics::ToBt(radiansPerSecond));
  }
}

// Without a world the force is dropped, since no field keeps it for later.
void Rigidbody::AddForce(const glm::vec3& force) {
  if (_physics != nullptr && !_physics->_impl->bodies[_slot]->params.isKinematic) {
    _physics->_impl->bodies[_slot]->body->applyCentralForce(physics::ToBt(force));
  }
}

void Rigidbody::AddImpulse(const glm::vec3& impulse) {
  if (_physics != nullptr && !_physics->_impl->bodies[_slot]->params.isKinematic) {
    _physics->_impl->bodies[_slot]->body->applyCentralImpulse(physics::ToBt(impulse));
  }
}

}  // namespace cs
