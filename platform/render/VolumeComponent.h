// VolumeComponent: a group of volume parameters that one effect reads (a colour check, a bloom),
// placed in volume profiles and resolved by the VolumeStack.
//
// A concrete component declares its parameters as members and registers them in its constructor,
// in a fixed order: `MyEffect() { Register(mode, strength); }`. Components of one type are then
// matched parameter by parameter. `active` off leaves the component out of the blend. Components
// are not copyable (the registered pointers point into the object).
#pragma once
#include <span>
#include <vector>

#include "platform/render/VolumeParameter.h"

namespace cs {

class VolumeComponent {
 public:
  virtual ~VolumeComponent() = default;
  VolumeComponent(const VolumeComponent&) = delete;
  VolumeComponent& operator=(const VolumeComponent&) = delete;

  bool active = true;

  std::span<VolumeParameter* const> Parameters() const { return _parameters; }
  /// Takes every value of a component of the same type (override states stay).
  void SetValuesFrom(const VolumeComponent& other);
  /// Blends in the parameters of `from` (same type) that override, by `weight` in [0, 1].
  void BlendFrom(const VolumeComponent& from, float weight);

 protected:
  VolumeComponent() = default;
  template <class... P>
  void Register(P&... parameters) {
    (_parameters.push_back(&parameters), ...);
  }

 private:
  std::vector<VolumeParameter*> _parameters;
};

}  // namespace cs
