/*
 * Turns frame-to-frame changes in stock, money, levels and sales into sound cues. Start hands the
 * watched lists to PurchaseWatch, which LateUpdate then steps; LateUpdate reads the current
 * totals, compares them with the stored ones, and stores them last for the next frame.
 */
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
  _purchases.Watch(money, upgrades, zones);
  if (SoundMixer* mixer = GetWorld().GetSystem<SoundMixer>()) mixer->PlayMusic();
}

void ShopSounds::OnDestroy() {
  if (SoundMixer* mixer = GetWorld().GetSystem<SoundMixer>()) mixer->StopMusic();
}

void ShopSounds::LateUpdate() {
  const int carriedNow = carried != nullptr ? carried->MyItemCount() : 0;
  const int moneyNow = money != nullptr ? money->Value() : 0;
  const int levelNow = level != nullptr ? level->Value() : 0;
  // Sales are compared as one sum over the registers, so a jump from 7 to 9 pieces in a frame
  // gives a single ding.
  int soldNow = 0;
  if (registers != nullptr) {
    for (const Register* r : registers->registers) soldNow += r != nullptr ? r->SoldPieces() : 0;
  }
  // Stepped on the silent first frame and without a mixer too, in line with the totals stored
  // below.
  const PurchaseWatch::Frame bought = _purchases.Step();
  SoundMixer* mixer = GetWorld().GetSystem<SoundMixer>();
  if (_seen && mixer != nullptr) {
    if (carriedNow > _carried) mixer->Play(SoundEffect::Pickup);
    if (soldNow > _sold) mixer->Play(SoundEffect::SaleDing);
    // One cue per purchase: a zone or a hire may raise the shopper level with it.
    if (bought.zone || bought.hire) {
      mixer->Play(SoundEffect::Fanfare);
    } else if (bought.levelUp || levelNow > _level) {
      mixer->Play(SoundEffect::LevelUp);
    }
    const bool paid = moneyNow < _money;
    const bool purchase = bought.Any() || levelNow > _level;
    // Money falling from 100 to 60 rings coins only if nothing was bought this frame.
    if (moneyNow > _money || (paid && !purchase)) mixer->Play(SoundEffect::Coins);
  }
  _seen = true;
  _carried = carriedNow;
  _money = moneyNow;
  _level = levelNow;
  _sold = soldNow;
}

}  // namespace cs
