// Subscription: the handle of one connection to a stream (Signal, Subject, ObservableValue) or of
// a pending timer.
//
// A connection ends only by Dispose() or with the node it was added to (AddTo). Dropping the
// handle does not end it: most subscriptions in the game live as long as their node and nobody
// keeps the handle.
#pragma once
#include <memory>

namespace cs {

class Node;

namespace detail {
struct SubscriptionCore {
  virtual ~SubscriptionCore() = default;
  bool disposed = false;
  void Dispose() {
    if (disposed) return;
    disposed = true;
    OnDisposed();
  }
  virtual void OnDisposed() {}
};
}  // namespace detail

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::shared_ptr<detail::SubscriptionCore> core) : _core(std::move(core)) {}

  void Dispose() {
    if (_core) _core->Dispose();
  }
  bool IsDisposed() const { return !_core || _core->disposed; }
  /// Ends the connection when the node is destroyed.
  Subscription& AddTo(Node& node);

 private:
  std::shared_ptr<detail::SubscriptionCore> _core;
};

}  // namespace cs
