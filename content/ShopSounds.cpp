#include "content/ShopSounds.h"

#include "goods/ItemBox.h"
#include "platform/audio/SoundMixer.h"
#include "platform/scene/World.h"
#include "progression/LevelValue.h"
#include "stations/Register.h"
#include "stations/RegisterManager.h"

namespace cs {

void ShopSounds::LateUpdate() {
  const int carriedNow = carried != nullptr ? carried->MyItemCount() : 0;
  const int moneyNow = money != nullptr ? money->Value() : 0;
  const int levelNow = level != nullptr ? level->Value() : 0;
  int soldNow = 0;
  if (registers != nullptr) {
    for (const Register* r : registers->registers) soldNow += r != nullptr ? r->SoldPieces() : 0;
  }
  SoundMixer* mixer = GetWorld().GetSystem<SoundMixer>();
  if (_seen && mixer != nullptr) {
    if (carriedNow > _carried) mixer->Play(SoundEffect::Pickup);
    if (soldNow > _sold) mixer->Play(SoundEffect::SaleDing);
    if (moneyNow > _money) mixer->Play(SoundEffect::Coins);
    if (moneyNow < _money) mixer->Play(SoundEffect::Fanfare);
    if (levelNow > _level) mixer->Play(SoundEffect::LevelUp);
  }
  _seen = true;
  _carried = carriedNow;
  _money = moneyNow;
  _level = levelNow;
  _sold = soldNow;
}

}  // namespace cs
