// TutorialHint: the short line at the top of the screen that says what the tutorial's step asks
// ("Tap a box and hold to cut it"). It shows `hints[step]` in `hintText` while the presenter is in
// that step and the hint is not empty, and hides `hintObject` otherwise — so the line disappears
// with the tutorial (End has no hint). The step is read every frame; the text changes only when
// the step does.
#pragma once
#include <array>
#include <string>

#include "platform/scene/Component.h"
#include "presentation/ArrowPresenter.h"

namespace cs {

class Node;
class Text;

class TutorialHint : public Component {
 public:
  static constexpr int kSteps = static_cast<int>(ArrowPresenter::Tutorial::End) + 1;

  // ---- editor-set ----
  ArrowPresenter* presenter = nullptr;
  Node* hintObject = nullptr;
  Text* hintText = nullptr;
  /// The line of each step, by the step's value; empty: no line.
  std::array<std::string, kSteps> hints{};

  void Start() override;
  void LateUpdate() override;

 private:
  void Show(ArrowPresenter::Tutorial step);

  int _shown = -2;
};

}  // namespace cs
