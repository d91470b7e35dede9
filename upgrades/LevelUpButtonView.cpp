/*
 * Translates the state computed by the button into widget settings. It remembers nothing between
 * calls, so every call for a shown panel sets each present widget anew, whatever face was there
 * before.
 */
#include "upgrades/LevelUpButtonView.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace cs {

namespace {
void SetActive(Node* node, bool active) {
  if (node != nullptr) node->SetActive(active);
}
}  // namespace

// Adds a listener on every call, so it must run once per button or one click would buy twice; the
// button's Init guard ensures that.
void LevelUpButtonView::AddButtonEvents(const std::function<void()>& action) {
  if (emptyButton != nullptr) emptyButton->onClick.Add(action);
  if (normalButton != nullptr) normalButton->onClick.Add(action);
}

void LevelUpButtonView::SetViewState(int price, bool isLevelMax, bool isFailed, bool isEmpty, bool isEnable,
                                     int states) {
  if (baseObject == nullptr) return;
  baseObject->SetActive(isEnable);
  if (!isEnable) return;
  for (Text* t : priceTexts) {
    if (t != nullptr) t->SetNumber(price);
  }
  if (statesValue != nullptr) statesValue->SetNumber(states);
  if (emptyButton != nullptr) {
    emptyButton->GetNode().SetActive(isEmpty);
    emptyButton->interactable = isEmpty && !isFailed;
    // The face stays visible while the money is short and the cover is laid over it, so the price
    // can still be read.
    SetActive(emptyDisableCover, isEmpty && isFailed);
  }
  // Neither an unhired nor a finished level has a next step to sell. At level 0 below the maximum
  // this is true, at -1 or at the maximum it is false.
  const bool levelUpFace = !(isLevelMax || isEmpty);
  if (normalButton != nullptr) {
    normalButton->GetNode().SetActive(levelUpFace);
    normalButton->interactable = !isEmpty && !isLevelMax && !isFailed;
    SetActive(normalDisableCover, levelUpFace && isFailed);
  }
  if (additionalValue != nullptr) additionalValue->GetNode().SetActive(levelUpFace);
  SetActive(endCover, isLevelMax);
}

}  // namespace cs
