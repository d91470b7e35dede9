// ProcessContext: where the process-wide state of the game's static registries lives.
//
// Several game classes keep a static interface (saved values, object pools, random streams) the
// way the game calls them. Their state is not in hidden globals but in the current process
// context, one typed slot per registry, made on first use. The application makes one context for
// its whole run; a test calls ProcessContext::Reset() to start from nothing.
#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace cs {

class ProcessContext {
 public:
  static ProcessContext& Current();
  /// Drops every registry's state and starts a fresh context.
  static void Reset();

  /// The slot of type T, default-constructed on first use.
  template <class T>
  T& Get() {
    auto it = _slots.find(typeid(T));
    if (it == _slots.end()) {
      it = _slots.emplace(typeid(T), std::shared_ptr<void>(std::make_shared<T>())).first;
    }
    return *static_cast<T*>(it->second.get());
  }
  /// Replaces the slot of type T.
  template <class T>
  T& Set(std::shared_ptr<T> value) {
    auto& slot = _slots[typeid(T)];
    slot = std::move(value);
    return *static_cast<T*>(slot.get());
  }
  template <class T>
  bool Has() const {
    return _slots.contains(typeid(T));
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> _slots;
};

}  // namespace cs
