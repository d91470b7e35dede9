/*
 * Eases a node's scale from popScale to 1, then switches the node off.
 */
#include "content/NoticePopup.h"

#include <algorithm>

#include "platform/scene/Node.h"

namespace cs {

void NoticePopup::OnEnable() {
  _elapsed = 0.0f;
  GetNode().SetLocalScale(glm::vec3(popScale));
}

void NoticePopup::Update() {
  _elapsed += DeltaTime();
  // The lower bound avoids dividing by zero when popSeconds is 0.
  const float f = std::clamp(_elapsed / std::max(popSeconds, 1e-3f), 0.0f, 1.0f);
  GetNode().SetLocalScale(glm::vec3(popScale + (1.0f - popScale) * f));
  if (_elapsed >= showSeconds) GetNode().SetActive(false);
}

}  // namespace cs
