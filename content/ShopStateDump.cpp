/*
 * Assembles the shop's state snapshot as JSON. Write passes the world and a table of section
 * functions to StateDump::Write; WriteShop, the first of them, puts the general fields straight
 * into the dump's root object and adds the idle pool counts as a goods entry.
 */
#include "content/ShopStateDump.h"

#include <nlohmann/json.hpp>

#include "characters/CharacterStateDump.h"
#include "characters/CustomerStateDump.h"
#include "characters/PlayerStateDump.h"
#include "content/ShopVersion.h"
#include "content/Templates.h"
#include "core/PoolManager.h"
#include "core/StateDump.h"
#include "goods/GoodsKinds.h"
#include "goods/GoodsStateDump.h"
#include "platform/scene/World.h"
#include "presentation/TutorialStateDump.h"
#include "progression/LevelValueStateDump.h"
#include "stations/CheckoutStateDump.h"
#include "stations/UnpackingStateDump.h"

namespace cs {

void ShopStateDump::WriteShop(const World& world, StateDump& dump) {
  nlohmann::json& j = dump.Root();
  j["version"] = ShopContentVersion();
  j["time"] = world.Time();
  j["frames"] = world.FrameCount();
  j["scene"] = world.SceneName();
  GoodsStateDump::KindCounts idle{};
  for (int k = 0; k < kGoodsKinds; ++k) {
    // Pools are looked up by the piece's template name, so the count depends on
    // Templates::PieceName giving the name the pool uses.
    idle[static_cast<std::size_t>(k)] = static_cast<int>(PoolManager::IdleCount(Templates::PieceName(k)));
  }
  dump.AddGoods("pool", idle);
}

nlohmann::json ShopStateDump::Write(const World& world) {
  // Each entry must match StateDump::Section, a function taking the world and the dump, as
  // WriteShop does.
  static constexpr StateDump::Section kSections[] = {
      &ShopStateDump::WriteShop,  &LevelValueStateDump::Write, &GoodsStateDump::Write,
      &UnpackingStateDump::Write, &PlayerStateDump::Write, &CharacterStateDump::Write,
      &CustomerStateDump::Write,  &CheckoutStateDump::Write, &TutorialStateDump::Write,
  };
  return StateDump::Write(world, kSections);
}

}  // namespace cs
