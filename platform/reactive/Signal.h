// Signal: a parameterless event stream (button clicks, game start and end).
#pragma once
#include "platform/reactive/Subject.h"

namespace cs {

class Signal {
 public:
  Subscription Subscribe(std::function<void()> fn) {
    return _subject.Subscribe([f = std::move(fn)]() { f(); });
  }
  void Fire() { _subject.OnNext(); }
  std::size_t SubscriberCount() const { return _subject.SubscriberCount(); }

 private:
  Subject<> _subject;
};

}  // namespace cs
