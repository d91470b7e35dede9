/*
 * Resolves a trigger contact to its collector, searching the collider's node and parents first and
 * the attached rigid body's only when that finds none.
 */
#include "goods/MoneyCollector.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Node.h"

namespace cs {

MoneyCollector* MoneyCollector::FromCollider(const Collider& other) {
  MoneyCollector* collector = other.GetNode().GetComponentInParent<MoneyCollector>();
  if (collector == nullptr) {
    if (const Rigidbody* body = other.AttachedRigidbody()) {
      collector = body->GetNode().GetComponentInParent<MoneyCollector>();
    }
  }
  // If a collector names collider X, contact by its collider Y gives nullptr.
  if (collector != nullptr && collector->CollectorCollider() != nullptr && collector->CollectorCollider() != &other) {
    return nullptr;
  }
  return collector;
}

}  // namespace cs
