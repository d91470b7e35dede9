#include "characters/WorkerManager.h"

#include "characters/AIWorker.h"
#include "characters/Player.h"
#include "goods/ShelvesManager.h"
#include "goods/StockBoxManager.h"

namespace cs {

void WorkerManager::Init(RegisterManagerSetup* registerManager, StockBoxManagerSetup* stockBoxManager,
                         ShelvesManagerSetup* shelvesManager, CustomerManagerSetup* customerManager) {
  // The register and shopper managers reach the workers once those classes are part of the shop.
  (void)registerManager;
  (void)customerManager;
  auto* stock = dynamic_cast<StockBoxManager*>(stockBoxManager);
  auto* shelves = dynamic_cast<ShelvesManager*>(shelvesManager);
  auto hand = [&](Worker* worker) {
    if (worker != nullptr) worker->SetManagers(nullptr, stock, shelves, this, nullptr);
  };
  hand(player);
  for (AIWorker* worker : npcWorkers) hand(worker);
}

}  // namespace cs
