// VolumeStack: the settings every volume component type resolves to for one viewer.
//
// Update(volumes, position) takes the volumes that count, orders them by priority (stable) and
// resolves each component type the stack has been asked for: start from the type's defaults (a
// freshly constructed component), then blend in each volume's component of that type — when it is
// active — by the volume's weight at the position, overriding parameters only (VolumeParameter.h).
// So with one global volume of weight 1 that overrides a parameter, the stack reads its value;
// without any, the default.
//
// Get<T>() returns the resolved component, never nullptr: a type asked for the first time is
// resolved at once against the volumes of the last Update. The stack keeps weak handles to those
// volumes; a destroyed one drops out. After the first frames, Update allocates nothing.
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <typeindex>
#include <vector>

#include "platform/render/Volume.h"
#include "platform/render/VolumeComponent.h"
#include "platform/scene/Object.h"

namespace cs {

class VolumeStack {
 public:
  void Update(std::span<Volume* const> volumes, const glm::vec3& position);

  template <class T>
  T* Get() {
    for (Entry& e : _entries) {
      if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.value.get());
    }
    _entries.push_back({typeid(T), std::make_unique<T>(), std::make_unique<T>()});
    Resolve(_entries.back());
    return static_cast<T*>(_entries.back().value.get());
  }

 private:
  struct Entry {
    std::type_index type;
    std::unique_ptr<VolumeComponent> value;
    std::unique_ptr<VolumeComponent> defaults;
  };
  struct Active {
    Weak<Volume> volume;
    float weight;
  };
  void Resolve(Entry& entry) const;

  std::vector<Entry> _entries;
  std::vector<Active> _active;
};

}  // namespace cs
