// CameraMasking: while enabled, the main camera draws only the layers of `mask` (bit i = layer i).
//
// Enabling remembers the camera's mask of that moment and sets `mask`; disabling puts the
// remembered mask back. So a masking switched on after something else changed the mask restores
// that change, not the mask of the scene's start. Without a main camera it does nothing.
#pragma once
#include "platform/scene/Component.h"

namespace cs {

class CameraMasking final : public Component {
 public:
  int mask = -1;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int _prevMask = -1;
};

}  // namespace cs
