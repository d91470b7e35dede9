// StockBoxManager: registers the back-yard stock boxes by goods kind and answers what staff, the
// truck and the unpacking station ask about the back yard.
//
// `stockBoxes` (scene data) holds every stock box; its order is the order of every answer. Init,
// called once by the game root right after the shelves manager's, sets each box up, registers it
// under its `myID` and appends the then current entries of `OnAddAnyBox` to the box's
// count-change callbacks (entries added to OnAddAnyBox later are not attached). The scene data is
// checked first, so a broken list changes nothing: an empty entry, or two boxes of one goods
// kind, is a SceneDataError naming them.
//
// Queries see inactive boxes too unless they say otherwise. BackYardItems comes in two forms: a
// fresh list (as other code expects it), and one that fills a caller's buffer and allocates
// nothing once the buffer has grown, for callers that ask every frame.
//
// Lifetimes: the boxes must live as long as the manager (both live as long as the scene).
#pragma once
#include <map>
#include <vector>

#include "core/StockBoxManagerSetup.h"
#include "platform/reactive/CallbackList.h"
#include "platform/scene/Component.h"

namespace cs {

class Item;
class Node;
class StockBox;

class StockBoxManager : public Component, public StockBoxManagerSetup {
 public:
  // ---- editor-set ----
  std::vector<StockBox*> stockBoxes;

  /// Runs whenever the count of any box changes (entries present at Init).
  CallbackList OnAddAnyBox;

  /// Sets up and registers every box; called once (later calls change nothing).
  void Init() override;

  /// Goods kind → its stock box (filled by Init).
  const std::map<int, StockBox*>& BoxesDictionary() const { return _boxesDictionary; }
  /// Every box is full, inactive ones included; true for an empty list.
  bool IsAllMax() const;
  /// A new list of the items of every box, box by box in list order.
  std::vector<Item*> BackYardItems() const;
  /// The same into `out` (cleared first).
  void BackYardItems(std::vector<Item*>& out) const;
  /// Where to stand to take goods of kind `target`, or nullptr without a box of that kind.
  Node* GetAnyBoxPoint(int target) const;
  /// Puts `item` back into the first listed box of its kind (0.5 s jump, power 3) and answers
  /// true; false (the item untouched) without such a box or for nullptr. A full box turns the
  /// item away into its pool, as every full box does.
  bool Revert(Item* item);

 private:
  std::map<int, StockBox*> _boxesDictionary;
  bool _initialized = false;
};

}  // namespace cs
