// TimerQueue: one-shot timers in scaled game time.
//
// After(seconds, fn) calls fn once, in the frame loop's routine phase of the first frame whose
// game time has reached the due time. Timers fire in the order they became due (ties in the order
// they were made). The returned subscription cancels a timer that has not fired; AddTo(node) ends
// it with a node.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/reactive/Subscription.h"

namespace cs {

class World;

class TimerQueue {
 public:
  explicit TimerQueue(World& world) : _world(world) {}
  Subscription After(float seconds, std::function<void()> fn);
  void Update(double now);
  void Clear() { _heap.clear(); }
  std::size_t Pending() const { return _heap.size(); }

 private:
  struct Entry : detail::SubscriptionCore {
    std::function<void()> fn;
  };
  struct Item {
    double due;
    std::uint64_t seq;
    std::shared_ptr<Entry> entry;
  };
  static bool Later(const Item& a, const Item& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }

  World& _world;
  std::vector<Item> _heap;
  std::uint64_t _seq = 0;
};

}  // namespace cs
