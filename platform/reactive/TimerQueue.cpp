#include "platform/reactive/TimerQueue.h"

#include <algorithm>

#include "platform/scene/World.h"

namespace cs {

// Game time sums float frame steps; a due time within 10 µs of now counts as reached.
constexpr double kDueSlack = 1e-5;

Subscription TimerQueue::After(float seconds, std::function<void()> fn) {
  auto entry = std::make_shared<Entry>();
  entry->fn = std::move(fn);
  _heap.push_back({_world.Time() + seconds, _seq++, entry});
  std::push_heap(_heap.begin(), _heap.end(), Later);
  return Subscription(std::move(entry));
}

void TimerQueue::Update(double now) {
  while (!_heap.empty() && _heap.front().due <= now + kDueSlack) {
    std::pop_heap(_heap.begin(), _heap.end(), Later);
    std::shared_ptr<Entry> e = std::move(_heap.back().entry);
    _heap.pop_back();
    if (e->disposed) continue;
    e->disposed = true;
    e->fn();
  }
}

}  // namespace cs
