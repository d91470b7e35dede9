// ObservableValue<T>: a value holder with subscribers.
//
// A new subscriber is called at once with the current value; afterwards subscribers are called
// only when a new value differs from the old one (setting the same value notifies nobody). The
// game relies on the call at subscription: writers that persist a value write it when they attach.
#pragma once
#include <functional>
#include <utility>

#include "platform/reactive/Subject.h"

namespace cs {

template <class T>
class ObservableValue {
 public:
  ObservableValue() = default;
  explicit ObservableValue(T initial) : _value(std::move(initial)) {}
  ObservableValue(const ObservableValue&) = delete;
  ObservableValue& operator=(const ObservableValue&) = delete;

  const T& Value() const { return _value; }
  void SetValue(T value) {
    if (value == _value) return;
    _value = std::move(value);
    _subject.OnNext(_value);
  }
  /// Notifies subscribers with the current value even though it did not change.
  void SetValueAndForceNotify(T value) {
    _value = std::move(value);
    _subject.OnNext(_value);
  }
  Subscription Subscribe(std::function<void(const T&)> fn) {
    Subscription s = _subject.Subscribe(fn);
    fn(_value);
    return s;
  }
  /// Subscribes without the call at subscription: only later changes are seen.
  Subscription SubscribeChanges(std::function<void(const T&)> fn) { return _subject.Subscribe(std::move(fn)); }
  std::size_t SubscriberCount() const { return _subject.SubscriberCount(); }

 private:
  T _value{};
  Subject<T> _subject;
};

}  // namespace cs
