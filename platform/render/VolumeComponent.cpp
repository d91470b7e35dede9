/*
 * Copies or blends one component into another by walking both parameter lists by index, which
 * holds only when both share a concrete type and so a registration order.
 */
#include "platform/render/VolumeComponent.h"

#include <cassert>
#include <typeinfo>

namespace cs {

void VolumeComponent::SetValuesFrom(const VolumeComponent& other) {
  assert(typeid(*this) == typeid(other));
  for (std::size_t i = 0; i < _parameters.size(); ++i) _parameters[i]->SetValueFrom(*other._parameters[i]);
}

void VolumeComponent::BlendFrom(const VolumeComponent& from, float weight) {
  assert(typeid(*this) == typeid(from));
  for (std::size_t i = 0; i < _parameters.size(); ++i) {
    const VolumeParameter& p = *from._parameters[i];
    // The source's flag alone decides; the target's is neither read nor changed.
    if (p.overrideState) _parameters[i]->Interpolate(p, weight);
  }
}

}  // namespace cs
