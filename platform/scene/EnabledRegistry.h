// EnabledRegistry<T>: the enabled components of one type that a world system keeps, in the order
// they were enabled (the main camera, the winning virtual camera, the canvases' hit order and the
// volumes' blend order all follow it).
//
// Components add themselves when enabled and remove themselves when disabled; a removal keeps the
// order of the rest. Components enabled before their system was added to the world never
// registered: the first Live(world) finds them with one scan of the scene and puts them first, as
// enabled earlier than any that registered since.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/scene/World.h"

namespace cs {

template <class T>
class EnabledRegistry {
 public:
  explicit EnabledRegistry(std::size_t expected = 4) { _live.reserve(expected); }

  void Add(T& component) {
    if (std::find(_live.begin(), _live.end(), &component) == _live.end()) _live.push_back(&component);
  }
  void Remove(T& component) {
    const auto it = std::find(_live.begin(), _live.end(), &component);
    if (it != _live.end()) _live.erase(it);
  }
  /// The enabled components, earliest enabled first.
  const std::vector<T*>& Live(const World& world) {
    Scan(world);
    return _live;
  }

 private:
  void Scan(const World& world) {
    if (_scanned) return;
    _scanned = true;
    std::vector<T*> found;
    world.FindComponents<T>(found);
    std::erase_if(found, [this](T* c) {
      return !c->IsActiveAndEnabled() || std::find(_live.begin(), _live.end(), c) != _live.end();
    });
    _live.insert(_live.begin(), found.begin(), found.end());
  }

  std::vector<T*> _live;
  bool _scanned = false;
};

}  // namespace cs
