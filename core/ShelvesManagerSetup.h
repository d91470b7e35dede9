// ShelvesManagerSetup: what the game root needs of the shelves manager.
//
// The arguments are the root's other managers as the root knows them; a manager that needs a
// concrete class casts (dynamic_cast) to it. Any of them may be nullptr in a scene without it.
#pragma once

namespace cs {

class RegisterManagerSetup;
class StockBoxManagerSetup;
class WorkerManagerSetup;
class CustomerManagerSetup;

class ShelvesManagerSetup {
 public:
  virtual ~ShelvesManagerSetup() = default;
  virtual void Init(RegisterManagerSetup* registerManager, StockBoxManagerSetup* stockBoxManager,
                    WorkerManagerSetup* workerManager, CustomerManagerSetup* customerManager) = 0;
};

}  // namespace cs
