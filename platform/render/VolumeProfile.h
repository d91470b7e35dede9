// VolumeProfile: the set of volume components one Volume applies, at most one of each type.
//
// Profiles are shared by handle (std::shared_ptr) so that several volumes can apply one set of
// settings; a change to a profile shows in every volume that holds it from the next stack update.
#pragma once
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/render/VolumeComponent.h"

namespace cs {

class VolumeProfile {
 public:
  /// The component of type T, added (with its defaults) when the profile has none yet.
  template <class T>
  T& Add() {
    if (T* existing = TryGet<T>()) return *existing;
    auto c = std::make_unique<T>();
    T& ref = *c;
    _components.push_back({typeid(T), std::move(c)});
    return ref;
  }
  template <class T>
  T* TryGet() const {
    return static_cast<T*>(Find(typeid(T)));
  }
  VolumeComponent* Find(std::type_index type) const {
    for (const auto& e : _components) {
      if (e.type == type) return e.component.get();
    }
    return nullptr;
  }
  template <class T>
  void Remove() {
    std::erase_if(_components, [](const Entry& e) { return e.type == std::type_index(typeid(T)); });
  }
  std::size_t Count() const { return _components.size(); }

 private:
  struct Entry {
    std::type_index type;
    std::unique_ptr<VolumeComponent> component;
  };
  std::vector<Entry> _components;
};

}  // namespace cs
