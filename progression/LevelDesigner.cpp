/*
 * Turns upgrade levels into prices and stats from one table of tuning numbers, read from an asset
 * or installed for the process context. FromAsset checks each range once at load, so the formulas
 * can divide by table values without testing them again. Callers pass an ObjectType and a level;
 * GetStates and GetBuffPrice pick the formula or factor, and LevelMax gives the bound that levels
 * are held to. Integer results saturate, since a level from a damaged save can be far outside the
 * normal range.
 */
#include "progression/LevelDesigner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "platform/assets/Assets.h"
#include "platform/context/ProcessContext.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"

namespace cs {

namespace {

// Lives in the process context, so a replacement table affects that context only. A null table
// means that no replacement is installed.
struct LevelDesignerOverride {
  std::shared_ptr<const LevelDesigner> table;
};

// Expects its input computed in 64 bits; the formulas below widen the level before multiplying for
// that reason.
int SaturateToInt(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

}  // namespace

// Has is asked first so that a plain lookup does not depend on an override entry. The entry may
// exist with a null table after SetInstance(nullptr), hence the second check before falling back
// to the asset.
const LevelDesigner& LevelDesigner::Instance() {
  ProcessContext& context = ProcessContext::Current();
  if (context.Has<LevelDesignerOverride>()) {
    if (const auto& table = context.Get<LevelDesignerOverride>().table) return *table;
  }
  return Assets::Load<LevelDesigner>(PATH);
}

// The context shares ownership of the table, but references handed out by Instance() do not.
// Replacing the table can therefore end the life of one that a caller still refers to.
void LevelDesigner::SetInstance(std::shared_ptr<const LevelDesigner> table) {
  ProcessContext::Current().Get<LevelDesignerOverride>().table = std::move(table);
}

// Fields are read by name, and each goes through a range check unless any value is meaningful. A
// new field must be added here as well as in the class, or the asset's entry for it counts as
// unknown.
LevelDesigner LevelDesigner::FromAsset(AssetReader& reader) {
  // Every count, maximum and rate has a range: past it the game would fill memory with goods,
  // divide by zero, or stand still. The reason says why a bound is where it is.
  const auto integer = [&reader](std::string_view field, int minimum, int maximum, std::string_view why = {}) {
    const int value = reader.Int(field);
    if (value < minimum || value > maximum) {
      // The message names the bound that was broken: a levelMaxTruck of 4 reads "must be at most 3
      // (range 0 to 3; ...), found 4".
      reader.Fail(field, fmt::format("must be at {} {} (range {} to {}{}{}), found {}", value < minimum ? "least" : "most",
                                     value < minimum ? minimum : maximum, minimum, maximum, why.empty() ? "" : "; ",
                                     why, value));
    }
    return value;
  };
  const auto rate = [&reader](std::string_view field, float minimum, float maximum) {
    const float value = reader.Float(field);
    // Written as a negated range test so that NaN fails too; testing value < minimum || value >
    // maximum would let it through.
    if (!(value >= minimum && value <= maximum)) {
      reader.Fail(field, fmt::format("must be at {} {} (range {} to {}), found {}", value < minimum ? "least" : "most",
                                     value < minimum ? minimum : maximum, minimum, maximum, value));
    }
    return value;
  };
  constexpr int kMaxLevel = 100;
  constexpr int kMaxPieces = 100;
  constexpr int kMaxPriceFactor = 1'000'000'000;

  LevelDesigner t;
  t.levelMaxBack = integer("levelMaxBack", 0, kMaxLevel);
  t.levelMaxBackSpeed = integer("levelMaxBackSpeed", 0, kMaxLevel);
  // At the top level of 15 the divisor is 8 - 7.5 = 0.5, a rate of 2 per second.
  t.levelMaxFront = integer("levelMaxFront", 0, 15, "the register rate 1 / (8 - 0.5 x level) divides by zero at level 16");
  // Level 3 leaves 20 - 15 = 5, while level 4 would already give 0.
  t.levelMaxTruck =
      integer("levelMaxTruck", 0, 3, "the truck value 20 - 5 x level must stay above 0, the truck divides by it");
  t.levelMaxStock = integer("levelMaxStock", 0, kMaxLevel);
  t.levelMaxCustomerCount = integer("levelMaxCustomerCount", 1, kMaxShoppers,
                                    "the customer mix divides by it, and it is the most shoppers at once");
  t.levelMaxCustomerPriceRate = integer("levelMaxCustomerPriceRate", 0, kMaxLevel);
  t.playerWalkSpeed = rate("playerWalkSpeed", 0.5f, 50.0f);
  t.getItemSpeed = rate("getItemSpeed", 0.01f, 100.0f);
  t.maxStackCount = integer("maxStackCount", 1, kMaxPieces);
  t.unpackBaseSpeed = rate("unpackBaseSpeed", 0.01f, 100.0f);
  t.customerCountValue = integer("customerCountValue", 1, 1'000'000, "the customer level tuning divides by it");
  t.minCustomerLevel = integer("minCustomerLevel", 0, kMaxShoppers);
  t.levelPricePow = integer("levelPricePow", 0, 10);
  t.levelPriceMultipleBackWork1 = integer("levelPriceMultipleBackWork1", 0, kMaxPriceFactor);
  t.levelPriceMultipleBackWork2 = integer("levelPriceMultipleBackWork2", 0, kMaxPriceFactor);
  t.levelPriceMultipleBackWork3 = integer("levelPriceMultipleBackWork3", 0, kMaxPriceFactor);
  t.levelPriceMultipleBackSpeed1 = integer("levelPriceMultipleBackSpeed1", 0, kMaxPriceFactor);
  t.levelPriceMultipleBackSpeed2 = integer("levelPriceMultipleBackSpeed2", 0, kMaxPriceFactor);
  t.levelPriceMultipleBackSpeed3 = integer("levelPriceMultipleBackSpeed3", 0, kMaxPriceFactor);
  t.levelPriceMultipleFront1 = integer("levelPriceMultipleFront1", 0, kMaxPriceFactor);
  t.levelPriceMultipleFront2 = integer("levelPriceMultipleFront2", 0, kMaxPriceFactor);
  t.levelPriceMultipleTruck = integer("levelPriceMultipleTruck", 0, kMaxPriceFactor);
  t.levelPriceMultipleStock = integer("levelPriceMultipleStock", 0, kMaxPriceFactor);
  t.levelPriceMultipleCustomerCount = integer("levelPriceMultipleCustomerCount", 0, kMaxPriceFactor);
  t.levelPriceMultipleCustomerPrice = integer("levelPriceMultipleCustomerPrice", 0, kMaxPriceFactor);
  t.customerNeedItemLimitLine = reader.Int("customerNeedItemLimitLine");  // money: any amount is a limit
  t.boxInItemACount = integer("boxInItemACount", 1, kMaxPieces, "a delivered box holds at least one piece");
  t.boxInItemBCount = integer("boxInItemBCount", 1, kMaxPieces, "a delivered box holds at least one piece");
  t.boxInItemCCount = integer("boxInItemCCount", 1, kMaxPieces, "a delivered box holds at least one piece");
  return t;
}

int LevelDesigner::LevelMax(ObjectType objectType) const {
  switch (objectType) {
    case ObjectType::BackWork1:
    case ObjectType::BackWork2:
    case ObjectType::BackWork3:
      return levelMaxBack;
    case ObjectType::BackSpeed1:
    case ObjectType::BackSpeed2:
    case ObjectType::BackSpeed3:
      return levelMaxBackSpeed;
    case ObjectType::FrontWork1:
    case ObjectType::FrontWork2:
      return levelMaxFront;
    case ObjectType::Truck:
      return levelMaxTruck;
    case ObjectType::BoxStockCount:
      return levelMaxStock;
    case ObjectType::CustomerCount:
      return levelMaxCustomerCount;
    case ObjectType::CustomerPriceRate:
      return levelMaxCustomerPriceRate;
  }
  // Reached only by a number cast to ObjectType that matches no enumerator, since each named one
  // returns above.
  throw std::out_of_range("objectType: " + std::to_string(static_cast<int>(objectType)) +
                          " is not a LevelDesigner::ObjectType (expected 0 to 11)");
}

int LevelDesigner::BoxInItemCount(int kind) const {
  // Both ends are checked before the index is used, so a negative kind never reaches the array.
  // The upper bound follows the array's size and needs no change when a kind is added there.
  if (kind < 0 || kind >= static_cast<int>(std::size(kBoxInItemCountFields))) {
    throw std::out_of_range("no box piece count for goods kind " + std::to_string(kind));
  }
  return this->*kBoxInItemCountFields[kind];
}

int LevelDesigner::TruncateToInt(float value) {
  // NaN must be handled first: it fails both comparisons below, and converting it to int is
  // undefined behaviour.
  if (std::isnan(value)) return 0;
  // 2^31 is exact in a float; anything at or above it (or below -2^31) saturates.
  if (value >= 2147483648.0f) return INT_MAX;
  if (value <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(value);
}

int LevelDesigner::TruncateToCount(float value) { return std::max(0, TruncateToInt(value)); }

// The price is (level + 1) to the power levelPricePow, times the factor of the thing being
// upgraded. With a power of 2 and a factor of 100, going up from level 3 costs 4 x 4 x 100 = 1600.
int LevelDesigner::GetBuffPrice(int currentLevel, ObjectType objectType) const {
  int factor = 0;
  switch (objectType) {
    case ObjectType::BackWork1:
      factor = levelPriceMultipleBackWork1;
      break;
    case ObjectType::BackWork2:
      factor = levelPriceMultipleBackWork2;
      break;
    case ObjectType::BackWork3:
      factor = levelPriceMultipleBackWork3;
      break;
    case ObjectType::BackSpeed1:
      factor = levelPriceMultipleBackSpeed1;
      break;
    case ObjectType::BackSpeed2:
      factor = levelPriceMultipleBackSpeed2;
      break;
    case ObjectType::BackSpeed3:
      factor = levelPriceMultipleBackSpeed3;
      break;
    case ObjectType::FrontWork1:
      factor = levelPriceMultipleFront1;
      break;
    case ObjectType::FrontWork2:
      factor = levelPriceMultipleFront2;
      break;
    case ObjectType::Truck:
      factor = levelPriceMultipleTruck;
      break;
    case ObjectType::BoxStockCount:
      factor = levelPriceMultipleStock;
      break;
    case ObjectType::CustomerCount:
      factor = levelPriceMultipleCustomerCount;
      break;
    case ObjectType::CustomerPriceRate:
      factor = levelPriceMultipleCustomerPrice;
      break;
    default:
      throw std::out_of_range("objectType: " + std::to_string(static_cast<int>(objectType)) +
                              " is not a LevelDesigner::ObjectType (expected 0 to 11)");
  }
  // Level 0 and negative levels, such as -1 for staff not yet hired, all give a base of 1, so the
  // first price is the bare factor. The 1 is added after the conversion to float, so a level of
  // INT_MAX does not overflow.
  const float base = currentLevel > 0 ? static_cast<float>(currentLevel) + 1.0f : 1.0f;
  const float price = std::pow(base, static_cast<float>(levelPricePow)) * static_cast<float>(factor);
  // A huge level can make the power infinite. That saturates to INT_MAX, or with a factor of 0
  // becomes NaN and gives a price of 0.
  return TruncateToCount(price);
}

bool LevelDesigner::IsLevelMax(int level, ObjectType objectType) const {
  const int value = static_cast<int>(objectType);
  // Tested here because LevelMax throws for such values, while this query answers false. The 11
  // must follow the last enumerator if one is added.
  if (value < 0 || value > 11) return false;
  return level >= LevelMax(objectType);
}

// The meaning of the result depends on the type: a rate, a speed, a divisor for the truck, or a
// count converted to float.
float LevelDesigner::GetStates(ObjectType objectType, int level) const {
  switch (objectType) {
    case ObjectType::BackWork1:
    case ObjectType::BackWork2:
    case ObjectType::BackWork3:
      return GetUnpackingSpeed(level);
    case ObjectType::BackSpeed1:
    case ObjectType::BackSpeed2:
    case ObjectType::BackSpeed3:
      return GetWalkSpeed(level);
    case ObjectType::FrontWork1:
    case ObjectType::FrontWork2:
      return GetRegisterSpeed(level);
    case ObjectType::Truck:
      return GetTruckSpeed(level);
    case ObjectType::BoxStockCount:
      return static_cast<float>(GetBoxesCapacity(level));
    case ObjectType::CustomerCount:
      return static_cast<float>(GetCustomerCount(level));
    case ObjectType::CustomerPriceRate:
      return static_cast<float>(GetCustomerPriceRate(level));
  }
  return 0.0f;
}

bool LevelDesigner::IsLimitItem() const {
  const DataStore* store = DataStore::Instance();
  if (store == nullptr || store->currentMoney == nullptr) {
    throw std::logic_error("LevelDesigner::IsLimitItem needs a DataStore with currentMoney in the scene");
  }
  // The limit itself still counts as limited, so the default of INT_MAX makes this true for any
  // amount of money.
  return store->currentMoney->Value() <= customerNeedItemLimitLine;
}

float LevelDesigner::GetUnpackingSpeed(int levelWork) const {
  return unpackBaseSpeed / std::max(1.0f, 20.0f + static_cast<float>(levelWork) * -1.2f);
}

// A worker starts at 40% of the player's speed and gains 2 points per level: with 9 m/s that is
// 3.6 at level 0 and 5.4 at level 10.
float LevelDesigner::GetWalkSpeed(int levelSpeed) const {
  return (0.4f + static_cast<float>(levelSpeed) * 0.02f) * playerWalkSpeed;
}

// Needs a level below 16, which the table's limit on levelMaxFront provides for levels clamped to
// it. The rate grows from 0.125 at level 0 to 0.5 at level 12.
float LevelDesigner::GetRegisterSpeed(int levelWork) const {
  return 1.0f / (8.0f + static_cast<float>(levelWork) * -0.5f);
}

// A higher level gives a smaller number, 20 at level 0 and 5 at level 3, because the truck divides
// by it.
float LevelDesigner::GetTruckSpeed(int level) const {
  return static_cast<float>(20 - 5 * static_cast<std::int64_t>(level));
}

// Level 0 holds 6 and level 9 holds 24.
int LevelDesigner::GetBoxesCapacity(int level) const { return SaturateToInt(6 + 2 * static_cast<std::int64_t>(level)); }

int LevelDesigner::GetCustomerCount(int value) const { return value; }

// Level 0 gives 100 and level 10 gives 200; a negative level lowers the result, which
// DataStore::CustomerPriceRate then keeps at 0 or more.
int LevelDesigner::GetCustomerPriceRate(int value) const {
  return SaturateToInt(100 + 10 * static_cast<std::int64_t>(value));
}

}  // namespace cs
