/*
 * Compares money, levels and zones with the values stored by the previous Step, then stores the
 * new ones for the next.
 */
#include "content/PurchaseWatch.h"

#include "progression/LevelValue.h"
#include "upgrades/AdditiveObject.h"

namespace cs {

void PurchaseWatch::Watch(LevelValue* money, const std::vector<LevelValue*>& levels,
                          const std::vector<AdditiveObject*>& zones) {
  _moneyValue = money;
  _levelValues = levels;
  _zoneObjects = zones;
  _seen = false;
  _levels.assign(levels.size(), 0);
  _bought.assign(zones.size(), false);
}

PurchaseWatch::Frame PurchaseWatch::Step() {
  Frame f;
  const int moneyNow = _moneyValue != nullptr ? _moneyValue->Value() : 0;
  const bool paid = moneyNow < _money;
  bool rose = false;
  for (std::size_t i = 0; i < _levelValues.size(); ++i) {
    const int now = _levelValues[i] != nullptr ? _levelValues[i]->Value() : 0;
    // With money falling, -1 to 0 marks a hire and 0 to 1 a level-up. The old level is stored
    // afterwards even when nothing was paid, so a free rise is not reported later.
    if (_seen && paid && now > _levels[i]) (_levels[i] < 0 ? f.hire : rose) = true;
    _levels[i] = now;
  }
  for (std::size_t i = 0; i < _zoneObjects.size(); ++i) {
    const bool now = _zoneObjects[i] != nullptr && _zoneObjects[i]->IsBought();
    if (_seen && now && !_bought[i]) f.zone = true;
    _bought[i] = now;
  }
  f.levelUp = rose && !f.zone && !f.hire;
  _seen = true;
  _money = moneyNow;
  return f;
}

}  // namespace cs
