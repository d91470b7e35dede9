// AdditiveObject: one purchase zone on the shop floor — an addition the player buys by standing in
// it — and what the purchase unlocks.
//
// Paying. While the player stands still inside the zone's trigger, money moves from the purse
// (DataStore's currentMoney) into the zone ten times a second. Each payment first grows the
// payment size by 5 % (single-precision, starting at 10 on every entry) and then pays the least of
// the size truncated, the purse and the remaining price (`needMoney`), so the payments run
// 10, 11, 11, 12, 12, 13, 14, 14, 15, 16, ... and the purse and the price never go below 0. A
// payment never adds money: a purse or price already below 0 (a damaged save) pays nothing.
// While the player walks (Player::isMoved) the timer is held at one interval, so payments start
// 0.1 s after the player stops, and in the first frame after entering when the player stands.
// The timer is not reset when it fires (it adds the interval), and there is at most one payment a
// frame. When the remaining price reaches 0 the addition is bought (`activeFlag` = 1).
//
// Bought. The unlocked thing (`activeTarget`) pops up from 3 units below its place with zero
// height into its place and size over 0.5 s; the zone's own node hides; `enableObjects` show,
// `disableObjects` hide; the next addition of the chain (`NextObject`, set by the register
// manager's chaining) shows its zone; OnActive runs. A bought addition is restored the same way
// (pop-in included) at every start. Not bought → bought is the only transition.
//
// The label (`priceText`) counts from the number it shows to the remaining price over 0.5 s
// (linear) whenever the price changes; at start it counts up from 0.
//
// Set-up is the additions manager's (AdditiveManager): Hide (detach from the parent keeping the
// world placement, the not-bought look), then Init once, then UpdateView. `activeFlag` and
// `needMoney` are saved level values bound by the level-value manager before. Lifetimes: the
// player is held weakly; the subscriptions end with this node (the price subscription with the
// label's node); the tweens are bound to the label's and the target's nodes.
#pragma once
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/reactive/CallbackList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"
#include "stations/LinkedAddition.h"

namespace cs {

class Collider;
class LevelValue;
class Node;
class Player;
class Text;

class AdditiveObject : public Component, public LinkedAddition {
 public:
  /// Seconds between two payments.
  static constexpr float EmitDuration = 0.1f;
  /// The payment size on entering the zone (before the first growth).
  static constexpr float StartPrice = 10.0f;
  /// Growth of the payment size per payment.
  static constexpr float PriceGrowth = 1.05f;
  /// How far below its place the unlocked thing starts its pop-in, and how long it takes.
  static constexpr float PopDepth = 3.0f;
  static constexpr float PopTime = 0.5f;
  /// Seconds the label takes to count to a new price.
  static constexpr float LabelTime = 0.5f;

  // ---- editor-set ----
  /// What the addition unlocks: hidden until bought, then popped in. May be absent.
  Node* activeTarget = nullptr;
  /// Shown when bought, hidden before.
  std::vector<Node*> enableObjects;
  /// Hidden when bought, shown before.
  std::vector<Node*> disableObjects;
  /// The zone's label with the remaining price; may be absent.
  Text* priceText = nullptr;
  /// Saved purchase state: 0 not bought, 1 bought.
  LevelValue* activeFlag = nullptr;
  /// Saved remaining price; its default is the full price.
  LevelValue* needMoney = nullptr;

  /// Raised at the end of every change of the purchase state's look.
  CallbackList OnActive;

  // ---- properties ----
  /// The addition made available when this one is bought (nullptr: none).
  AdditiveObject* NextObject() const { return _nextObject.Get(); }
  void SetNextObject(AdditiveObject* next) { _nextObject = Weak<AdditiveObject>(next); }
  /// The register manager's chaining (an addition of another kind is no successor: none).
  void SetNextObject(LinkedAddition* next) override { SetNextObject(dynamic_cast<AdditiveObject*>(next)); }
  /// The number the label shows now.
  int CurrentViewMoney() const { return _currentViewMoney; }
  /// The size of the next payment before its growth.
  float OnePrice() const { return _onePrice; }
  /// The player standing in the zone, or nullptr.
  Player* CurrentPlayer() const { return _currentPlayer.Get(); }
  bool IsBought() const;

  /// One-time set-up (a second call does nothing); `id` is not read.
  void Init(std::string_view id);
  /// The not-bought look: detached from the parent, target and enableObjects hidden,
  /// disableObjects shown.
  void Hide();
  /// Hides the zone of a bought addition.
  void UpdateView();

  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void Pay();
  void ToActive();
  void UpdateUIView(int value);
  void UpdateActive(int value);

  float _emitTimer = 0.0f;
  Weak<AdditiveObject> _nextObject;
  glm::vec3 _defaultTargetPos{0.0f};
  glm::vec3 _defaultTargetSize{1.0f};
  bool _initFlag = false;
  Weak<Player> _currentPlayer;
  int _currentViewMoney = 0;
  Tween _currentAnimation;
  float _onePrice = StartPrice;
};

}  // namespace cs
