/*
 * Runs a two-page menu panel: Init wires the button clicks to member functions, closes the panel,
 * initialises the level-up buttons and then watches their flags for the badges. Whether the menu
 * is open is read from the panel node itself, so no separate state has to be kept in step. The
 * subscriptions capture the menu pointer and are gathered in one list that OnDestroy disposes.
 */
#include "upgrades/UpgradeMenu.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "upgrades/LevelUpButton.h"

namespace cs {

namespace {
void SetActive(Node* node, bool active) {
  if (node != nullptr) node->SetActive(active);
}
void ToFront(Node* page) {
  if (page != nullptr && page->Parent() != nullptr) page->SetSiblingIndex(UpgradeMenu::FrontPagePosition);
}
std::size_t CountActive(const std::vector<Weak<LevelUpButton>>& buttons) {
  return static_cast<std::size_t>(std::count_if(buttons.begin(), buttons.end(), [](const Weak<LevelUpButton>& b) {
    const LevelUpButton* button = b.Get();
    return button != nullptr && button->IsAnyActive.Value();
  }));
}
}  // namespace

void UpgradeMenu::Listen(Button* button, void (UpgradeMenu::*action)()) {
  if (button == nullptr) return;
  _subscriptions.push_back(button->OnClickAsObservable().Subscribe([this, action] { (this->*action)(); }));
  _subscriptions.back().AddTo(GetNode());
}

void UpgradeMenu::Init() {
  if (_isInit) return;
  // Guards the wiring: a second set of click handlers would toggle the panel twice per click and
  // leave it as it was.
  _isInit = true;
  Listen(enableButton, &UpgradeMenu::ViewUI);
  Listen(disableButton, &UpgradeMenu::ViewUI);
  Listen(workerTab, &UpgradeMenu::ShowWorkerPage);
  Listen(marketTab, &UpgradeMenu::ShowMarketPage);
  SetView(false);

  for (LevelUpButton* b : levelUpButtonsMarket) {
    if (b != nullptr) b->Init();
  }
  for (LevelUpButton* b : levelUpButtonsWorker) {
    if (b != nullptr) b->Init();
  }
  const auto watch = [this](const std::vector<LevelUpButton*>& buttons, std::vector<Weak<LevelUpButton>>& flags) {
    for (LevelUpButton* b : buttons) {
      if (b == nullptr) continue;
      Subscription s = b->IsAnyActive.Subscribe([this](const bool&) { UpdateExclamation(); });
      s.AddTo(GetNode()).AddTo(b->GetNode());
      _subscriptions.push_back(s);
      flags.emplace_back(b);
    }
  };
  watch(levelUpButtonsMarket, _marketActiveFlags);
  watch(levelUpButtonsWorker, _workerActiveFlags);
  // A button joins its flag list only after it is subscribed, so this closing count is the one
  // sure to include them all.
  UpdateExclamation();
}

void UpgradeMenu::OnDestroy() {
  for (Subscription& s : _subscriptions) s.Dispose();
  _subscriptions.clear();
}

bool UpgradeMenu::IsOpen() const { return upGradeBaseObject != nullptr && upGradeBaseObject->ActiveSelf(); }

void UpgradeMenu::ViewUI() { SetView(!IsOpen()); }

void UpgradeMenu::SetView(bool active) {
  SetActive(upGradeBaseObject, active);
  if (enableButton != nullptr) enableButton->GetNode().SetActive(!active);
}

void UpgradeMenu::SetViewEnable(bool active) {
  // The argument governs the open button alone. A later SetView(false) would show that button
  // again, even after SetViewEnable(false).
  SetActive(upGradeBaseObject, false);
  if (enableButton != nullptr) enableButton->GetNode().SetActive(active);
}

void UpgradeMenu::ShowWorkerPage() { ToFront(workerMenu); }
void UpgradeMenu::ShowMarketPage() { ToFront(marketMenu); }

void UpgradeMenu::UpdateExclamation() {
  // With m = 0 and w = 2, the worker badge and the shared ones show and the market badge hides.
  const std::size_t m = CountActive(_marketActiveFlags);
  const std::size_t w = CountActive(_workerActiveFlags);
  SetActive(exclamationMarket, m > 0);
  SetActive(exclamationWorker, w > 0);
  for (Node* n : exclamationsAny) SetActive(n, m + w > 0);
}

}  // namespace cs
