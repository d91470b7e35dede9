/*
 * Feeds shoppers into the shop on a timer and recycles them through the object pool. Each emission
 * gets an object, hands it the managers, fills the shared list buffer and starts the visit with
 * SetUp. _allCustomers only grows and is measured against the cap, while _activeCustomers holds
 * the current visits and shrinks in RePool.
 */
#include "characters/CustomerManager.h"

#include <algorithm>

#include "characters/Customer.h"
#include "core/PoolManager.h"
#include "goods/ItemShelves.h"
#include "goods/ShelvesManager.h"
#include "goods/StockBoxManager.h"
#include "platform/scene/Node.h"
#include "progression/ConstRandom.h"
#include "progression/LevelDesigner.h"
#include "progression/LevelValue.h"

namespace cs {

void CustomerManager::Init(RegisterManagerSetup* registerManager, StockBoxManagerSetup* stockBoxManager,
                           ShelvesManagerSetup* shelves, WorkerManagerSetup*) {
  _myRegisterManager = registerManager;
  _myStockBoxManager = dynamic_cast<StockBoxManager*>(stockBoxManager);
  _myShelvesManager = dynamic_cast<ShelvesManager*>(shelves);
  // A shelves manager set in the editor wins for drawing lists, while shoppers are always given
  // the one passed to Init.
  if (shelvesManager == nullptr) shelvesManager = _myShelvesManager;
  _activeCustomers.reserve(64);
  _allCustomers.reserve(64);
  _list.reserve(Customer::ReservedItems);
  _activeShelves.reserve(8);
}

void CustomerManager::Update() { EmitCustomer(DeltaTime()); }

int CustomerManager::Cap() const {
  if (maxCustomerCount == nullptr) return 0;
  return LevelDesigner::TruncateToInt(
      LevelDesigner::Instance().GetStates(LevelDesigner::ObjectType::CustomerCount, maxCustomerCount->Value()));
}

void CustomerManager::EmitCustomer(float dt) {
  _emitTimer += dt;
  if (_emitTimer <= customerRate) return;
  // Taken off before a shopper is sought, so a failed attempt waits a full interval; at a rate of
  // 15, a timer of 15.02 leaves 0.02.
  _emitTimer -= customerRate;
  Customer* customer = CreateCustomer();
  if (customer == nullptr) return;
  // A pooled shopper comes round again, and a second entry would use up the cap without a new
  // object.
  if (std::find(_allCustomers.begin(), _allCustomers.end(), customer) == _allCustomers.end()) {
    _allCustomers.push_back(customer);
  }
  customer->SetManagers(_myRegisterManager, _myStockBoxManager, _myShelvesManager, _myWorkerManager, this);
  if (customer->BananaFlag()) {
    FirstCustomerList(_list);
  } else {
    OrdinaryList(_list);
  }
  const glm::vec3 spawn = GetNode().Position();
  customer->SetUp(_list, spawn, firstTarget != nullptr ? firstTarget->Position() : spawn);
  _activeCustomers.push_back(customer);
}

Customer* CustomerManager::CreateCustomer() {
  if (customerPrefab == nullptr) return nullptr;
  const bool mayMake = Cap() > static_cast<int>(_allCustomers.size());
  Customer* customer = PoolManager::InstantiateObject(*customerPrefab, false, mayMake);
  // The flag is spent only once a shopper exists, so failed attempts don't lose the first
  // shopper's special list.
  if (customer != nullptr && !firstCustomerFlag) {
    customer->SetBananaFlag(true);
    firstCustomerFlag = true;
  }
  return customer;
}

void CustomerManager::FirstCustomerList(std::vector<int>& out) const {
  out.clear();
  const ShelvesManager* shelves = shelvesManager;
  const ItemShelves* best = nullptr;
  if (shelves != nullptr) {
    for (const ItemShelves* shelf : shelves->shelves) {
      if (shelf == nullptr || !shelf->GetNode().ActiveInHierarchy()) continue;
      if (best == nullptr || shelf->MyItemCount() > best->MyItemCount()) best = shelf;
    }
  }
  out.push_back(best != nullptr ? best->myID : 0);
}

void CustomerManager::OrdinaryList(std::vector<int>& out) {
  out.clear();
  const LevelDesigner& table = LevelDesigner::Instance();
  const float level = maxCustomerCount != nullptr ? static_cast<float>(maxCustomerCount->Value()) : 0.0f;
  // Both operands are floats, so level 4 of 10 gives a lower bound of 0.4 rather than 0; higher
  // levels thus rule out the shortest lists.
  const float lower = std::clamp(level / static_cast<float>(table.levelMaxCustomerCount), 0.0f, 3.0f);
  const float r = ConstRandom::Range(lower, 3.0f, StackRandom);
  const bool limited = table.IsLimitItem();
  if (shelvesManager != nullptr) {
    shelvesManager->ActiveShelves(_activeShelves);
  } else {
    _activeShelves.clear();
  }
  if (r <= 0.0f) return;
  for (int k = 1;; ++k) {
    // Drawn before the branch, so both cases use up one number per entry. For b = 5 and two open
    // shelves the index is 1.
    const int b = static_cast<int>(ConstRandom::Range(0.0f, 512.0f, ItemRandom));
    if (limited && !_activeShelves.empty()) {
      out.push_back(_activeShelves[static_cast<std::size_t>(b) % _activeShelves.size()]->myID);
    } else {
      out.push_back(b % Kinds);
    }
    // r = 1.7 goes on after k = 1 and stops at k = 2, giving two entries; r is at most 3, so the
    // loop ends by k = 3.
    if (!(r > static_cast<float>(k))) break;
  }
}

// The shopper stays in _allCustomers, so a pooled object still counts towards the cap.
void CustomerManager::RePool(Customer* customer) {
  if (customer == nullptr) return;
  std::erase(_activeCustomers, customer);
  PoolManager::RePool(*customer);
}

void CustomerManager::AddAnyShelvesItem() {
  // By index: an attempt may end a shopper's visit and so change the list.
  for (std::size_t i = 0; i < _activeCustomers.size(); ++i) {
    Customer* customer = _activeCustomers[i];
    if (customer->CurrentMode() == Customer::Mode::Get) customer->FindAndGetTargetItem();
  }
}

}  // namespace cs
