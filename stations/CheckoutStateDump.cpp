/*
 * Writes a snapshot of the checkout as JSON: one pass over the registers fills the register and
 * pile arrays, the tray goods counts and the money totals together, then the queue and the totals
 * are added. Shoppers appear as positions in the customer manager's list, so a register and the
 * queue refer to the same shopper by the same number.
 */
#include "stations/CheckoutStateDump.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "characters/Customer.h"
#include "characters/CustomerManager.h"
#include "core/StateDump.h"
#include "goods/GoodsKinds.h"
#include "goods/GoodsStateDump.h"
#include "goods/MoneyPool.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"
#include "stations/MeshButton.h"
#include "stations/Register.h"
#include "stations/RegisterManager.h"
#include "stations/RegisterQueue.h"

namespace cs {

namespace {

// The id is the position in AllCustomers(). JSON null means no shopper, while -1 means a shopper
// the list does not hold, or a world without a customer manager.
nlohmann::json ShopperId(const World& world, const Customer* c) {
  if (c == nullptr) return nullptr;
  if (const CustomerManager* m = world.FindComponent<CustomerManager>(true)) {
    const auto& all = m->AllCustomers();
    const auto it = std::find(all.begin(), all.end(), c);
    if (it != all.end()) return it - all.begin();
  }
  return -1;
}

/// The goods pieces on a register's tray: the one being sold and sold ones still rising.
void CountTray(const Register& reg, GoodsStateDump::KindCounts& counts) {
  if (reg.itemTray == nullptr) return;
  for (std::size_t i = 0, n = reg.itemTray->ChildCount(); i < n; ++i) {
    const Item* item = reg.itemTray->Child(i)->GetComponent<Item>();
    // myID is the index into the counts, so a piece whose id lies outside 0 to kGoodsKinds - 1 is
    // left out.
    if (item != nullptr && item->myID >= 0 && item->myID < kGoodsKinds) ++counts[static_cast<std::size_t>(item->myID)];
  }
}

}  // namespace

void CheckoutStateDump::Write(const World& world, StateDump& dump) {
  const RegisterManager* manager = world.FindComponent<RegisterManager>(true);
  nlohmann::json money = nlohmann::json::object();
  if (const DataStore* store = DataStore::Instance(); store != nullptr && store->currentMoney != nullptr) {
    money["currentMoney"] = store->currentMoney->Value();
  } else {
    // Null keeps an unknown amount apart from a real balance of 0.
    money["currentMoney"] = nullptr;
  }
  // Without a register manager, registers and queue become null rather than empty arrays, the
  // money part holds only currentMoney, and no "register" goods are added.
  if (manager == nullptr) {
    dump.Root()["registers"] = nullptr;
    dump.Root()["queue"] = nullptr;
    dump.Root()["money"] = std::move(money);
    return;
  }
  GoodsStateDump::KindCounts onTrays{};
  nlohmann::json registers = nlohmann::json::array();
  nlohmann::json piles = nlohmann::json::array();
  long long inPiles = 0, paidIn = 0, collected = 0, startValue = 0, sold = 0, pending = 0;
  for (const Register* reg : manager->registers) {
    // Empty slots are skipped, so an array position can differ from the register's index in the
    // manager; match entries by name instead.
    if (reg == nullptr) continue;
    CountTray(*reg, onTrays);
    const Worker* worker = reg->CurrentWorker();
    const Item* item = reg->CurrentItem();
    registers.push_back(
        {{"name", reg->GetNode().Name()},
         {"active", reg->GetNode().ActiveInHierarchy()},
         {"worker", worker != nullptr ? nlohmann::json(worker->GetNode().Name()) : nlohmann::json(nullptr)},
         {"shopper", ShopperId(world, reg->CurrentCustomer())},
         {"item", item != nullptr ? nlohmann::json(item->myID) : nlohmann::json(nullptr)},
         {"successNumber", reg->SuccessNumber()},
         {"display", reg->priceText != nullptr ? nlohmann::json(reg->priceText->text) : nlohmann::json(nullptr)},
         {"answering", reg->IsSellStandby()},
         {"buttons", reg->ButtonsEnabled()},
         {"soldPieces", reg->SoldPieces()},
         {"soldMoney", reg->SoldMoney()},
         {"pendingMoney", reg->PendingMoney()}});
    // Sales are added for registers without a pile too, while the pile totals below need one.
    sold += reg->SoldMoney();
    pending += reg->PendingMoney();
    if (const MoneyPool* pile = reg->myMoneyPool) {
      piles.push_back({{"name", pile->GetNode().Name()},
                       {"active", pile->GetNode().ActiveInHierarchy()},
                       {"value", pile->MoneyValue()},
                       {"pieces", pile->MoneyItemCount()},
                       {"shown", pile->MyItemCount()},
                       {"capacity", pile->maxItemCount.Value()},
                       {"collecting", pile->CurrentPlayer() != nullptr}});
      inPiles += pile->MoneyValue();
      paidIn += pile->PaidIn();
      collected += pile->Collected();
      startValue += pile->StartValue();
    }
  }
  dump.AddGoods("register", onTrays);
  dump.Root()["registers"] = std::move(registers);

  nlohmann::json queue = nlohmann::json::array();
  // A manager without a queue gives an empty array, not null.
  if (const RegisterQueue* q = manager->registerQueue) {
    for (const Customer* c : q->Customers()) queue.push_back(ShopperId(world, c));
  }
  dump.Root()["queue"] = std::move(queue);

  // The money check: what was in the piles at start plus what sales paid in is what lies in them
  // plus what the player collected; every sale's money is paid in or still pending.
  money["piles"] = std::move(piles);
  // For example, with 50 at start, 30 paid in and 60 collected, inPiles must be 20; with sold at
  // 35, pending must be 5.
  money["inPiles"] = inPiles;
  money["pilesAtStart"] = startValue;
  money["paidIn"] = paidIn;
  money["collected"] = collected;
  money["sold"] = sold;
  money["pending"] = pending;
  dump.Root()["money"] = std::move(money);
}

}  // namespace cs
