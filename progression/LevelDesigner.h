// LevelDesigner: the game's table of tuning numbers and every formula that turns an upgrade
// level into a price or a stat.
//
// The table is the data asset "LevelDesigner" (assets/LevelDesigner.json), loaded on the first
// Instance() request and kept for the process. Every field below must be in the asset with the
// right type; an unknown field, or a value outside its range, is an AssetError naming the file
// and the field, raised at load (the game loads the table at start, not in play). Ranges:
//   levelMax* 0–100, but levelMaxFront 0–15 (the register rate divides by 8 − 0.5 × level, zero
//     at 16), levelMaxTruck 0–3 (the truck's speed is 10 ÷ (20 − 5 × level), which must stay
//     positive) and levelMaxCustomerCount 1–kMaxShoppers (it divides the customer mix and is the
//     most shoppers at once; the navigation crowd has room for them and the staff);
//   boxInItem{A,B,C}Count and maxStackCount 1–100 pieces (each piece is a live object);
//   playerWalkSpeed 0.5–50 m/s, getItemSpeed and unpackBaseSpeed 0.01–100 per second;
//   customerCountValue 1–10⁶ (a divisor), minCustomerLevel 0–kMaxShoppers, levelPricePow 0–10,
//   every price factor 0–10⁹; customerNeedItemLimitLine is an amount of money, any int.
// The member defaults are the fresh-table values; the asset's values replace them.
//
// Prices are money; stats are in each consumer's units (work rates are fractions of the event
// timer per second, speeds are metres per second, capacities and counts are pieces and
// shoppers). All arithmetic is in 32-bit floats as the formulas state; results turned into
// integers are truncated toward zero and saturate at the int range instead of overflowing.
//
// An ObjectType outside 0–11 makes GetBuffPrice throw std::out_of_range naming "objectType";
// IsLevelMax answers false and GetStates 0 for such values.
#pragma once
#include <climits>
#include <memory>
#include <string_view>

#include "platform/assets/AssetReader.h"

namespace cs {

class LevelDesigner {
 public:
  /// The twelve upgradeable things; the values are part of the scene data.
  enum class ObjectType : int {
    BackWork1 = 0,
    BackWork2 = 1,
    BackWork3 = 2,
    BackSpeed1 = 3,
    BackSpeed2 = 4,
    BackSpeed3 = 5,
    FrontWork1 = 6,
    FrontWork2 = 7,
    Truck = 8,
    BoxStockCount = 9,
    CustomerCount = 10,
    CustomerPriceRate = 11,
  };

  /// Name of the data asset.
  static constexpr std::string_view PATH = "LevelDesigner";
  /// The most shoppers the content may ask for at once (levelMaxCustomerCount).
  static constexpr int kMaxShoppers = 50;

  // ---- maxima ----
  int levelMaxBack = 10;
  int levelMaxBackSpeed = 10;
  int levelMaxFront = 10;
  int levelMaxTruck = 10;
  int levelMaxStock = 9;
  int levelMaxCustomerCount = 14;
  int levelMaxCustomerPriceRate = 10;
  // ---- speeds and counts ----
  float playerWalkSpeed = 9.0f;
  /// Rate at which a worker's take-goods timer fills at a stock box, per second.
  float getItemSpeed = 2.0f;
  int maxStackCount = 3;
  float unpackBaseSpeed = 3.0f;
  int customerCountValue = 10;
  int minCustomerLevel = 3;
  // ---- prices ----
  int levelPricePow = 2;
  int levelPriceMultipleBackWork1 = 100;
  int levelPriceMultipleBackWork2 = 1000;
  int levelPriceMultipleBackWork3 = 10000;
  int levelPriceMultipleBackSpeed1 = 50;
  int levelPriceMultipleBackSpeed2 = 500;
  int levelPriceMultipleBackSpeed3 = 5000;
  int levelPriceMultipleFront1 = 150;
  int levelPriceMultipleFront2 = 1500;
  int levelPriceMultipleTruck = 1500;
  int levelPriceMultipleStock = 200;
  int levelPriceMultipleCustomerCount = 400;
  int levelPriceMultipleCustomerPrice = 800;
  /// Money up to which customers choose goods in the limited way.
  int customerNeedItemLimitLine = INT_MAX;
  // ---- deliveries ----
  int boxInItemACount = 3;
  int boxInItemBCount = 3;
  int boxInItemCCount = 3;
  /// Pieces in a delivered box of goods kind `kind` (the boxInItem{A,B,C}Count field of that
  /// kind); std::out_of_range for a kind without a field.
  int BoxInItemCount(int kind) const;

  /// The table in use: one installed with SetInstance, else the asset PATH (loaded once).
  static const LevelDesigner& Instance();
  /// Replaces the table for this process context (tests and tools); nullptr goes back to the asset.
  static void SetInstance(std::shared_ptr<const LevelDesigner> table);

  /// Reads and checks the asset's fields (Assets::Load then rejects fields nobody read).
  static LevelDesigner FromAsset(AssetReader& reader);

  /// Money needed to raise `objectType` from `currentLevel` to the next level.
  int GetBuffPrice(int currentLevel, ObjectType objectType) const;
  /// The maximum level of `objectType` (its levelMax field); std::out_of_range outside 0–11.
  int LevelMax(ObjectType objectType) const;
  /// Whether `level` has reached the maximum of `objectType`.
  bool IsLevelMax(int level, ObjectType objectType) const;
  /// The stat of `objectType` at `level`.
  float GetStates(ObjectType objectType, int level) const;
  /// Whether the data store's money is at most customerNeedItemLimitLine (needs a DataStore).
  bool IsLimitItem() const;

  /// Truncates toward zero, saturating at the int range; NaN gives 0.
  static int TruncateToInt(float value);
  /// TruncateToInt kept at 0 or more: for prices, capacities and counts, which a damaged save
  /// must never turn negative.
  static int TruncateToCount(float value);

 private:
  float GetUnpackingSpeed(int levelWork) const;
  float GetWalkSpeed(int levelSpeed) const;
  float GetRegisterSpeed(int levelWork) const;
  float GetTruckSpeed(int level) const;
  int GetBoxesCapacity(int level) const;
  int GetCustomerCount(int value) const;
  int GetCustomerPriceRate(int value) const;
};

/// The fields boxInItemACount, boxInItemBCount, boxInItemCCount by goods kind.
inline constexpr int LevelDesigner::*kBoxInItemCountFields[] = {
    &LevelDesigner::boxInItemACount, &LevelDesigner::boxInItemBCount, &LevelDesigner::boxInItemCCount};

}  // namespace cs
