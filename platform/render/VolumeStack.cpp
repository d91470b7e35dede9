/*
 * Gathers the volumes that count at a position into one priority-ordered list, then rebuilds each
 * known component type from it. The list is kept so that a type first asked for later can be
 * resolved too.
 */
#include "platform/render/VolumeStack.h"

namespace cs {

void VolumeStack::Update(std::span<Volume* const> volumes, const glm::vec3& position) {
  _active.clear();
  for (Volume* v : volumes) {
    if (v == nullptr || !v->IsActiveAndEnabled() || !v->profile) continue;
    const float w = v->WeightAt(position);
    if (w <= 0.0f) continue;
    // Insertion keeps equal priorities in the given order and needs no scratch memory.
    std::size_t at = _active.size();
    while (at > 0 && _active[at - 1].volume->priority > v->priority) --at;
    _active.insert(_active.begin() + static_cast<std::ptrdiff_t>(at), Active{v, w});
  }
  for (Entry& e : _entries) Resolve(e);
}

void VolumeStack::Resolve(Entry& entry) const {
  // Restarting from the defaults keeps the previous camera's blend from leaking into this one.
  entry.value->SetValuesFrom(*entry.defaults);
  for (const Active& a : _active) {
    const Volume* volume = a.volume.Get();
    // Checked again because Get can call Resolve after a volume has gone or lost its profile.
    if (volume == nullptr || !volume->profile) continue;
    const VolumeComponent* c = volume->profile->Find(entry.type);
    // Each blend starts from the result so far: a float at 1, blended towards 3 by weight 0.5,
    // becomes 2.
    if (c != nullptr && c->active) entry.value->BlendFrom(*c, a.weight);
  }
}

}  // namespace cs
