/*
 * Switches two node lists between shop and station game and forwards back-button clicks.
 */
#include "core/UIView.h"

#include "platform/ui/Button.h"

namespace cs {

void UIView::Init() {
  if (backButton == nullptr) return;
  backButton->GetNode().SetActive(false);
  // The weak handle turns clicks after the view's destruction into no-ops. Each Init call adds
  // another handler, so call it once.
  backButton->onClick.Add([self = Weak<UIView>(this)] {
    if (self) self->OnBackButton.Invoke();
  });
}

void UIView::GameStart() {
  if (_prevGame) return;
  _prevGame = true;
  // A node in both lists ends up hidden, as the second pass wins.
  SetAll(inGameEnableObjects, true);
  SetAll(inGameDisableObjects, false);
}

void UIView::GameEnd() {
  if (!_prevGame) return;
  _prevGame = false;
  SetAll(inGameEnableObjects, false);
  SetAll(inGameDisableObjects, true);
}

void UIView::SetAll(const std::vector<Weak<Node>>& nodes, bool active) {
  for (const Weak<Node>& node : nodes) {
    if (Node* n = node.Get()) n->SetActive(active);
  }
}

}  // namespace cs
