// ShopSounds: the shop's sound cues, played on the world's SoundMixer (when the world has one).
//
// Each frame (LateUpdate) it compares what it watches with the frame before:
//   - the player's carried stack grew: the pickup blip;
//   - a register sold a piece: the sale ding;
//   - the shop's money rose: coins collected; fell: something was bought (the purchase fanfare);
//   - the shop's level rose: the level-up tune.
// It only reads the game; nothing changes in play when no mixer is installed (headless runs).
// The first frame takes the starting values without a sound.
#pragma once
#include <vector>

#include "platform/scene/Component.h"

namespace cs {

class ItemBox;
class LevelValue;
class RegisterManager;

class ShopSounds final : public Component {
 public:
  ItemBox* carried = nullptr;
  LevelValue* money = nullptr;
  LevelValue* level = nullptr;
  RegisterManager* registers = nullptr;

  void LateUpdate() override;

 private:
  bool _seen = false;
  int _carried = 0;
  int _money = 0;
  int _level = 0;
  int _sold = 0;
};

}  // namespace cs
