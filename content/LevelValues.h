// LevelValues: the shop's saved numbers, in the one fixed order that is the save format.
//
// A level value's saved key is its name + "_id" + its position in this list, so an entry may never
// move: new values are appended at the end, retired ones keep their slot (docs/save-format.md
// lists every key). BuildLevelValues makes one LevelValue component per entry on children of
// `parent`, plus the LevelValueManager that binds them (it sets up before every other component)
// and the DataStore, and hands back the components by entry.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "progression/LevelDesigner.h"

namespace cs {

class DataStore;
class LevelValue;
class LevelValueManager;
class Node;
class World;

class LevelValues {
 public:
  /// The entries, in saved-key order. Append only.
  enum Entry : std::size_t {
    CurrentLevel = 0,
    CurrentMoney,
    TutorialFlag,
    CustomerPriceRate,
    TruckLevel,
    BoxStockCount,
    CustomerCount,
    // Staff: work level (below 0: not hired) and walking-speed level of each staff member.
    BackWorker1Work,
    BackWorker1Speed,
    BackWorker2Work,
    BackWorker2Speed,
    BackWorker3Work,
    BackWorker3Speed,
    FrontWorker1Work,
    FrontWorker1Speed,
    FrontWorker2Work,
    FrontWorker2Speed,
    // Additions: bought flag (0 not bought, 1 bought) and remaining price of each purchase zone.
    ShelfBActive,
    ShelfBPrice,
    ShelfCActive,
    ShelfCPrice,
    Register2Active,
    Register2Price,
    Register3Active,
    Register3Price,
    ShelfA2Active,
    ShelfA2Price,
    PlantsActive,
    PlantsPrice,
    ShopExtensionActive,
    ShopExtensionPrice,
    // Flags the shopper-count tuner counts: -1 until the addition is bought, 0 after.
    PlantsShoppers,
    ShopExtensionShoppers,
    // The money lying uncollected in each register's pile, and its pieces.
    MoneyPool1Value,
    MoneyPool1Count,
    MoneyPool2Value,
    MoneyPool2Count,
    MoneyPool3Value,
    MoneyPool3Count,
    Count
  };

  struct Definition {
    std::string_view name;  ///< the editor name (the key without "_id<position>")
    int defaultValue;
    /// For the level of an upgrade: what it levels (the tuning table bounds the saved value).
    std::optional<LevelDesigner::ObjectType> levelType = std::nullopt;
  };

  static const std::array<Definition, Count>& Definitions();
  /// The full saved key of an entry: name + "_id" + position.
  static std::string Key(Entry entry);

  /// Builds the values, the manager and the data store under `parent` (a built tree).
  static LevelValues Build(World& world, Node& parent);

  LevelValue* Get(Entry entry) const { return _values[entry]; }
  LevelValueManager* Manager() const { return _manager; }
  DataStore* Store() const { return _store; }

 private:
  std::array<LevelValue*, Count> _values{};
  LevelValueManager* _manager = nullptr;
  DataStore* _store = nullptr;
};

}  // namespace cs
