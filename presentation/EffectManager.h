// EffectManager: a row of particle effects played on demand (a purchase's confetti, a sale's
// sparkles, a level-up). At creation every effect's node is hidden; PlayAll shows and starts them
// all where they stand; Play(position, num) shows effect num mod count, moves it to `position` and
// starts a burst there. A negative num counts from the end of the row, and an empty row plays
// nothing. The effects are made with the scene: playing creates nothing.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace cs {

class ParticleSystem;

class EffectManager : public Component {
 public:
  // ---- editor-set ----
  std::vector<ParticleSystem*> _effects;

  void PlayAll();
  void Play(const glm::vec3& position, int num);

  void Awake() override;
};

}  // namespace cs
