/*
 * Turns reports of the player's money into two independent tweens, one counting the number and one
 * pulsing the node's scale. The subscription made in Awake feeds SetMoneyView, which restarts the
 * count from the number on screen.
 */
#include "presentation/MoneyView.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Text.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"

namespace cs {

void MoneyView::Awake() {
  // Taken before subscribing, so that every punch has the resting scale to return to.
  _restScale = GetNode().LocalScale();
  Show(_currentViewMoney);
  const DataStore* store = DataStore::Instance();
  if (store == nullptr || store->currentMoney == nullptr) return;
  store->currentMoney->Subscribe([this](int value) { SetMoneyView(value); }).AddTo(GetNode());
}

void MoneyView::Show(int value) {
  _currentViewMoney = value;
  if (moneyText != nullptr) moneyText->SetNumber(value);
}

void MoneyView::Punch() {
  _punch.Kill();
  Node& node = GetNode();
  node.SetLocalScale(_restScale);
  const float swell = punchScale - 1.0f;
  _punch = GetWorld()
               .Tweens()
               .Float(0.0f, 1.0f, punchSeconds,
                      [this, swell](float t) {
                        // Half a sine wave: with punchScale 1.15 the factor is 1 at t = 0, 1.15 at
                        // t = 0.5 and 1 again at t = 1.
                        GetNode().SetLocalScale(_restScale * (1.0f + swell * std::sin(glm::pi<float>() * t)));
                      })
               .SetEase(Ease::Linear)
               .OnComplete([this] { GetNode().SetLocalScale(_restScale); })
               .SetLink(node);
}

void MoneyView::SetMoneyView(int value) {
  // Compared with the last reported amount, not the number shown: while a count to 100 shows 40, a
  // drop to 60 is no gain.
  const bool gain = _hasTarget && value > _target;
  _hasTarget = true;
  _target = value;
  if (gain && punchSeconds > 0.0f) Punch();
  _currentAnimation.Kill();
  _currentAnimation = GetWorld()
                          .Tweens()
                          .Int(_currentViewMoney, value, kCountSeconds, [this](int v) { Show(v); })
                          .SetEase(Ease::Linear)
                          .SetLink(GetNode());
}

}  // namespace cs
