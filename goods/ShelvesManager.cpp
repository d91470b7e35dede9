/*
 * Checks and indexes the shelves by goods kind, then answers queries about them. Init must run
 * before the lookups by kind, because they read the map it fills; the list queries and
 * GetMinCountShelves walk `shelves` directly and so keep its order. The forms that return a new
 * list delegate to the ones that fill a buffer.
 */
#include "goods/ShelvesManager.h"

#include <algorithm>
#include <string>

#include "goods/ItemShelves.h"
#include "platform/scene/Node.h"
#include "progression/SceneDataError.h"

namespace cs {

namespace {
bool IsOpen(const ItemShelves* shelf) { return shelf != nullptr && shelf->GetNode().ActiveInHierarchy(); }
}  // namespace

void ShelvesManager::Init(RegisterManagerSetup*, StockBoxManagerSetup*, WorkerManagerSetup*, CustomerManagerSetup*) {
  if (_initialized) return;
  // A temporary map finds duplicates, so neither a shelf nor the member map has been touched if a
  // check throws.
  std::map<int, ItemShelves*> byKind;
  for (std::size_t i = 0; i < shelves.size(); ++i) {
    ItemShelves* shelf = shelves[i];
    if (shelf == nullptr) {
      throw SceneDataError("ShelvesManager on \"" + GetNode().Name() + "\": shelves[" + std::to_string(i) +
                           "] is empty");
    }
    const auto [it, added] = byKind.emplace(shelf->myID, shelf);
    if (!added) {
      throw SceneDataError("ShelvesManager on \"" + GetNode().Name() + "\": shelves \"" + it->second->GetNode().Name() +
                           "\" and \"" + shelf->GetNode().Name() + "\" both show goods kind " +
                           std::to_string(shelf->myID));
    }
  }
  // Set only after the checks have passed: a call that threw can be repeated once the list is
  // corrected.
  _initialized = true;
  for (ItemShelves* shelf : shelves) {
    shelf->Init();
    _shelvesDictionary.emplace(shelf->myID, shelf);
    shelf->OnAddShelvesItem.Append(OnAddAnyShelvesItem);
  }
}

std::vector<Item*> ShelvesManager::ShelvesItems() const {
  std::vector<Item*> items;
  ShelvesItems(items);
  return items;
}

void ShelvesManager::ShelvesItems(std::vector<Item*>& out) const {
  out.clear();
  for (const ItemShelves* shelf : shelves) {
    if (shelf != nullptr) out.insert(out.end(), shelf->MyItems().begin(), shelf->MyItems().end());
  }
}

std::vector<ItemShelves*> ShelvesManager::ActiveShelves() const {
  std::vector<ItemShelves*> open;
  ActiveShelves(open);
  return open;
}

void ShelvesManager::ActiveShelves(std::vector<ItemShelves*>& out) const {
  out.clear();
  for (ItemShelves* shelf : shelves) {
    if (IsOpen(shelf)) out.push_back(shelf);
  }
}

ItemShelves* ShelvesManager::GetAnyShelves(int target) const {
  // Open or closed makes no difference here; a kind that is not registered, or any kind before
  // Init, gives nullptr.
  const auto it = _shelvesDictionary.find(target);
  return it != _shelvesDictionary.end() ? it->second : nullptr;
}

Node* ShelvesManager::GetAnyShelvesPoint(int target) const {
  ItemShelves* shelf = GetAnyShelves(target);
  return shelf != nullptr ? shelf->GetAnyPoint() : nullptr;
}

ItemShelves* ShelvesManager::GetMinCountShelves(std::span<Item* const> backYardItems) const {
  // Whether a kind waits in the back yard does not depend on how often a piece is listed, so the
  // distinct pieces need not be collected: a shelf qualifies when any piece is of its kind.
  ItemShelves* best = nullptr;
  for (ItemShelves* shelf : shelves) {
    if (!IsOpen(shelf)) continue;
    // This cheap test comes before the scan of the back yard. It is sound because `best` only ever
    // holds a shelf whose kind is waiting: with counts 4, 2, 2 and no goods waiting for the second
    // shelf, `best` stays at 4 and the third shelf wins.
    if (best != nullptr && shelf->MyItemCount() >= best->MyItemCount()) continue;  // earlier wins ties
    const int kind = shelf->myID;
    const bool waiting = std::any_of(backYardItems.begin(), backYardItems.end(),
                                     [kind](const Item* item) { return item != nullptr && item->myID == kind; });
    if (waiting) best = shelf;
  }
  return best;
}

}  // namespace cs
