/*
 * Writes stock boxes, shelves and the truck into the state dump, both as container entries and as
 * goods counts per kind. Write goes through the places in turn; the container helpers read each
 * box's item list, and CountKinds adds to a caller's array, so one array can total many boxes.
 * Nothing in the scene is changed.
 */
#include "goods/GoodsStateDump.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/StateDump.h"
#include "goods/ItemShelves.h"
#include "goods/StockBox.h"
#include "goods/Truck.h"
#include "goods/TruckBox.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace cs {

namespace {

const char* TruckModeName(int id) {
  switch (id) {
    case static_cast<int>(Truck::TruckMode::In): return "In";
    case static_cast<int>(Truck::TruckMode::Stay): return "Stay";
    case static_cast<int>(Truck::TruckMode::Out): return "Out";
    default: return "None";
  }
}

// `list` names the section of container entries and `place` the goods total; they can differ, as
// with "shelves" and "shelf".
template <class Box>
void WriteContainers(const World& world, StateDump& dump, const char* list, const char* place) {
  std::vector<Box*> boxes;
  world.FindComponents(boxes, true);
  nlohmann::json entries = nlohmann::json::array();
  GoodsStateDump::KindCounts counts{};
  for (const Box* b : boxes) {
    entries.push_back(GoodsStateDump::Container(b->GetNode().Name(), *b));
    GoodsStateDump::CountKinds(*b, counts);
  }
  dump.Containers()[list] = std::move(entries);
  dump.AddGoods(place, counts);
}

}  // namespace

void GoodsStateDump::CountKinds(const ItemBox& box, KindCounts& counts) {
  for (const Item* item : box.MyItems()) {
    // myID indexes the array directly, so the range check keeps an unknown kind from writing
    // outside it.
    if (item != nullptr && item->myID >= 0 && item->myID < kGoodsKinds) ++counts[static_cast<std::size_t>(item->myID)];
  }
}

// Looks one level down: the cardboard boxes themselves are not counted. Two of them holding 4
// pieces of kind 0 and 3 of kind 2 give {4, 0, 3}.
GoodsStateDump::KindCounts GoodsStateDump::CardboardGoods(const ItemBox& box) {
  KindCounts inside{};
  for (const Item* item : box.MyItems()) {
    // The cast yields nullptr for a null entry as well as for other item types, so both are
    // skipped.
    if (const auto* cardboard = dynamic_cast<const TruckBox*>(item)) CountKinds(*cardboard, inside);
  }
  return inside;
}

// "kinds" can add up to less than "count", because CountKinds leaves out items of unknown kind.
nlohmann::json GoodsStateDump::Container(const std::string& name, const ItemBox& box) {
  KindCounts kinds{};
  CountKinds(box, kinds);
  return {{"name", name},
          {"kind", box.myID},
          {"active", box.GetNode().ActiveInHierarchy()},
          {"count", box.MyItemCount()},
          {"capacity", box.maxItemCount.Value()},
          {"kinds", kinds}};
}

nlohmann::json GoodsStateDump::Cardboard(const TruckBox* box) {
  // The nullptr converts to a JSON null.
  if (box == nullptr) return nullptr;
  return Container(box->GetNode().Name(), *box);
}

nlohmann::json GoodsStateDump::Vec(const glm::vec3& p) { return {p.x, p.y, p.z}; }

void GoodsStateDump::Write(const World& world, StateDump& dump) {
  WriteContainers<StockBox>(world, dump, "stock", "stock");
  {
    // Pieces rising out of an opened cardboard box on their way into a stock box: already below
    // the stock box's node, not yet in its list.
    std::vector<StockBox*> boxes;
    world.FindComponents(boxes, true);
    KindCounts rising{};
    for (const StockBox* b : boxes) {
      const Node& node = b->GetNode();
      // Only direct children are examined, so pieces nested deeper are not counted.
      for (std::size_t i = 0, n = node.ChildCount(); i < n; ++i) {
        const Item* item = node.Child(i)->GetComponent<Item>();
        if (item == nullptr || item->myID < 0 || item->myID >= kGoodsKinds) continue;
        // Pieces already in the list were counted under "stock" above; skipping them keeps a piece
        // from appearing in both totals.
        if (std::find(b->MyItems().begin(), b->MyItems().end(), item) == b->MyItems().end()) {
          ++rising[static_cast<std::size_t>(item->myID)];
        }
      }
    }
    dump.AddGoods("toStock", rising);
  }
  WriteContainers<ItemShelves>(world, dump, "shelves", "shelf");

  // Stays null in a scene without a truck, so the root's "truck" key is written either way.
  nlohmann::json truck = nullptr;
  if (const Truck* t = world.FindComponent<Truck>(true)) {
    const KindCounts onTruck = CardboardGoods(*t);
    nlohmann::json c = Container(t->GetNode().Name(), *t);
    // "kinds" from Container sorts the truck's own items by their myID, whereas "goods" counts the
    // pieces packed inside its cardboard boxes.
    c["goods"] = onTruck;
    dump.Containers()["truck"] = std::move(c);
    dump.AddGoods("truck", onTruck);
    truck = {{"mode", TruckModeName(t->CurrentModeId())},
             {"modeId", t->CurrentModeId()},
             {"speed", t->Speed()},
             {"position", Vec(t->GetNode().Position())}};
  }
  dump.Root()["truck"] = std::move(truck);
}

}  // namespace cs
