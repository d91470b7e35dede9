// VelaDebuggerForceDisabler: hides the publisher SDK's on-screen debugger before the first frame.
#pragma once
#include "platform/scene/Component.h"

namespace cs {

class VelaDebuggerForceDisabler : public Component {
 public:
  void Start() override;
};

}  // namespace cs
