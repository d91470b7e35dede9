/*
 * Shows and starts particle effects from a fixed list, skipping empty slots.
 */
#include "presentation/EffectManager.h"

#include "platform/graphics/ParticleSystem.h"
#include "platform/scene/Node.h"

namespace cs {

void EffectManager::Awake() {
  for (ParticleSystem* effect : _effects) {
    if (effect != nullptr) effect->GetNode().SetActive(false);
  }
}

void EffectManager::PlayAll() {
  for (ParticleSystem* effect : _effects) {
    if (effect == nullptr) continue;
    effect->GetNode().SetActive(true);
    effect->Play();
  }
}

void EffectManager::Play(const glm::vec3& position, int num) {
  const int count = static_cast<int>(_effects.size());
  if (count == 0) return;
  // The remainder keeps the sign of num, so count is added before a second one: with 3 effects, -1
  // stays -1, becomes 2 and picks the last.
  const int index = ((num % count) + count) % count;
  ParticleSystem* effect = _effects[static_cast<std::size_t>(index)];
  if (effect == nullptr) return;
  effect->GetNode().SetActive(true);
  effect->GetNode().SetPosition(position);
  effect->Play();
}

}  // namespace cs
