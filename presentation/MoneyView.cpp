#include "presentation/MoneyView.h"

#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Text.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"

namespace cs {

void MoneyView::Awake() {
  Show(_currentViewMoney);
  const DataStore* store = DataStore::Instance();
  if (store == nullptr || store->currentMoney == nullptr) return;
  store->currentMoney->Subscribe([this](int value) { SetMoneyView(value); }).AddTo(GetNode());
}

void MoneyView::Show(int value) {
  _currentViewMoney = value;
  if (moneyText != nullptr) moneyText->SetNumber(value);
}

void MoneyView::SetMoneyView(int value) {
  _currentAnimation.Kill();
  _currentAnimation = GetWorld()
                          .Tweens()
                          .Int(_currentViewMoney, value, kCountSeconds, [this](int v) { Show(v); })
                          .SetEase(Ease::Linear)
                          .SetLink(GetNode());
}

}  // namespace cs
