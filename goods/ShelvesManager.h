// ShelvesManager: registers the shop's shelves by goods kind and answers the questions of staff
// and of shopper spawning: which shelves are open, which goods lie on them, where to stand at a
// shelf, and which shelf most needs restocking.
//
// `shelves` (scene data) holds every shelf; its order decides every answer. A shelf is open while
// its node is active. Init, called once by the game root before the stock-box manager's, sets
// each shelf up, registers it under its `myID` and appends the then current entries of
// `OnAddAnyShelvesItem` to the shelf's OnAddShelvesItem (entries added later are not attached).
// The scene data is checked first, so a broken list changes nothing: an empty entry, or two
// shelves of one goods kind, is a SceneDataError naming them. Init's arguments are not read.
//
// The list queries come in two forms: a fresh list (as other code expects it), and one that fills
// a caller's buffer and allocates nothing once the buffer has grown, for callers that ask every
// frame. GetMinCountShelves allocates nothing.
//
// Lifetimes: the shelves must live as long as the manager (both live as long as the scene).
#pragma once
#include <map>
#include <span>
#include <vector>

#include "core/ShelvesManagerSetup.h"
#include "platform/reactive/CallbackList.h"
#include "platform/scene/Component.h"

namespace cs {

class Item;
class ItemShelves;
class Node;

class ShelvesManager : public Component, public ShelvesManagerSetup {
 public:
  // ---- editor-set ----
  std::vector<ItemShelves*> shelves;

  /// Runs after a piece is placed on any shelf (entries present at Init).
  CallbackList OnAddAnyShelvesItem;

  /// Sets up and registers every shelf; called once (later calls change nothing).
  void Init(RegisterManagerSetup* registerManager, StockBoxManagerSetup* stockBoxManager,
            WorkerManagerSetup* workerManager, CustomerManagerSetup* customerManager) override;
  void Init() { Init(nullptr, nullptr, nullptr, nullptr); }

  /// A new list of the items on every shelf (open or not), shelf by shelf in list order.
  std::vector<Item*> ShelvesItems() const;
  /// The same into `out` (cleared first).
  void ShelvesItems(std::vector<Item*>& out) const;
  /// A new list of the open shelves, in list order.
  std::vector<ItemShelves*> ActiveShelves() const;
  /// The same into `out` (cleared first).
  void ActiveShelves(std::vector<ItemShelves*>& out) const;
  /// The shelf of goods kind `target`, or nullptr.
  ItemShelves* GetAnyShelves(int target) const;
  /// The next standing point at the shelf of kind `target` (advancing its turn), or nullptr.
  Node* GetAnyShelvesPoint(int target) const;
  /// Among the open shelves whose kind occurs in `backYardItems`, the one holding the fewest
  /// items, the earliest in the list on a tie; nullptr if there is none. Empty entries are skipped.
  ItemShelves* GetMinCountShelves(std::span<Item* const> backYardItems) const;

 private:
  std::map<int, ItemShelves*> _shelvesDictionary;
  bool _initialized = false;
};

}  // namespace cs
