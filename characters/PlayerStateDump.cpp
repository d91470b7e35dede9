/*
 * Collects the player's state for the dump: the carried box goes to the containers and the goods
 * totals, while the player's own values become one JSON object attached to the root at the end.
 */
#include "characters/PlayerStateDump.h"

#include <nlohmann/json.hpp>

#include "characters/Player.h"
#include "core/StateDump.h"
#include "goods/GoodsStateDump.h"
#include "goods/ItemBox.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace cs {

void PlayerStateDump::Write(const World& world, StateDump& dump) {
  using G = GoodsStateDump;
  nlohmann::json player = nullptr;
  if (const Player* p = world.FindComponent<Player>(true)) {
    // A player without a box adds no container and no goods, but its own entry is still written.
    if (p->myBox != nullptr) {
      dump.Containers()["carried"] = G::Container(p->myBox->GetNode().Name(), *p->myBox);
      G::KindCounts carried{};
      G::CountKinds(*p->myBox, carried);
      dump.AddGoods("carried", carried);
    }
    player = {{"mode", Worker::ModeName(p->CurrentMode())},
              {"modeId", p->CurrentModeId()},
              {"position", G::Vec(p->GetNode().Position())},
              {"carrying", p->MyItemCount()},
              {"gauge", p->EventTimer()}};
  }
  dump.Root()["player"] = std::move(player);
}

}  // namespace cs
