/*
 * Collects the scene's bound level values into one JSON object, which is written even when it is
 * empty, as when the world has no manager.
 */
#include "progression/LevelValueStateDump.h"

#include <nlohmann/json.hpp>

#include "core/StateDump.h"
#include "platform/scene/World.h"
#include "progression/LevelValue.h"
#include "progression/LevelValueManager.h"

namespace cs {

void LevelValueStateDump::Write(const World& world, StateDump& dump) {
  nlohmann::json saved = nlohmann::json::object();
  if (const auto* manager = world.FindComponent<LevelValueManager>(true)) {
    for (const LevelValue* v : manager->levelValues) {
      // Empty entries and values not yet bound are left out.
      if (v != nullptr && v->IsBound()) saved[v->SampleName()] = v->Value();
    }
  }
  dump.Root()["saved"] = std::move(saved);
}

}  // namespace cs
