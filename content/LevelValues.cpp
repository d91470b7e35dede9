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
