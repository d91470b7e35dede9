/*
 * Resolves a collider to the worker it stands for, searching the collider's parents first and then
 * those of its rigid body.
 */
#include "goods/ContainerWorker.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Node.h"

namespace cs {

ContainerWorker* ContainerWorker::FromCollider(const Collider& other) {
  ContainerWorker* worker = other.GetNode().GetComponentInParent<ContainerWorker>();
  if (worker == nullptr) {
    if (const Rigidbody* body = other.AttachedRigidbody()) worker = body->GetNode().GetComponentInParent<ContainerWorker>();
  }
  // A worker whose OwnCollider is null skips this filter.
  if (worker != nullptr && worker->OwnCollider() != nullptr && worker->OwnCollider() != &other) return nullptr;
  return worker;
}

}  // namespace cs
