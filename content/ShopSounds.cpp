#include "content/ShopSounds.h"

#include "goods/ItemBox.h"
#include "platform/audio/SoundMixer.h"
#include "platform/scene/World.h"
#include "progression/LevelValue.h"
#include "stations/Register.h"
#include "stations/RegisterManager.h"
#include "upgrades/AdditiveObject.h"

namespace cs {

void ShopSounds::Start() {
  _upgrades.assign(upgrades.size(), 0);
  _bought.assign(zones.size(), false);
  if (SoundMixer* mixer = GetWorld().GetSystem<SoundMixer>()) mixer->PlayMusic();
}

void ShopSounds::OnDestroy() {
  if (SoundMixer* mixer = GetWorld().GetSystem<SoundMixer>()) mixer->StopMusic();
}

void ShopSounds::LateUpdate() {
  const int carriedNow = carried != nullptr ? carried->MyItemCount() : 0;
  const int moneyNow = money != nullptr ? money->Value() : 0;
  const int levelNow = level != nullptr ? level->Value() : 0;
  int soldNow = 0;
  if (registers != nullptr) {
    for (const Register* r : registers->registers) soldNow += r != nullptr ? r->SoldPieces() : 0;
  }
  // A level bought is a level that rose while its price left the purse in the same frame; the
  // levels the shop raises by itself (the shopper level follows the others) ring nothing.
  const bool paid = moneyNow < _money;
  bool hired = false, levelledUp = levelNow > _level, bought = false;
  for (std::size_t i = 0; i < upgrades.size(); ++i) {
    const int now = upgrades[i] != nullptr ? upgrades[i]->Value() : 0;
    if (_seen && paid && now > _upgrades[i]) (_upgrades[i] < 0 ? hired : levelledUp) = true;
    _upgrades[i] = now;
  }
  for (std::size_t i = 0; i < zones.size(); ++i) {
    const bool now = zones[i] != nullptr && zones[i]->IsBought();
    if (_seen && now && !_bought[i]) bought = true;
    _bought[i] = now;
  }
  SoundMixer* mixer = GetWorld().GetSystem<SoundMixer>();
  if (_seen && mixer != nullptr) {
    if (carriedNow > _carried) mixer->Play(SoundEffect::Pickup);
    if (soldNow > _sold) mixer->Play(SoundEffect::SaleDing);
    // One cue per purchase: a zone or a hire may raise the shopper level with it.
    if (bought || hired) {
      mixer->Play(SoundEffect::Fanfare);
    } else if (levelledUp) {
      mixer->Play(SoundEffect::LevelUp);
    }
    const bool purchase = bought || hired || levelledUp;
    if (moneyNow > _money || (paid && !purchase)) mixer->Play(SoundEffect::Coins);
  }
  _seen = true;
  _carried = carriedNow;
  _money = moneyNow;
  _level = levelNow;
  _sold = soldNow;
}

}  // namespace cs
