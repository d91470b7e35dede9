// Subject<Args...>: a stream of values with any number of subscribers.
//
// Subscribers run in the order they subscribed. A subscriber added while the subject is emitting
// gets the next emission, not the current one; one disposed while emitting is skipped from then
// on. Disposed entries are swept when no emission is running.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/reactive/Subscription.h"

namespace cs {

template <class... Args>
class Subject {
 public:
  using Fn = std::function<void(const Args&...)>;

  Subject() = default;
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;
  ~Subject() {
    for (auto& e : _entries) e->disposed = true;
  }

  Subscription Subscribe(Fn fn) {
    auto entry = std::make_shared<Entry>();
    entry->fn = std::move(fn);
    _entries.push_back(entry);
    return Subscription(std::move(entry));
  }

  void OnNext(const Args&... args) {
    ++_emitting;
    const std::size_t n = _entries.size();
    for (std::size_t i = 0; i < n; ++i) {
      Entry* e = _entries[i].get();
      if (!e->disposed) e->fn(args...);
    }
    if (--_emitting == 0) Sweep();
  }

  std::size_t SubscriberCount() const {
    std::size_t n = 0;
    for (const auto& e : _entries) n += e->disposed ? 0 : 1;
    return n;
  }

 private:
  struct Entry : detail::SubscriptionCore {
    Fn fn;
  };
  void Sweep() {
    std::erase_if(_entries, [](const std::shared_ptr<Entry>& e) { return e->disposed; });
  }

  std::vector<std::shared_ptr<Entry>> _entries;
  int _emitting = 0;
};

}  // namespace cs
