// MoneyCollector: the character that may collect a money pile, as the pile sees it (the player).
//
// Staff and shoppers are not collectors, so standing in a pile does nothing for them. The pile
// finds the collector on or above the collider that enters its area (or on that collider's rigid
// body); when the collector names its own collider, only that one counts, so a collector with
// several colliders does not arrive twice.
#pragma once

namespace cs {

class Collider;
class Node;

class MoneyCollector {
 public:
  virtual ~MoneyCollector() = default;

  /// The point on the collector's body that collected pieces fly to (nullptr: its own node).
  virtual Node* HomingTarget() const = 0;
  /// The one collider that counts for the collector, or nullptr when any of its colliders does.
  virtual const Collider* CollectorCollider() const = 0;

  /// The collector a trigger contact stands for, or nullptr.
  static MoneyCollector* FromCollider(const Collider& other);
};

}  // namespace cs
