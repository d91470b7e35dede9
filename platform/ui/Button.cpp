/*
 * Shrinks the node while pressed and restores the saved scale afterwards.
 */
#include "platform/ui/Button.h"

#include "platform/scene/Node.h"

namespace cs {

void Button::Click() {
  onClick.Invoke();
  _clicked.Fire();
}

void Button::SetPressed(bool pressed) {
  if (pressed == _pressed) return;
  _pressed = pressed;
  Node& node = GetNode();
  if (pressed) {
    _releasedScale = node.LocalScale();
    node.SetLocalScale(_releasedScale * pressedScale);
  } else {
    node.SetLocalScale(_releasedScale);
  }
}

// Ends a press cut short by disabling, so the node regains its scale.
void Button::OnDisable() { SetPressed(false); }

}  // namespace cs
