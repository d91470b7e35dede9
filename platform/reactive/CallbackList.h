// CallbackList: an ordered multicast of parameterless callbacks.
//
// A value type. Invoke() runs the entries in the order they were added; an empty list does
// nothing. Appending one list to another copies the entries the other has at that moment, so
// later additions to either list do not show up in the other. Invoking runs over a snapshot:
// entries added or removed by a running callback take effect from the next Invoke.
// The entries are shared copy-on-write, so copying a list and invoking it allocate nothing.
#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace cs {

class CallbackList {
 public:
  using Fn = std::function<void()>;
  using Id = unsigned;

  CallbackList() = default;
  CallbackList(Fn fn) { Add(std::move(fn)); }

  /// Appends a callback; the id removes it again.
  Id Add(Fn fn);
  /// Appends every entry `other` has now.
  void Append(const CallbackList& other);
  void Remove(Id id);
  void Clear() { _entries.reset(); }
  bool Empty() const { return !_entries || _entries->empty(); }
  std::size_t Size() const { return _entries ? _entries->size() : 0; }
  void Invoke() const;
  void operator()() const { Invoke(); }

  CallbackList& operator+=(Fn fn) {
    Add(std::move(fn));
    return *this;
  }
  CallbackList& operator+=(const CallbackList& other) {
    Append(other);
    return *this;
  }

 private:
  struct Entry {
    Id id;
    Fn fn;
  };
  using Entries = std::vector<Entry>;
  Entries& Mutable();

  std::shared_ptr<Entries> _entries;
  static inline Id s_nextId = 1;
};

inline CallbackList::Entries& CallbackList::Mutable() {
  // Copy on write: a running Invoke (or another list copied from this one) keeps the old vector.
  if (!_entries) {
    _entries = std::make_shared<Entries>();
  } else if (_entries.use_count() > 1) {
    _entries = std::make_shared<Entries>(*_entries);
  }
  return *_entries;
}

inline CallbackList::Id CallbackList::Add(Fn fn) {
  const Id id = s_nextId++;
  if (fn) Mutable().push_back({id, std::move(fn)});
  return id;
}

inline void CallbackList::Append(const CallbackList& other) {
  if (other.Empty()) return;
  const auto snapshot = other._entries;  // `other` may be this list
  auto& mine = Mutable();
  mine.insert(mine.end(), snapshot->begin(), snapshot->end());
}

inline void CallbackList::Remove(Id id) {
  if (Empty()) return;
  auto& e = Mutable();
  std::erase_if(e, [id](const Entry& x) { return x.id == id; });
}

inline void CallbackList::Invoke() const {
  if (!_entries) return;
  const auto snapshot = _entries;
  for (const auto& e : *snapshot) e.fn();
}

}  // namespace cs
