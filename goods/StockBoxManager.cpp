/*
 * Validates the stock boxes, indexes them by goods kind and answers queries across the back yard.
 * GetAnyBoxPoint depends on the map filled by Init, while IsAllMax, BackYardItems and Revert walk
 * `stockBoxes` itself in list order.
 */
#include "goods/StockBoxManager.h"

#include <algorithm>
#include <string>

#include "goods/StockBox.h"
#include "platform/scene/Node.h"
#include "progression/SceneDataError.h"

namespace cs {

void StockBoxManager::Init() {
  if (_initialized) return;
  // The whole list is checked against this temporary map before any box is set up or registered.
  std::map<int, StockBox*> byKind;
  for (std::size_t i = 0; i < stockBoxes.size(); ++i) {
    StockBox* box = stockBoxes[i];
    if (box == nullptr) {
      throw SceneDataError("StockBoxManager on \"" + GetNode().Name() + "\": stockBoxes[" + std::to_string(i) +
                           "] is empty");
    }
    const auto [it, added] = byKind.emplace(box->myID, box);
    if (!added) {
      throw SceneDataError("StockBoxManager on \"" + GetNode().Name() + "\": stock boxes \"" +
                           it->second->GetNode().Name() + "\" and \"" + box->GetNode().Name() +
                           "\" both hold goods kind " + std::to_string(box->myID));
    }
  }
  _initialized = true;
  for (StockBox* box : stockBoxes) {
    box->Init();
    _boxesDictionary.emplace(box->myID, box);
    // Attached after the box's own Init, so these callbacks are not yet on the box while its
    // placeholder goods are cleared.
    box->AddOnChangeItemCount(OnAddAnyBox);
  }
}

bool StockBoxManager::IsAllMax() const {
  // An empty entry counts as full, so it cannot keep the answer false.
  return std::all_of(stockBoxes.begin(), stockBoxes.end(),
                     [](const StockBox* box) { return box == nullptr || box->IsMax(); });
}

std::vector<Item*> StockBoxManager::BackYardItems() const {
  std::vector<Item*> items;
  BackYardItems(items);
  return items;
}

void StockBoxManager::BackYardItems(std::vector<Item*>& out) const {
  out.clear();
  for (const StockBox* box : stockBoxes) {
    if (box != nullptr) out.insert(out.end(), box->MyItems().begin(), box->MyItems().end());
  }
}

Node* StockBoxManager::GetAnyBoxPoint(int target) const {
  const auto it = _boxesDictionary.find(target);
  // The result is also nullptr when the box exists but has no event area set.
  return it != _boxesDictionary.end() ? it->second->GetEventArea() : nullptr;
}

bool StockBoxManager::Revert(Item* item) {
  if (item == nullptr) return false;
  const auto it = std::find_if(stockBoxes.begin(), stockBoxes.end(),
                               [item](const StockBox* box) { return box != nullptr && box->myID == item->myID; });
  if (it == stockBoxes.end()) return false;
  (*it)->AddItem(item, nullptr, 0.5f, 3.0f);
  // True means a box of this kind was found, not that it had room.
  return true;
}

}  // namespace cs
