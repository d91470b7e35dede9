// WorkerManagerSetup: what the game root needs of the staff manager.
//
// The arguments are the root's other managers as the root knows them; a manager that needs a
// concrete class casts (dynamic_cast) to it. Any of them may be nullptr in a scene without it.
#pragma once

namespace cs {

class RegisterManagerSetup;
class StockBoxManagerSetup;
class ShelvesManagerSetup;
class CustomerManagerSetup;

class WorkerManagerSetup {
 public:
  virtual ~WorkerManagerSetup() = default;
  virtual void Init(RegisterManagerSetup* registerManager, StockBoxManagerSetup* stockBoxManager,
                    ShelvesManagerSetup* shelvesManager, CustomerManagerSetup* customerManager) = 0;
};

}  // namespace cs
