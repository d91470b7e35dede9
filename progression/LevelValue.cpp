/*
 * Binds a named integer to its saved holder, corrects a loaded level that is out of range, and
 * refuses access until that is done.
 */
#include "progression/LevelValue.h"

#include <algorithm>
#include <stdexcept>

#include "platform/log/Log.h"
#include "progression/SaveManager.h"

namespace cs {

// Must run once per value, since it appends to the name: "Coins" at position 3 becomes
// "Coins_id3", and a second call would add another suffix and bind a different key.
void LevelValue::Init(int idNumber) {
  sampleName += "_id";
  sampleName += std::to_string(idNumber);
  _level = SaveManager::GetIntProperty(sampleName, defaultValue);
  if (!levelType) return;
  // Keeps the upper bound at 0 or more, as std::clamp requires ordered bounds.
  const int maximum = std::max(0, LevelDesigner::Instance().LevelMax(*levelType));
  const int loaded = _level->Value();
  const int level = std::clamp(loaded, 0, maximum);
  if (level == loaded) return;
  Log::Warn("Settings: saved level \"{}\" is {}, outside the tuning table's 0 to {}; using {}", sampleName, loaded,
            maximum, level);
  _level->SetValue(level);
}

ObservableValue<int>& LevelValue::Level() const {
  if (!_level) {
    throw std::logic_error("level value \"" + sampleName +
                           "\" was used before the level-value manager bound it (is it missing from its list, "
                           "or did a component read it before the manager set up?)");
  }
  return *_level;
}

Subscription LevelValue::Subscribe(std::function<void(int)> onNext) {
  return Level().Subscribe([fn = std::move(onNext)](const int& value) { fn(value); });
}

}  // namespace cs
