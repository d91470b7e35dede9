/*
 * Counts down after Touch and hides the popups once, on reaching zero.
 */
#include "content/PopupTimeout.h"

#include "presentation/UIParticleEffectManager.h"

namespace cs {

void PopupTimeout::Update() {
  if (_left <= 0.0f) return;
  _left -= DeltaTime();
  if (_left <= 0.0f && manager != nullptr) manager->HideAll();
}

}  // namespace cs
