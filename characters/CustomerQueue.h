// CustomerQueue: the shared register queue as a shopper sees it. The queue (a work station's
// part, above the characters) implements it.
#pragma once

namespace cs {

class Customer;

class CustomerQueue {
 public:
  virtual ~CustomerQueue() = default;

  /// The shopper has all its goods: it joins the tail of the line.
  virtual void Add(Customer* customer) = 0;
  /// The shopper's register lost its worker: it goes back to the head of the line.
  virtual void Back(Customer* customer) = 0;
  /// Offers the head of the line to a free staffed register.
  virtual void Dequeue() = 0;
};

}  // namespace cs
