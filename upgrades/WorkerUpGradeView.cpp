/*
 * Paints one worker card from the values passed in. Each step of SetViewState feeds the next:
 * button visibility decides the covers, and the covers decide whether a button reacts, so the
 * order must stay.
 */
#include "upgrades/WorkerUpGradeView.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace cs {

namespace {

void SetActive(Node* node, bool active) {
  if (node != nullptr) node->SetActive(active);
}
void SetNumber(Text* text, int value) {
  if (text != nullptr) text->SetNumber(value);
}
// Reads the widget's own active flag; a missing widget counts as not shown.
bool Shown(const Button* button) { return button != nullptr && button->GetNode().ActiveSelf(); }
bool Shown(const Node* node) { return node != nullptr && node->ActiveSelf(); }

}  // namespace

void WorkerUpGradeView::SetViewState(int levelWork, int levelSpeed, int money, Node* linkObject,
                                     LevelDesigner::ObjectType objectType) {
  if (linkObject != nullptr) GetNode().SetActive(linkObject->ActiveSelf());

  const LevelDesigner& table = LevelDesigner::Instance();
  const int priceWork = table.GetBuffPrice(levelWork, objectType);
  const int priceSpeed = table.GetBuffPrice(levelSpeed, objectType);
  SetNumber(herePrice, priceWork);
  if (upGradeA != nullptr) SetNumber(upGradeAPrice, priceWork);
  if (upGradeB != nullptr) SetNumber(upGradeBPrice, priceSpeed);

  const int maxWork = table.levelMaxBack;
  const int maxSpeed = table.levelMaxBackSpeed;
  SetActive(endCoverA, levelWork >= maxWork);
  SetActive(endCoverB, levelSpeed >= maxSpeed);

  if (here != nullptr) here->GetNode().SetActive(levelWork < 0 && levelWork < maxWork);
  if (upGradeA != nullptr) upGradeA->GetNode().SetActive(levelWork >= 0 && levelWork < maxWork);
  if (upGradeB != nullptr) upGradeB->GetNode().SetActive(levelWork >= 0 && levelSpeed < maxSpeed);

  // Shown reads the visibility set just above. With levelWork 1, a maximum of 5, price 80 and
  // money 50, A is visible and gets covered, while the hidden hire button does not.
  SetActive(hereCover, money < priceWork && Shown(here) && levelWork < maxWork);
  SetActive(upGradeACover, money < priceWork && Shown(upGradeA) && levelWork < maxWork);
  SetActive(upGradeBCover, money < priceSpeed && Shown(upGradeB) && levelSpeed < maxSpeed);

  // Without a cover node Shown is false, so below the maximum the button stays clickable even when
  // money is short; the model's own money check then refuses the purchase.
  if (here != nullptr) here->interactable = levelWork < maxWork && !Shown(hereCover);
  if (upGradeA != nullptr) upGradeA->interactable = levelWork < maxWork && !Shown(upGradeACover);
  if (upGradeB != nullptr) upGradeB->interactable = levelSpeed < maxSpeed && !Shown(upGradeBCover);
}

}  // namespace cs
