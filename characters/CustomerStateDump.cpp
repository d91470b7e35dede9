/*
 * Writes the active shoppers into the dump in one pass over the manager's active list. Each
 * shopper becomes one JSON entry, while the contents of its box are also summed per goods kind.
 * After the loop that sum goes in as the "shopper" goods, and the entries are moved under
 * "shoppers" beside the manager's own figures.
 */
#include "characters/CustomerStateDump.h"

#include <nlohmann/json.hpp>

#include "characters/Customer.h"
#include "characters/CustomerManager.h"
#include "characters/CustomerPopup.h"
#include "characters/CustomerRegister.h"
#include "core/StateDump.h"
#include "goods/GoodsStateDump.h"
#include "goods/ItemBox.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace cs {

const char* CustomerStateDump::ModeName(int mode) {
  static constexpr const char* kNames[] = {"FirstMove", "Looking", "Get", "LineUp", "LineUpWait",
                                           "BuyReady", "Buy", "Left", "Disable"};
  // Ids 0 to 8 have names: 8 gives "Disable", while 9 or -1 gives "None".
  return mode >= 0 && mode < static_cast<int>(std::size(kNames)) ? kNames[mode] : "None";
}

void CustomerStateDump::Write(const World& world, StateDump& dump) {
  using G = GoodsStateDump;
  const CustomerManager* manager = world.FindComponent<CustomerManager>(true);
  if (manager == nullptr) {
    // Null marks a world without a manager; an empty shop still writes an object. No "shopper"
    // goods are added here.
    dump.Root()["shoppers"] = nullptr;
    return;
  }
  G::KindCounts carried{};
  // Made an array explicitly, so that with no active shoppers it dumps as [] and not null.
  nlohmann::json list = nlohmann::json::array();
  const auto& all = manager->AllCustomers();
  for (const Customer* c : manager->ActiveCustomers()) {
    G::KindCounts kinds{};
    if (c->myBox != nullptr) {
      G::CountKinds(*c->myBox, kinds);
      // Two shoppers holding 2 and 3 pieces of kind 0 leave carried[0] at 5.
      for (std::size_t k = 0; k < kinds.size(); ++k) carried[k] += kinds[k];
    }
    const CustomerRegister* reg = c->MyRegister();
    list.push_back({{"id", std::find(all.begin(), all.end(), c) - all.begin()},
                    {"mode", ModeName(c->CurrentModeId())},
                    {"modeId", c->CurrentModeId()},
                    {"position", G::Vec(c->GetNode().Position())},
                    {"wants", c->LookingItems()},
                    {"looking", c->LookingCount()},
                    {"carrying", c->MyItemCount()},
                    {"kinds", kinds},
                    {"register", reg != nullptr ? nlohmann::json(reg->RegisterNode().Name()) : nlohmann::json(nullptr)},
                    {"first", c->BananaFlag()},
                    {"popup", c->popup != nullptr && c->popup->GetNode().ActiveSelf()},
                    {"avatar", c->AvatarIndex()}});
  }
  dump.AddGoods("shopper", carried);
  dump.Root()["shoppers"] = {{"active", manager->ActiveCustomers().size()},
                             {"made", all.size()},
                             {"rate", manager->customerRate},
                             {"timer", manager->EmitTimer()},
                             {"list", std::move(list)}};
}

}  // namespace cs
