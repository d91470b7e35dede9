// PopupTimeout: hides a row of popups once nothing new came for `holdSeconds` — the popups
// themselves stay until hidden, and the combo rule adds to the last one while it shows, so this
// is what ends a combo. Touch() restarts the wait; allocates nothing per frame.
#pragma once
#include "platform/scene/Component.h"

namespace cs {

class UIParticleEffectManager;

class PopupTimeout : public Component {
 public:
  UIParticleEffectManager* manager = nullptr;
  float holdSeconds = 1.2f;

  void Touch() { _left = holdSeconds; }
  void Update() override;

 private:
  float _left = 0.0f;
};

}  // namespace cs
