// Button: a UI element that runs its listeners when tapped.
//
// A tap is a press and a release of the primary pointer over the same button (see UISystem.h for
// how the pointer finds it). The button must be interactable, enabled and on an active node both at
// the press and at the release. It is reached through a graphic with raycastTarget on its node or
// below it; a button node with no graphic at all is hit through its own rect.
//
// A click runs `onClick` (editor-wired listeners, in order) and then fires OnClickAsObservable()
// (code subscriptions). Click() does the same from code, whatever the interactable state.
//
// Press feedback: from the press until the release (or until the pointer leaves it pressed
// elsewhere), IsPressed() is true and the button's node is drawn at `pressedScale` of its own
// scale about its pivot (the UI layout scales the whole subtree), so a finger on a button shows.
// The node's scale is put back before the click runs.
#pragma once
#include <glm/glm.hpp>

#include "platform/reactive/CallbackList.h"
#include "platform/reactive/Signal.h"
#include "platform/scene/Component.h"

namespace cs {

class Button final : public Component {
 public:
  bool interactable = true;
  CallbackList onClick;
  /// The node's scale while the button is held down (1 = no feedback).
  float pressedScale = 0.92f;

  Signal& OnClickAsObservable() { return _clicked; }
  /// Interactable, enabled and on an active node: a tap would click it now.
  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
  /// Runs the click listeners now.
  void Click();
  /// Held down by the pointer now.
  bool IsPressed() const { return _pressed; }
  /// Called by the UISystem when the pointer goes down on the button and when that press ends.
  void SetPressed(bool pressed);

  void OnDisable() override;

 private:
  Signal _clicked;
  bool _pressed = false;
  glm::vec3 _releasedScale{1.0f};
};

}  // namespace cs
