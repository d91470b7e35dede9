/*
 * Resolves the set-up interfaces to the concrete managers once and gives the player and the staff
 * the same set.
 */
#include "characters/WorkerManager.h"

#include "characters/AIWorker.h"
#include "characters/CustomerManager.h"
#include "characters/Player.h"
#include "goods/ShelvesManager.h"
#include "goods/StockBoxManager.h"

namespace cs {

void WorkerManager::Init(RegisterManagerSetup* registerManager, StockBoxManagerSetup* stockBoxManager,
                         ShelvesManagerSetup* shelvesManager, CustomerManagerSetup* customerManager) {
  auto* customers = dynamic_cast<CustomerManager*>(customerManager);
  auto* stock = dynamic_cast<StockBoxManager*>(stockBoxManager);
  auto* shelves = dynamic_cast<ShelvesManager*>(shelvesManager);
  // Taking a Worker pointer lets the player and the staff share one null check. A manager whose
  // cast failed is still passed on, as nullptr.
  auto hand = [&](Worker* worker) {
    if (worker != nullptr) worker->SetManagers(registerManager, stock, shelves, this, customers);
  };
  hand(player);
  for (AIWorker* worker : npcWorkers) hand(worker);
}

}  // namespace cs
