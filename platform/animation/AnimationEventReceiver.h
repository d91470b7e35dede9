// AnimationEventReceiver: a component that hears the animation events of the animator on its node.
//
// A component that derives from this interface (besides Component) gets OnAnimationEvent for
// every event the animator on the same node raises, after the animator's own per-name handler.
// The name view lives in the clip: copy it if it must outlive the call.
#pragma once
#include <string_view>

namespace cs {

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(std::string_view eventName) = 0;
};

}  // namespace cs
