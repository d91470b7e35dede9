// CallbackListOf<Args...>: an ordered multicast of callbacks that take arguments.
//
// The argument-taking sibling of CallbackList, used where a slot passes something on (the other
// collider of a trigger contact, the record of a collision). Invoke() runs the entries in the
// order they were added over a snapshot, so a callback that adds to the list it runs from does
// not disturb the running pass; the addition shows from the next Invoke. Invoking an empty list
// does nothing. Entries are shared copy-on-write: copying the list and invoking it allocate
// nothing. An exception thrown by an entry stops the pass and reaches the caller.
#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace cs {

template <class... Args>
class CallbackListOf {
 public:
  using Fn = std::function<void(Args...)>;

  /// Appends a callback; an empty function is ignored.
  void Add(Fn fn) {
    if (!fn) return;
    if (!_entries) {
      _entries = std::make_shared<std::vector<Fn>>();
    } else if (_entries.use_count() > 1) {
      _entries = std::make_shared<std::vector<Fn>>(*_entries);
    }
    _entries->push_back(std::move(fn));
  }
  bool Empty() const { return !_entries || _entries->empty(); }
  std::size_t Size() const { return _entries ? _entries->size() : 0; }
  void Invoke(Args... args) const {
    if (!_entries) return;
    const auto snapshot = _entries;
    for (const auto& fn : *snapshot) fn(args...);
  }

 private:
  std::shared_ptr<std::vector<Fn>> _entries;
};

}  // namespace cs
