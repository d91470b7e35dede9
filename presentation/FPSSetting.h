// FPSSetting: applies the frame pacing the scene asks for, once, when it is created: first the
// vertical-sync count (display refreshes per frame, 0 = none), then the target frame rate. The
// desktop loop reads both from DisplaySettings every frame.
#pragma once
#include "platform/scene/Component.h"

namespace cs {

class FPSSetting final : public Component {
 public:
  int targetVSync = 0;
  int targetFPS = 60;

  void Awake() override;
};

}  // namespace cs
