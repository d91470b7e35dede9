// MoneyView: the on-screen money counter. It counts smoothly to the player's money: every change
// starts a 0.5 s linear count from the number shown at that moment (a change during a count
// continues from where the count stands), written as a plain decimal number.
//
// At creation it subscribes to DataStore::Instance()->currentMoney for the view's lifetime; the
// money reports its value at once, so the counter counts up from 0 to the saved money at start.
// The count tween is bound to the view's node; a step writes into the text's own buffer, so
// counting allocates nothing.
//
// Gains punch: a change to more money than the last one (not the first report at creation, which
// only counts up to the saved money) swells the counter's node to `punchScale` of its scale and
// back over `punchSeconds`; a gain during a punch starts it again from the scale at rest, so a
// stream of coins keeps it beating without growing. Spending does not punch. The punch tween is
// bound to the node too and allocates nothing.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace cs {

class Text;

class MoneyView : public Component {
 public:
  static constexpr float kCountSeconds = 0.5f;

  // ---- editor-set ----
  Text* moneyText = nullptr;
  float punchScale = 1.15f;
  float punchSeconds = 0.25f;

  /// Counts from the number shown to `value`.
  void SetMoneyView(int value);
  /// The number shown at this moment.
  int CurrentViewMoney() const { return _currentViewMoney; }
  /// True while a gain's punch plays.
  bool IsPunching() const { return _punch.IsActive(); }

  void Awake() override;

 private:
  void Show(int value);
  void Punch();

  int _currentViewMoney = 0;
  Tween _currentAnimation;
  bool _hasTarget = false;
  int _target = 0;
  Tween _punch;
  glm::vec3 _restScale{1.0f};
};

}  // namespace cs
