// MoneyView: the on-screen money counter. It counts smoothly to the player's money: every change
// starts a 0.5 s linear count from the number shown at that moment (a change during a count
// continues from where the count stands), written as a plain decimal number.
//
// At creation it subscribes to DataStore::Instance()->currentMoney for the view's lifetime; the
// money reports its value at once, so the counter counts up from 0 to the saved money at start.
// The count tween is bound to the view's node; a step writes into the text's own buffer, so
// counting allocates nothing.
#pragma once
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace cs {

class Text;

class MoneyView : public Component {
 public:
  static constexpr float kCountSeconds = 0.5f;

  // ---- editor-set ----
  Text* moneyText = nullptr;

  /// Counts from the number shown to `value`.
  void SetMoneyView(int value);
  /// The number shown at this moment.
  int CurrentViewMoney() const { return _currentViewMoney; }

  void Awake() override;

 private:
  void Show(int value);

  int _currentViewMoney = 0;
  Tween _currentAnimation;
};

}  // namespace cs
