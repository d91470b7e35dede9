/*
 * Turns a player's standing time into payments and a finished payment into the unlocked look. The
 * trigger callbacks only record who is in the zone; Update runs the timer and calls Pay, which
 * writes the purse and the remaining price. The rest follows from the saved values: a price change
 * drives the label through its subscription, and setting the bought flag drives UpdateActive
 * through another. Init must therefore run before the first payment, or nothing would react to
 * those writes.
 */
#include "upgrades/AdditiveObject.h"

#include <algorithm>

#include "characters/Player.h"
#include "characters/Worker.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Text.h"
#include "progression/DataStore.h"
#include "progression/LevelDesigner.h"
#include "progression/LevelValue.h"

namespace cs {

namespace {

void SetActive(Node* node, bool active) {
  if (node != nullptr) node->SetActive(active);
}

// Looked up at each call rather than stored; without a data store it gives nullptr, and Pay then
// moves no money.
LevelValue* Purse() {
  DataStore* store = DataStore::Instance();
  return store != nullptr ? store->currentMoney : nullptr;
}

}  // namespace

bool AdditiveObject::IsBought() const { return activeFlag != nullptr && activeFlag->Value() != 0; }

void AdditiveObject::Hide() {
  GetNode().SetParent(nullptr, true);
  SetActive(activeTarget, false);
  for (Node* n : enableObjects) SetActive(n, false);
  for (Node* n : disableObjects) SetActive(n, true);
}

void AdditiveObject::Init(std::string_view /*id*/) {
  if (_initFlag) return;
  // Set before subscribing, so a second Init cannot add a second set of listeners.
  _initFlag = true;
  if (activeTarget != nullptr) {
    // The resting place and size are recorded before UpdateActive can run, because that lowers and
    // flattens the target and needs these values as the goal of its tweens.
    _defaultTargetPos = activeTarget->Position();
    _defaultTargetSize = activeTarget->LocalScale();
  }
  if (needMoney != nullptr) {
    Node& labelNode = priceText != nullptr ? priceText->GetNode() : GetNode();
    needMoney->Level().SubscribeChanges([this](const int& value) { UpdateUIView(value); }).AddTo(labelNode);
    UpdateUIView(needMoney->Value());
  }
  if (activeFlag == nullptr) return;
  // A flag already at 1 is applied at once and needs no listener, as bought is final. Otherwise
  // the listener waits for the purchase, and a value of 0 is dropped so that it never triggers the
  // pop-in.
  if (activeFlag->Value() == 1) {
    UpdateActive(1);
  } else {
    activeFlag->Level()
        .Subscribe([this](const int& value) {
          if (value != 0) UpdateActive(value);
        })
        .AddTo(GetNode());
  }
}

void AdditiveObject::UpdateView() {
  if (IsBought()) GetNode().SetActive(false);
}

void AdditiveObject::OnTriggerEnter(Collider& other) {
  auto* player = dynamic_cast<Player*>(Worker::FromCollider(other));
  if (player == nullptr) return;
  _currentPlayer = Weak<Player>(player);
  _onePrice = StartPrice;
  _emitTimer = 0.0f;
}

void AdditiveObject::OnTriggerExit(Collider& other) {
  auto* player = dynamic_cast<Player*>(Worker::FromCollider(other));
  // Only the player being served ends the service; another one leaving the trigger changes
  // nothing.
  if (player != nullptr && player == _currentPlayer.Get()) _currentPlayer.Reset();
}

void AdditiveObject::Update() {
  const Player* player = _currentPlayer.Get();
  if (player == nullptr) return;
  if (player->isMoved) {
    _emitTimer = EmitDuration;
    return;
  }
  _emitTimer -= DeltaTime();
  // The overshoot is carried into the next interval. Entering sets the timer to 0, so a standing
  // player's first frame of 0.016 s gives -0.016, pays, and leaves 0.084 s to wait.
  if (_emitTimer < 0.0f) {
    _emitTimer += EmitDuration;
    Pay();
  }
}

void AdditiveObject::Pay() {
  // Grows before paying and keeps the fraction: 10 becomes 10.5 and pays 10, then 11.025 pays 11.
  // With 10.5 due, 7 in the purse and 50 left, the payment is 7, leaving 0 and 43.
  _onePrice *= PriceGrowth;
  LevelValue* purse = Purse();
  if (purse == nullptr || needMoney == nullptr) return;
  const int money = purse->Value();
  const int left = needMoney->Value();
  // Capped by both, and never below 0: a payment only ever moves money out of the purse.
  const int amount = std::max(0, std::min({LevelDesigner::TruncateToInt(_onePrice), money, left}));
  if (amount > 0) {
    purse->SetValue(money - amount);
    needMoney->SetValue(left - amount);
  }
  // Stands outside the payment branch, so an addition whose remaining price is already 0 is bought
  // on the first tick although no money moves.
  if (needMoney->Value() <= 0) ToActive();
}

void AdditiveObject::ToActive() {
  if (activeFlag != nullptr) {
    // UpdateActive is not called here because the subscription made in Init does it; only an
    // addition without a flag takes the direct path below.
    activeFlag->SetValue(1);
  } else {
    UpdateActive(1);
  }
}

void AdditiveObject::UpdateActive(int value) {
  const bool on = value != 0;
  if (activeTarget != nullptr) {
    if (on) {
      TweenManager& tweens = GetWorld().Tweens();
      // Ends tweens still running on the target, which would otherwise compete with the two
      // started below.
      tweens.Kill(*activeTarget);
      activeTarget->SetPosition(activeTarget->Position() - glm::vec3(0.0f, PopDepth, 0.0f));
      activeTarget->SetLocalScale({_defaultTargetSize.x, 0.0f, _defaultTargetSize.z});
      tweens.Move(*activeTarget, _defaultTargetPos, PopTime).SetLink(*activeTarget);
      tweens.LocalScale(*activeTarget, _defaultTargetSize, PopTime).SetLink(*activeTarget);
    }
    // Switched on only after being lowered and flattened, so it does not appear at full size
    // before the pop-in.
    activeTarget->SetActive(on);
  }
  GetNode().SetActive(!on);
  if (AdditiveObject* next = NextObject()) next->GetNode().SetActive(true);
  for (Node* n : enableObjects) SetActive(n, on);
  for (Node* n : disableObjects) SetActive(n, !on);
  OnActive.Invoke();
}

void AdditiveObject::UpdateUIView(int value) {
  // Payments come every 0.1 s but a count takes 0.5 s, so counts overlap. The old one is stopped
  // and the new one starts from the number reached: halted at 495 on the way to 490, it goes from
  // 495 to the new price.
  _currentAnimation.Kill();
  if (priceText == nullptr) {
    _currentViewMoney = value;
    return;
  }
  _currentAnimation = GetWorld()
                          .Tweens()
                          .Int(_currentViewMoney, value, LabelTime,
                               [this](int step) {
                                 _currentViewMoney = step;
                                 priceText->SetNumber(step);
                               })
                          .SetEase(Ease::Linear)
                          .SetLink(priceText->GetNode());
}

}  // namespace cs
