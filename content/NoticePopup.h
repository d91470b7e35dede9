// NoticePopup: the little animation of a notice (the unpacking station's "stock full"): each time
// its node becomes active it pops in from `popScale` to its normal size over `popSeconds` and
// hides its node again after `showSeconds` of game time, so switching the node off and on replays
// it. Allocates nothing per frame.
#pragma once
#include "platform/scene/Component.h"

namespace cs {

class NoticePopup : public Component {
 public:
  float popScale = 1.4f;
  float popSeconds = 0.2f;
  float showSeconds = 1.6f;

  void OnEnable() override;
  void Update() override;

 private:
  float _elapsed = 0.0f;
};

}  // namespace cs
