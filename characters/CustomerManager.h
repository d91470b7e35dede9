// CustomerManager: brings shoppers into the shop at a fixed interval, decides what each wants,
// keeps the list of shoppers in the shop and takes them back when they leave.
//
// Emission, every frame: the timer gathers frame time; once it is past `customerRate` the
// interval is consumed (one shopper at most per frame) and a shopper is obtained — a pooled one
// whenever one waits, a new one only while fewer shopper objects exist than the cap, which is the
// tuning table's CustomerCount stat at the saved `maxCustomerCount` level. With the cap reached
// and nobody in the pool the interval passes without a shopper. The shopper gets the managers,
// its list, and SetUp at the manager's own position (the spawn point) walking to `firstTarget`.
//
// Lists. The first shopper of each start of the game (BananaFlag, never cleared on that object)
// wants one piece of the kind of the open shelf holding the most pieces (earliest on a tie; kind
// 0 without an open shelf) and takes no random draw. Every other list: r from the stream
// "StackRandomKey" between clamp(level ÷ levelMaxCustomerCount, 0, 3) and 3; its length is 0 for
// r ≤ 0, else the smallest k with r ≤ k (1, 2 or 3); each entry takes one draw b (integer part of
// 0..512) from "ItemRandomKey": while the player is poor (IsLimitItem) the kind of the open shelf
// b mod (number of open shelves), otherwise b mod 3.
//
// With no open shelf at all a limited draw has no shelf to pick: the entry is then b mod 3, and
// the shopper skips what no open shelf takes (see Customer), so the draw sequence stays the same
// and nobody waits at a shelf that is not there.
//
// Set-up: Init (the game root) stores the managers. `customerPrefab`, `maxCustomerCount` and
// `firstTarget` are scene data; without the prefab or the level value no shopper is made.
// Steady play allocates nothing: shoppers come from the pool and lists are built in buffers.
#pragma once
#include <string_view>
#include <vector>

#include "core/CustomerManagerSetup.h"
#include "goods/GoodsKinds.h"
#include "platform/scene/Component.h"

namespace cs {

class Customer;
class ItemShelves;
class LevelValue;
class Node;
class RegisterManagerSetup;
class ShelvesManager;
class StockBoxManager;
class WorkerManager;

class CustomerManager : public Component, public CustomerManagerSetup {
 public:
  static constexpr std::string_view StackRandom = "StackRandomKey";
  static constexpr std::string_view ItemRandom = "ItemRandomKey";
  /// Goods kinds an unlimited draw chooses among.
  static constexpr int Kinds = kGoodsKinds;

  // ---- editor-set ----
  Customer* customerPrefab = nullptr;
  LevelValue* maxCustomerCount = nullptr;
  /// Seconds between two shoppers.
  float customerRate = 15.0f;
  Node* firstTarget = nullptr;
  ShelvesManager* shelvesManager = nullptr;

  void Init(RegisterManagerSetup* registerManager, StockBoxManagerSetup* stockBoxManager,
            ShelvesManagerSetup* shelvesManager, WorkerManagerSetup* workerManager) override;

  /// Shoppers in the shop, in order of arrival.
  const std::vector<Customer*>& ActiveCustomers() const { return _activeCustomers; }
  /// Every shopper object obtained so far.
  const std::vector<Customer*>& AllCustomers() const { return _allCustomers; }
  bool FirstCustomerFlag() const { return firstCustomerFlag; }
  float EmitTimer() const { return _emitTimer; }

  /// Takes a shopper that has left back: out of the active list, into the pool.
  void RePool(Customer* customer);
  /// Every shopper waiting at a shelf (Get) makes one attempt now, in list order.
  void AddAnyShelvesItem();

  /// The lists as EmitCustomer draws them, into `out` (cleared first).
  void FirstCustomerList(std::vector<int>& out) const;
  void OrdinaryList(std::vector<int>& out);

  void Update() override;

 private:
  void EmitCustomer(float dt);
  Customer* CreateCustomer();
  int Cap() const;

  std::vector<Customer*> _activeCustomers;
  std::vector<Customer*> _allCustomers;
  std::vector<int> _list;
  std::vector<ItemShelves*> _activeShelves;
  float _emitTimer = 0.0f;
  bool firstCustomerFlag = false;
  RegisterManagerSetup* _myRegisterManager = nullptr;
  StockBoxManager* _myStockBoxManager = nullptr;
  ShelvesManager* _myShelvesManager = nullptr;
  WorkerManager* _myWorkerManager = nullptr;
};

}  // namespace cs
