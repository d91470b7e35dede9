// ItemBox: the one stacking container of the game. Everything that holds goods or money — the box
// a worker carries, stock boxes, shelves, the truck and its cardboard boxes, the unpacking queues,
// the money pile — is an ItemBox or derives from it. A box is itself an Item, so it can be moved
// and stacked into another box.
//
// Layout. A box holds an ordered list of items (`MyItems`, in order of acceptance) and lays them
// out in columns above its item points: item k of a column sits at local height k × `itemHeight`
// under its point. An arrival goes on top of the shortest column (the earliest point winning
// ties), so columns fill layer by layer; what decides is the number of child nodes of each point
// (nodes already marked for destruction and the arriving item itself do not count).
//
// Capacity. `maxItemCount` may change at any time. `IsMax` is count ≥ capacity; lowering the
// capacity ejects nothing. A full box turns an arrival away: the item is not listed and not
// re-parented, its callback is dropped, it jumps toward the would-be slot (that local position
// read in its current parent's space) and, when the jump ends, goes back to its object pool; then
// the box's move callbacks run (stacked "at once", it is back in the pool before StackItem
// returns). An item the box already lists is always taken back: re-stacking moves it, it never
// grows the box.
//
// Callbacks are parameterless and run synchronously, after the change of the list, in this order:
//   accepted:  add, count change, then (after landing) the caller's action, then move
//   turned away: (after the jump) back to the pool, then move
//   pop:       count change, then subtract
//   column re-layout (ResetItemsPositions, or the items above one taken out): move after each slide
// A callback may itself stack or pop items. Appending a CallbackList copies the entries it has at
// that moment.
//
// Set-up errors. A box that is asked to stack an item but has no item points throws
// std::logic_error naming the box, before anything changes (a scene-data mistake; it would
// otherwise search for a slot forever).
//
// Speed: stacking, popping and re-laying allocate nothing in steady state (beyond the caller's
// own action); queries hand out references to the box's own list.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "goods/Item.h"
#include "platform/reactive/CallbackList.h"
#include "platform/reactive/ObservableValue.h"

namespace cs {

class Node;

class ItemBox : public Item {
 public:
  // ---- editor-set ----
  /// The columns of the box (extended by AutoSetItemPoint). Empty entries are ignored; the points
  /// must live as long as the box (they are normally its children).
  std::vector<Node*> itemPoints;
  /// Vertical spacing of a column, in the point's local units.
  float itemHeight = 1.0f;
  /// Capacity; tuners set it at run time and displays subscribe to it.
  ObservableValue<int> maxItemCount{6};

  // ---- properties ----
  const std::vector<Item*>& MyItems() const { return _myItems; }
  int MyItemCount() const { return static_cast<int>(_myItems.size()); }
  bool IsMax() const { return MyItemCount() >= maxItemCount.Value(); }

  // ---- callbacks ----
  void AddOnChangeItemCount(CallbackList::Fn action) { _onChangeItemCount.Add(std::move(action)); }
  void AddOnChangeItemCount(const CallbackList& actions) { _onChangeItemCount.Append(actions); }
  void AddOnAddItem(CallbackList::Fn action) { _onAddItem.Add(std::move(action)); }
  void AddOnAddItem(const CallbackList& actions) { _onAddItem.Append(actions); }
  void AddOnSubtractItem(CallbackList::Fn action) { _onSubtractItem.Add(std::move(action)); }
  void AddOnSubtractItem(const CallbackList& actions) { _onSubtractItem.Append(actions); }

  // ---- stacking ----
  /// Stacks `item` on top of the shortest column. With animationTime > 0 it jumps there
  /// (`jumpPower` high) and `action` runs on landing; otherwise it is placed and `action` runs
  /// before this returns. nullptr is ignored. Throws std::logic_error if the box has no item points.
  void StackItem(Item* item, Action action, float animationTime = 0.0f, float jumpPower = 3.0f);

  // ---- taking out ----
  /// Takes the most recent arrival (nullptr if empty). The count-change and subtract callbacks
  /// run even for an empty box. The item stays under its point until its new owner moves it.
  Item* ItemPop();
  /// Takes the most recent arrival of goods kind `targetID` and re-lays the items after it as one
  /// column by list position; nullptr (and no callbacks) if the box holds no such item.
  Item* ItemPop(int targetID);
  /// Takes `target` out, detaches it from its parent (keeping its world placement) and lets the
  /// items above it in its column drop into place (nothing else moves). If the box does not hold `target` the
  /// callbacks still run but nothing is detached, and the result is nullptr.
  Item* ItemPop(Item* target);

  // ---- re-layout ----
  /// Slides every item (0.1 s) to the level of its index among its parent's children.
  void ResetItemsPositions();

 protected:
  void AddOnMoveItem(CallbackList::Fn action) { _onMoveItem.Add(std::move(action)); }
  void AddOnMoveItem(const CallbackList& actions) { _onMoveItem.Append(actions); }

  /// Destroys every node below every item point (the editor's placeholders).
  void ClearItemPointChild();
  /// Appends each direct child of the box whose name contains `targetItemName` to the item
  /// points, and destroys every node below those children.
  void AutoSetItemPoint(std::string_view targetItemName);

 private:
  friend class Item;

  void StackItem(Item* item, int targetStack, Action action, float animationTime, float jumpPower);
  void AddItem(Item* item, int targetStack, Action action, float animationTime, float jumpPower, Node& point);
  /// Re-lays the items from list position `from` on as one column by list position.
  void ResetItemPositions(std::size_t from);
  /// Slides the items of `column` from `from` up to the level of their place in it.
  void DropColumn(Node& column, std::size_t from);
  std::ptrdiff_t IndexOf(const Item& item) const;
  void RemoveAt(std::size_t index);
  /// Completes the motion of the item at `index` of the list; false if that changed the list there.
  bool SettleForReLayout(std::size_t index, Item& item);
  /// Drops a destroyed item from the list (no callbacks: the scene is tearing it down).
  void Forget(Item& item);
  bool Remove(Item& item);

  std::vector<Item*> _myItems;
  CallbackList _onAddItem;
  CallbackList _onChangeItemCount;
  CallbackList _onMoveItem;
  CallbackList _onSubtractItem;
};

}  // namespace cs
