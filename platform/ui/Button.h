// Button: a UI element that runs its listeners when tapped.
//
// A tap is a press and a release of the primary pointer over the same button (see UISystem.h for
// how the pointer finds it). The button must be interactable, enabled and on an active node both at
// the press and at the release. It is reached through a graphic with raycastTarget on its node or
// below it; a button node with no graphic at all is hit through its own rect.
//
// A click runs `onClick` (editor-wired listeners, in order) and then fires OnClickAsObservable()
// (code subscriptions). Click() does the same from code, whatever the interactable state.
#pragma once
#include "platform/reactive/CallbackList.h"
#include "platform/reactive/Signal.h"
#include "platform/scene/Component.h"

namespace cs {

class Button final : public Component {
 public:
  bool interactable = true;
  CallbackList onClick;

  Signal& OnClickAsObservable() { return _clicked; }
  /// Interactable, enabled and on an active node: a tap would click it now.
  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
  /// Runs the click listeners now.
  void Click();

 private:
  Signal _clicked;
};

}  // namespace cs
