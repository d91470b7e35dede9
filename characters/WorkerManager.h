// WorkerManager: holds the player and the hired staff and hands them the shop's managers at
// start-up.
//
// Init, called once by the game root (after the additions manager, before the shopper manager),
// gives `player` and then every member of `npcWorkers`, in list order, the register, stock-box,
// shelves and shopper managers and this manager. The root hands the managers over as their set-up
// interfaces; the stock-box, shelves and shopper managers are taken as the classes the characters
// use (a manager of another class, or none, reaches the workers as none), the register manager as
// it comes (the characters reach its registers through its RegisterService).
//
// `player` and `npcWorkers` are scene references; empty entries are skipped. They must live as
// long as the manager (all live as long as the scene).
#pragma once
#include <vector>

#include "core/WorkerManagerSetup.h"
#include "platform/scene/Component.h"

namespace cs {

class AIWorker;
class Player;

class WorkerManager : public Component, public WorkerManagerSetup {
 public:
  // ---- editor-set ----
  Player* player = nullptr;
  std::vector<AIWorker*> npcWorkers;

  void Init(RegisterManagerSetup* registerManager, StockBoxManagerSetup* stockBoxManager,
            ShelvesManagerSetup* shelvesManager, CustomerManagerSetup* customerManager) override;
};

}  // namespace cs
