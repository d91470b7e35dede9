// CustomerManagerSetup: what the game root needs of the shopper manager.
//
// The arguments are the root's other managers as the root knows them; a manager that needs a
// concrete class casts (dynamic_cast) to it. Any of them may be nullptr in a scene without it.
#pragma once

namespace cs {

class RegisterManagerSetup;
class StockBoxManagerSetup;
class ShelvesManagerSetup;
class WorkerManagerSetup;

class CustomerManagerSetup {
 public:
  virtual ~CustomerManagerSetup() = default;
  virtual void Init(RegisterManagerSetup* registerManager, StockBoxManagerSetup* stockBoxManager,
                    ShelvesManagerSetup* shelvesManager, WorkerManagerSetup* workerManager) = 0;
};

}  // namespace cs
