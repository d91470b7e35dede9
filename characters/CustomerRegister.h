// CustomerRegister: a checkout register as a shopper sees it. The register (a work station, which
// sits above the characters) implements it; the shopper hands its goods over through it.
#pragma once

namespace cs {

class Customer;
class Item;
class Node;

class CustomerRegister {
 public:
  virtual ~CustomerRegister() = default;

  /// A worker whose node is active stands at the register.
  virtual bool IsRegisterActive() const = 0;
  /// The shopper puts its next item on the register; the checkout of that item starts.
  virtual void SetItem(Item* item) = 0;
  /// Hands the item on the register back (nullptr when none) and forgets the shopper.
  virtual Item* ReleaseItem() = 0;
  /// The shopper has nothing left: the register becomes free.
  virtual void End() = 0;
  /// The shopper being served (set by the register assignment), or nullptr.
  virtual Customer* CurrentCustomer() const = 0;
  virtual void SetCurrentCustomer(Customer* customer) = 0;
  /// The register's scene node (its name and position).
  virtual Node& RegisterNode() const = 0;
};

}  // namespace cs
