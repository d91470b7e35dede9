// FindNamed: the first component of type T (active or not) on a node of that name, or nullptr.
// For tests that reach into a built scene by the names its builders give.
#pragma once
#include <string>
#include <vector>

#include "platform/scene/World.h"

namespace cs::test {

template <typename T>
T* FindNamed(const World& world, const std::string& name) {
  std::vector<T*> all;
  world.FindComponents(all, true);
  for (T* c : all) {
    if (c->GetNode().Name() == name) return c;
  }
  return nullptr;
}

}  // namespace cs::test
