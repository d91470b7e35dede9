/*
 * Keeps the hint line in step with the tutorial by comparing the presenter's step with the last
 * one shown.
 */
#include "presentation/TutorialHint.h"

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

namespace cs {

void TutorialHint::Start() {
  // Without a presenter, End is used to hide the hint object.
  Show(presenter != nullptr ? presenter->CurrentTutorial() : ArrowPresenter::Tutorial::End);
}

void TutorialHint::LateUpdate() {
  if (presenter == nullptr) return;
  const ArrowPresenter::Tutorial step = presenter->CurrentTutorial();
  if (static_cast<int>(step) != _shown) Show(step);
}

void TutorialHint::Show(ArrowPresenter::Tutorial step) {
  _shown = static_cast<int>(step);
  // Guards the array index: a step outside 0 to kSteps - 1 has no line.
  const bool known = _shown >= 0 && _shown < kSteps;
  const std::string* line = known ? &hints[static_cast<std::size_t>(_shown)] : nullptr;
  const bool shown = line != nullptr && !line->empty() && step != ArrowPresenter::Tutorial::End;
  if (shown && hintText != nullptr) hintText->text = *line;
  if (hintObject != nullptr && hintObject->ActiveSelf() != shown) hintObject->SetActive(shown);
}

}  // namespace cs
