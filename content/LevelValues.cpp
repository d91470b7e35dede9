#include "content/LevelValues.h"

#include <fmt/format.h>

#include "platform/scene/World.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"
#include "progression/LevelValueManager.h"

namespace cs {

const std::array<LevelValues::Definition, LevelValues::Count>& LevelValues::Definitions() {
  // Money changes with every piece sold; it is reported once it has rested for 10 s.
  static const std::array<Definition, Count> kDefinitions{{
      {"CurrentLevel", 0},
      {"CurrentMoney_ExWait_10", 0},
      {"TutorialFlag", 0},
      {"CustomerPriceRate", 0, LevelDesigner::ObjectType::CustomerPriceRate},
      {"TruckLevel", 0, LevelDesigner::ObjectType::Truck},
      {"BoxStockCount", 0, LevelDesigner::ObjectType::BoxStockCount},
      {"CustomerCount", 0, LevelDesigner::ObjectType::CustomerCount},
      // Work levels start below 0 (not hired), outside the range an upgrade level is clamped into.
      {"BackWorker1Work", -1},
      {"BackWorker1Speed", 0, LevelDesigner::ObjectType::BackSpeed1},
      {"BackWorker2Work", -1},
      {"BackWorker2Speed", 0, LevelDesigner::ObjectType::BackSpeed2},
      {"BackWorker3Work", -1},
      {"BackWorker3Speed", 0, LevelDesigner::ObjectType::BackSpeed3},
      {"FrontWorker1Work", -1},
      {"FrontWorker1Speed", 0, LevelDesigner::ObjectType::BackSpeed1},
      {"FrontWorker2Work", -1},
      {"FrontWorker2Speed", 0, LevelDesigner::ObjectType::BackSpeed1},
      // A zone's remaining price falls ten times a second while it is paid: reported once it rests.
      {"ShelfBActive", 0},
      {"ShelfBPrice_ExWait_10", 400},
      {"ShelfCActive", 0},
      {"ShelfCPrice_ExWait_10", 1200},
      {"Register2Active", 0},
      {"Register2Price_ExWait_10", 800},
      {"Register3Active", 0},
      {"Register3Price_ExWait_10", 2500},
      // ShelfA2: shelf A's top board; ShopExtension: the fruit stand (see docs/save-format.md).
      {"ShelfA2Active", 0},
      {"ShelfA2Price_ExWait_10", 600},
      {"PlantsActive", 0},
      {"PlantsPrice_ExWait_10", 300},
      {"ShopExtensionActive", 0},
      {"ShopExtensionPrice_ExWait_10", 1500},
      {"PlantsShoppers", -1},
      {"ShopExtensionShoppers", -1},
      // The money lying in each register's pile, and its pieces; never reported (every sale
      // changes them).
      {"MoneyPool1_UnPushGA_Value", 0},
      {"MoneyPool1_UnPushGA_Count", 0},
      {"MoneyPool2_UnPushGA_Value", 0},
      {"MoneyPool2_UnPushGA_Count", 0},
      {"MoneyPool3_UnPushGA_Value", 0},
      {"MoneyPool3_UnPushGA_Count", 0},
  }};
  return kDefinitions;
}

std::string LevelValues::Key(Entry entry) {
  return fmt::format("{}_id{}", Definitions()[entry].name, static_cast<std::size_t>(entry));
}

LevelValues LevelValues::Build(World& world, Node& parent) {
  LevelValues out;
  Node& root = world.NewNode("LevelValues", &parent);
  out._manager = &root.AddComponent<LevelValueManager>();
  for (std::size_t i = 0; i < Count; ++i) {
    const Definition& d = Definitions()[i];
    Node& n = world.NewNode(std::string(d.name), &root);
    auto& value = n.AddComponent<LevelValue>();
    value.sampleName = std::string(d.name);
    value.defaultValue = d.defaultValue;
    value.levelType = d.levelType;
    out._values[i] = &value;
    out._manager->levelValues.push_back(&value);
  }
  out._store = &root.AddComponent<DataStore>();
  out._store->currentLevel = out._values[CurrentLevel];
  out._store->currentMoney = out._values[CurrentMoney];
  out._store->tutorialFlag = out._values[TutorialFlag];
  out._store->customerPriceRate = out._values[CustomerPriceRate];
  return out;
}

}  // namespace cs
