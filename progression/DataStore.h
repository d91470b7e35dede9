// DataStore: the scene's holder of the four global level values.
//
// One per scene. Its references are set in the scene editor, and each of those level values must
// also be listed in the level-value manager (which binds them). `CustomerPriceRate()` is the money
// paid per goods piece sold, from the customer price level and the tuning table.
//
// At creation it loads the tuning table, so that an unusable table stops the game at scene start.
//
// Instance() is the first live DataStore of the running scene (in the order they set up), or
// nullptr when there is none; a destroyed one is never returned. The bookkeeping lives in the
// process context.
#pragma once
#include <map>
#include <string>

#include "platform/scene/Component.h"

namespace cs {

class LevelValue;

class DataStore : public Component {
 public:
  // ---- editor-set ----
  /// The game level, zero-based.
  LevelValue* currentLevel = nullptr;
  /// The player's money.
  LevelValue* currentMoney = nullptr;
  /// Tutorial progress.
  LevelValue* tutorialFlag = nullptr;
  /// Level of the customer-price upgrade. Set by the scene; the game reads CustomerPriceRate().
  LevelValue* customerPriceRate = nullptr;

  static DataStore* Instance();

  /// Money per goods piece sold: the customer price stat at the current customer price level,
  /// truncated into [0, INT_MAX] (a damaged save's level neither overflows nor pays negative money).
  int CustomerPriceRate() const;

  /// One entry: the log text of every saved value, mapped to this data store.
  std::map<std::string, const DataStore*> CreateDictionaryData() const;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace cs
