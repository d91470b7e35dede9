// ShopSounds: the shop's sound cues and its background tune, played on the world's SoundMixer
// (when the world has one).
//
// The tune starts with the scene (Start; already playing from the title, it carries on) and stops
// with it. Each frame (LateUpdate) it compares
// what it watches with the frame before:
//   - the player's carried stack grew: the pickup blip;
//   - a register sold a piece: the sale ding;
//   - the shop's money rose (collected from a pile) or fell into a purchase zone: coins;
//   - a purchase zone was bought, or a staff member hired (a watched level rose from below 0
//     while its price left the purse): the purchase fanfare;
//   - an upgrade's level was bought (a watched level rose while the money fell: a level-up
//     button or a worker card's speed), or the shop's own level rose: the level-up tune.
// What counts as bought is PurchaseWatch's rule, shared with the shop's effects: one cue per
// purchase, so a zone or a hire that raises the shopper level with it rings only its fanfare,
// and its price rings no coins. A level the shop raises by itself (the shopper level follows the
// others) rings nothing.
// It only reads the game; nothing changes in play when no mixer is installed (headless runs).
// The first frame takes the starting values without a sound (restored purchases are silent).
#pragma once
#include <vector>

#include "content/PurchaseWatch.h"
#include "platform/scene/Component.h"

namespace cs {

class AdditiveObject;
class ItemBox;
class LevelValue;
class RegisterManager;

class ShopSounds final : public Component {
 public:
  ItemBox* carried = nullptr;
  LevelValue* money = nullptr;
  LevelValue* level = nullptr;
  RegisterManager* registers = nullptr;
  /// Upgrade levels: a rise from below 0 is a hire, any other rise a level-up.
  std::vector<LevelValue*> upgrades;
  /// Purchase zones: bought in play, the fanfare.
  std::vector<AdditiveObject*> zones;

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  PurchaseWatch _purchases;
  bool _seen = false;
  int _carried = 0;
  int _money = 0;
  int _level = 0;
  int _sold = 0;
};

}  // namespace cs
