/*
 * Fills the unpacking station's part of the state dump in one pass over the station found in the
 * world. Box details go under the containers, goods are summed per kind for the queue, tray and
 * emptying totals, and a summary of the station becomes the "unpacking" entry. Without a station
 * only that entry is written, as null.
 */
#include "stations/UnpackingStateDump.h"

#include <nlohmann/json.hpp>

#include "core/StateDump.h"
#include "goods/GoodsKinds.h"
#include "goods/GoodsStateDump.h"
#include "goods/ItemBox.h"
#include "goods/TruckBox.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "stations/Unpacking.h"

namespace cs {

void UnpackingStateDump::Write(const World& world, StateDump& dump) {
  using G = GoodsStateDump;
  nlohmann::json station = nullptr;
  if (const Unpacking* u = world.FindComponent<Unpacking>(true)) {
    nlohmann::json queues = nlohmann::json::array();
    G::KindCounts queued{};
    for (int kind = 0; kind < kGoodsKinds; ++kind) {
      const ItemBox* q = u->SelfBox(kind);
      // A queue that is not set gets no entry, so the array can be shorter than the number of
      // kinds.
      if (q == nullptr) continue;
      nlohmann::json entry = G::Container(q->GetNode().Name(), *q);
      const G::KindCounts inside = G::CardboardGoods(*q);
      entry["goods"] = inside;
      for (std::size_t k = 0; k < inside.size(); ++k) queued[k] += inside[k];
      queues.push_back(std::move(entry));
    }
    dump.Containers()["queues"] = std::move(queues);
    dump.AddGoods("queue", queued);
    G::KindCounts tray{}, emptying{};
    if (const TruckBox* b = u->CurrentBox()) G::CountKinds(*b, tray);
    // A box that is both on the tray and the previous one counts as tray goods only, so its pieces
    // are not added twice.
    if (const TruckBox* b = u->PrevBox(); b != nullptr && b != u->CurrentBox()) G::CountKinds(*b, emptying);
    dump.Containers()["tray"] = G::Cardboard(u->CurrentBox());
    dump.Containers()["emptying"] = u->PrevBox() != u->CurrentBox() ? G::Cardboard(u->PrevBox()) : nullptr;
    dump.AddGoods("tray", tray);
    dump.AddGoods("emptying", emptying);

    const Worker* occupant = u->CurrentWorker();
    // With nobody at the station the occupant is null and the gauge reads 0, since the progress
    // lives in the worker's event timer.
    station = {{"occupant", occupant != nullptr ? nlohmann::json(occupant->GetNode().Name()) : nlohmann::json(nullptr)},
               {"inviting", u->IsInviting()},
               {"box", u->CurrentBox() != nullptr ? nlohmann::json(u->CurrentBox()->myID) : nlohmann::json(nullptr)},
               {"playNow", u->IsPlayNow()},
               {"gauge", occupant != nullptr ? occupant->EventTimer() : 0.0f},
               {"gaugeShown", u->gaugeBase != nullptr && u->gaugeBase->ActiveInHierarchy()},
               {"waitingBoxes", u->MyItemCount()}};
  }
  dump.Root()["unpacking"] = std::move(station);
}

}  // namespace cs
