// UpgradeMenu: the screen panel with two pages of level-up buttons — the market page (truck,
// stock, shoppers, prices) and the worker page (staff) — its open and close buttons, the two tabs
// and the exclamation badges.
//
// States: closed (open button shown; the state at start), open (panel shown, open button hidden)
// and locked (closed with the open button hidden, from SetViewEnable(false) until
// SetViewEnable(true); the game root locks it for the length of a station game). Both the open
// and the close button toggle the panel. A tab brings its page to the front by moving it to
// sibling position 2 among its parent's children (later siblings draw and hit above), so the
// pages' common parent holds exactly three children — one other (the pages' background, say) and
// the two pages — and the chosen page becomes the last, drawn over the other.
//
// Badges: `exclamationMarket` is shown while any market button's IsAnyActive holds,
// `exclamationWorker` likewise for the worker page, and every node of `exclamationsAny` while
// either does. They follow every change of the flags at once.
//
// Init is the game root's (once). The menu's own subscriptions end with its node; the buttons'
// with theirs.
#pragma once
#include <vector>

#include "core/UpgradeMenuSetup.h"
#include "platform/reactive/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace cs {

class Button;
class LevelUpButton;
class Node;

class UpgradeMenu : public Component, public UpgradeMenuSetup {
 public:
  /// The sibling position a chosen page moves to.
  static constexpr int FrontPagePosition = 2;

  // ---- editor-set ----
  /// Opens and closes the menu; hidden while the menu is open.
  Button* enableButton = nullptr;
  /// Closes the menu (the same toggle).
  Button* disableButton = nullptr;
  /// The menu panel.
  Node* upGradeBaseObject = nullptr;
  Button* workerTab = nullptr;
  Button* marketTab = nullptr;
  Node* workerMenu = nullptr;
  Node* marketMenu = nullptr;
  std::vector<LevelUpButton*> levelUpButtonsMarket;
  std::vector<LevelUpButton*> levelUpButtonsWorker;
  Node* exclamationMarket = nullptr;
  Node* exclamationWorker = nullptr;
  std::vector<Node*> exclamationsAny;

  void Init() override;
  /// Opens (true) or closes the panel; the open button shows exactly while it is closed.
  void SetView(bool active);
  /// Closes the panel and shows (true) or hides (false) the open button.
  void SetViewEnable(bool active) override;
  /// The panel is open.
  bool IsOpen() const;

  void OnDestroy() override;

 private:
  void ViewUI();
  void UpdateExclamation();
  void Listen(Button* button, void (UpgradeMenu::*action)());
  void ShowWorkerPage();
  void ShowMarketPage();

  // The buttons whose IsAnyActive each badge counts (a destroyed button no longer counts).
  std::vector<Weak<LevelUpButton>> _marketActiveFlags;
  std::vector<Weak<LevelUpButton>> _workerActiveFlags;
  std::vector<Subscription> _subscriptions;
  bool _isInit = false;
};

}  // namespace cs
