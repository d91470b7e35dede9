#include "progression/LevelDesigner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/context/ProcessContext.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"

namespace cs {

namespace {

struct LevelDesignerOverride {
  std::shared_ptr<const LevelDesigner> table;
};

int SaturateToInt(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

}  // namespace

const LevelDesigner& LevelDesigner::Instance() {
  ProcessContext& context = ProcessContext::Current();
  if (context.Has<LevelDesignerOverride>()) {
    if (const auto& table = context.Get<LevelDesignerOverride>().table) return *table;
  }
  return Assets::Load<LevelDesigner>(PATH);
}

void LevelDesigner::SetInstance(std::shared_ptr<const LevelDesigner> table) {
  ProcessContext::Current().Get<LevelDesignerOverride>().table = std::move(table);
}

LevelDesigner LevelDesigner::FromAsset(AssetReader& reader) {
  LevelDesigner t;
  const auto atLeast = [&reader](std::string_view field, int value, int minimum, std::string_view why) {
    if (value < minimum) {
      reader.Fail(field, "must be at least " + std::to_string(minimum) + ", found " + std::to_string(value) + " (" +
                             std::string(why) + ")");
    }
  };
  const auto atMost = [&reader](std::string_view field, int value, int maximum, std::string_view why) {
    if (value > maximum) {
      reader.Fail(field, "must be at most " + std::to_string(maximum) + ", found " + std::to_string(value) + " (" +
                             std::string(why) + ")");
    }
  };

  t.levelMaxBack = reader.Int("levelMaxBack");
  t.levelMaxBackSpeed = reader.Int("levelMaxBackSpeed");
  t.levelMaxFront = reader.Int("levelMaxFront");
  atMost("levelMaxFront", t.levelMaxFront, 15, "the register rate 1 / (8 - 0.5 x level) divides by zero at level 16");
  t.levelMaxTruck = reader.Int("levelMaxTruck");
  atMost("levelMaxTruck", t.levelMaxTruck, 3,
         "the truck value 20 - 5 x level must stay above 0, the truck divides by it");
  t.levelMaxStock = reader.Int("levelMaxStock");
  t.levelMaxCustomerCount = reader.Int("levelMaxCustomerCount");
  atLeast("levelMaxCustomerCount", t.levelMaxCustomerCount, 1, "the customer mix divides by it");
  t.levelMaxCustomerPriceRate = reader.Int("levelMaxCustomerPriceRate");
  t.playerWalkSpeed = reader.Float("playerWalkSpeed");
  t.getItemSpeed = reader.Float("getItemSpeed");
  t.maxStackCount = reader.Int("maxStackCount");
  t.unpackBaseSpeed = reader.Float("unpackBaseSpeed");
  t.customerCountValue = reader.Int("customerCountValue");
  atLeast("customerCountValue", t.customerCountValue, 1, "the customer level tuning divides by it");
  t.minCustomerLevel = reader.Int("minCustomerLevel");
  t.levelPricePow = reader.Int("levelPricePow");
  t.levelPriceMultipleBackWork1 = reader.Int("levelPriceMultipleBackWork1");
  atLeast("levelPriceMultipleBackWork1", t.levelPriceMultipleBackWork1, 0, "a price is never negative");
  t.levelPriceMultipleBackWork2 = reader.Int("levelPriceMultipleBackWork2");
  atLeast("levelPriceMultipleBackWork2", t.levelPriceMultipleBackWork2, 0, "a price is never negative");
  t.levelPriceMultipleBackWork3 = reader.Int("levelPriceMultipleBackWork3");
  atLeast("levelPriceMultipleBackWork3", t.levelPriceMultipleBackWork3, 0, "a price is never negative");
  t.levelPriceMultipleBackSpeed1 = reader.Int("levelPriceMultipleBackSpeed1");
  atLeast("levelPriceMultipleBackSpeed1", t.levelPriceMultipleBackSpeed1, 0, "a price is never negative");
  t.levelPriceMultipleBackSpeed2 = reader.Int("levelPriceMultipleBackSpeed2");
  atLeast("levelPriceMultipleBackSpeed2", t.levelPriceMultipleBackSpeed2, 0, "a price is never negative");
  t.levelPriceMultipleBackSpeed3 = reader.Int("levelPriceMultipleBackSpeed3");
  atLeast("levelPriceMultipleBackSpeed3", t.levelPriceMultipleBackSpeed3, 0, "a price is never negative");
  t.levelPriceMultipleFront1 = reader.Int("levelPriceMultipleFront1");
  atLeast("levelPriceMultipleFront1", t.levelPriceMultipleFront1, 0, "a price is never negative");
  t.levelPriceMultipleFront2 = reader.Int("levelPriceMultipleFront2");
  atLeast("levelPriceMultipleFront2", t.levelPriceMultipleFront2, 0, "a price is never negative");
  t.levelPriceMultipleTruck = reader.Int("levelPriceMultipleTruck");
  atLeast("levelPriceMultipleTruck", t.levelPriceMultipleTruck, 0, "a price is never negative");
  t.levelPriceMultipleStock = reader.Int("levelPriceMultipleStock");
  atLeast("levelPriceMultipleStock", t.levelPriceMultipleStock, 0, "a price is never negative");
  t.levelPriceMultipleCustomerCount = reader.Int("levelPriceMultipleCustomerCount");
  atLeast("levelPriceMultipleCustomerCount", t.levelPriceMultipleCustomerCount, 0, "a price is never negative");
  t.levelPriceMultipleCustomerPrice = reader.Int("levelPriceMultipleCustomerPrice");
  atLeast("levelPriceMultipleCustomerPrice", t.levelPriceMultipleCustomerPrice, 0, "a price is never negative");
  t.customerNeedItemLimitLine = reader.Int("customerNeedItemLimitLine");
  t.boxInItemACount = reader.Int("boxInItemACount");
  atLeast("boxInItemACount", t.boxInItemACount, 1, "a delivered box holds at least one piece");
  t.boxInItemBCount = reader.Int("boxInItemBCount");
  atLeast("boxInItemBCount", t.boxInItemBCount, 1, "a delivered box holds at least one piece");
  t.boxInItemCCount = reader.Int("boxInItemCCount");
  atLeast("boxInItemCCount", t.boxInItemCCount, 1, "a delivered box holds at least one piece");
  return t;
}

int LevelDesigner::BoxInItemCount(int kind) const {
  if (kind < 0 || kind >= static_cast<int>(std::size(kBoxInItemCountFields))) {
    throw std::out_of_range("no box piece count for goods kind " + std::to_string(kind));
  }
  return this->*kBoxInItemCountFields[kind];
}

int LevelDesigner::TruncateToInt(float value) {
  if (std::isnan(value)) return 0;
  // 2^31 is exact in a float; anything at or above it (or below -2^31) saturates.
  if (value >= 2147483648.0f) return INT_MAX;
  if (value <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(value);
}

int LevelDesigner::TruncateToCount(float value) { return std::max(0, TruncateToInt(value)); }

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
  const float base = currentLevel > 0 ? static_cast<float>(currentLevel) + 1.0f : 1.0f;
  const float price = std::pow(base, static_cast<float>(levelPricePow)) * static_cast<float>(factor);
  return TruncateToCount(price);
}

bool LevelDesigner::IsLevelMax(int level, ObjectType objectType) const {
  switch (objectType) {
    case ObjectType::BackWork1:
    case ObjectType::BackWork2:
    case ObjectType::BackWork3:
      return level >= levelMaxBack;
    case ObjectType::BackSpeed1:
    case ObjectType::BackSpeed2:
    case ObjectType::BackSpeed3:
      return level >= levelMaxBackSpeed;
    case ObjectType::FrontWork1:
    case ObjectType::FrontWork2:
      return level >= levelMaxFront;
    case ObjectType::Truck:
      return level >= levelMaxTruck;
    case ObjectType::BoxStockCount:
      return level >= levelMaxStock;
    case ObjectType::CustomerCount:
      return level >= levelMaxCustomerCount;
    case ObjectType::CustomerPriceRate:
      return level >= levelMaxCustomerPriceRate;
  }
  return false;
}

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
  return store->currentMoney->Value() <= customerNeedItemLimitLine;
}

float LevelDesigner::GetUnpackingSpeed(int levelWork) const {
  return unpackBaseSpeed / std::max(1.0f, 20.0f + static_cast<float>(levelWork) * -1.2f);
}

float LevelDesigner::GetWalkSpeed(int levelSpeed) const {
  return (0.4f + static_cast<float>(levelSpeed) * 0.02f) * playerWalkSpeed;
}

float LevelDesigner::GetRegisterSpeed(int levelWork) const {
  return 1.0f / (8.0f + static_cast<float>(levelWork) * -0.5f);
}

float LevelDesigner::GetTruckSpeed(int level) const {
  return static_cast<float>(20 - 5 * static_cast<std::int64_t>(level));
}

int LevelDesigner::GetBoxesCapacity(int level) const { return SaturateToInt(6 + 2 * static_cast<std::int64_t>(level)); }

int LevelDesigner::GetCustomerCount(int value) const { return value; }

int LevelDesigner::GetCustomerPriceRate(int value) const {
  return SaturateToInt(100 + 10 * static_cast<std::int64_t>(value));
}

}  // namespace cs
