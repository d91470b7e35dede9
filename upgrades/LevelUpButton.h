// LevelUpButton: sells the next level of one saved level value on the upgrade menu.
//
// It shows the price (GetBuffPrice at the current level), the current figure (GetStates, truncated),
// and whether the player can afford it, through its view (LevelUpButtonView, see there for the
// faces). A tap on either face takes the price from DataStore's currentMoney and raises the level
// by one; the view refreshes itself through its subscriptions, and every other button through the
// money. A face is clickable only while the money suffices and the level is below the maximum;
// LevelUp itself checks the same again, so a click from code can neither overdraw the purse nor
// buy past the maximum.
//
// IsAnyActive is true while the offer is shown (the link node's rule), not at the maximum and
// affordable — an affordable hire counts. The menu's badges and the tutorial subscribe to it.
//
// Init runs at creation and again from the menu; only the first call counts. A button without a
// level value stays inert. The level and money subscriptions end when the level value's node or
// the button's node is destroyed; the link node's enable/disable subscriptions also end with the
// link node and the data store's node. A refresh allocates nothing.
#pragma once
#include <vector>

#include "platform/reactive/ObservableValue.h"
#include "platform/reactive/Subscription.h"
#include "platform/scene/Component.h"
#include "upgrades/LevelUpButtonModel.h"
#include "upgrades/LevelUpButtonView.h"

namespace cs {

class LevelUpButton : public Component {
 public:
  /// The five values a refresh shows.
  struct ViewProperties {
    int price = 0;
    bool isLevelMax = false;
    bool isFailed = false;
    bool isEmpty = false;
    bool isEnable = false;
  };

  // ---- editor-set ----
  LevelUpButtonModel model;
  LevelUpButtonView view;

  // ---- properties ----
  /// True while the offer is shown, below the maximum and affordable.
  ObservableValue<bool> IsAnyActive{false};
  LevelValue* Level() const { return model.level; }
  Node* LinkObject() const { return model.linkObject; }

  /// Set-up; only the first call has an effect.
  void Init();
  /// What the button would show at `level` with `money`.
  ViewProperties GetViewProperties(int level, int money) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void LevelUp();
  void UpdateView();
  void UpdateView(int level, int money);
  int CurrentMoney() const;

  bool _isInit = false;
  std::vector<Subscription> _subscriptions;
};

}  // namespace cs
