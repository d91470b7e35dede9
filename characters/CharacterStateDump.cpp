/*
 * Collects the characters in play and the staff's carried goods into the JSON state dump. One pass
 * over the Human components builds the character list and the stuck count; a second over the
 * AIWorker components turns each box into a container entry and adds its goods to one tally per
 * kind, which is handed over once at the end.
 */
#include "characters/CharacterStateDump.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "characters/AIWorker.h"
#include "characters/Human.h"
#include "characters/Worker.h"
#include "core/StateDump.h"
#include "goods/GoodsStateDump.h"
#include "goods/ItemBox.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace cs {

void CharacterStateDump::Write(const World& world, StateDump& dump) {
  using G = GoodsStateDump;
  std::vector<Human*> humans;
  world.FindComponents(humans, false);
  nlohmann::json list = nlohmann::json::array();
  int stuck = 0;
  for (const Human* h : humans) {
    // Skipped before anything is counted, so stuck never exceeds the number of entries in the
    // list.
    if (!h->GetNode().ActiveInHierarchy()) continue;
    // A failed cast marks a shopper: a Human that isn't a Worker gets that role and no mode key.
    const auto* worker = dynamic_cast<const Worker*>(h);
    nlohmann::json c = {{"name", h->GetNode().Name()},
                        {"role", worker != nullptr ? Worker::TypeName(worker->myType) : "Shopper"},
                        {"modeId", h->CurrentModeId()},
                        {"position", G::Vec(h->GetNode().Position())},
                        {"carrying", h->MyItemCount()},
                        {"onItsWay", h->HasUnreachedDestination()},
                        {"sinceActive", h->SecondsSinceActive()},
                        {"stuck", h->IsStuck()}};
    if (worker != nullptr) c["mode"] = Worker::ModeName(worker->CurrentMode());
    if (h->IsStuck()) ++stuck;
    list.push_back(std::move(c));
  }
  dump.Root()["characters"] = std::move(list);
  dump.Root()["stuck"] = stuck;

  std::vector<AIWorker*> staff;
  world.FindComponents(staff, true);
  G::KindCounts carried{};
  nlohmann::json boxes = nlohmann::json::array();
  for (const AIWorker* w : staff) {
    if (w->myBox == nullptr) continue;
    boxes.push_back(G::Container(w->GetNode().Name(), *w->myBox));
    G::CountKinds(*w->myBox, carried);
  }
  dump.Containers()["staffCarried"] = std::move(boxes);
  dump.AddGoods("carried", carried);
}

}  // namespace cs
