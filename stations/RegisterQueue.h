// RegisterQueue: the one line in front of the checkout in which shoppers with all their goods
// wait, head first. It places them on spots 1.33 m apart from the queue node along the world +x
// axis (whatever the node's rotation; the head stands on the node) and hands the head to a free
// staffed register.
//
// Add appends at the tail, Back inserts at the head (a shopper whose register lost its worker;
// its register link is cleared), and a successful Dequeue removes the head; each change re-sends
// every waiting shopper to its spot (their modes are theirs to change). Dequeue only ever tries
// the head: nobody overtakes it, and one call assigns at most one shopper. It runs when a shopper
// reaches its spot, and — subscribed at creation to every register of the manager — whenever a
// worker takes a register over (OnInviteWorker) and whenever a register finishes a shopper
// (OnEndGame). A shopper already in the line is not added twice.
//
// Nothing here is saved; the line is empty at every start. Steady play allocates nothing.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "characters/CustomerQueue.h"
#include "platform/reactive/CallbackList.h"
#include "platform/scene/Component.h"

namespace cs {

class Customer;
class RegisterManager;

class RegisterQueue : public Component, public CustomerQueue {
 public:
  /// Distance (m) between two spots of the line, along world +x.
  static constexpr float Spacing = 1.33f;

  // ---- editor-set ----
  RegisterManager* myRegisterManager = nullptr;

  /// Raised after every Add.
  CallbackList OnAddCustomer;

  /// The waiting shoppers, head first.
  const std::vector<Customer*>& Customers() const { return _customers; }
  /// The spot of place `index` (0 = head).
  glm::vec3 SpotOf(int index) const;

  void Add(Customer* customer) override;
  void Back(Customer* customer) override;
  void Dequeue() override;
  /// Sends every waiting shopper to its spot.
  void Move();

  void Awake() override;

 private:
  std::vector<Customer*> _customers;
};

}  // namespace cs
