#include "goods/ItemBox.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace cs {

namespace {
constexpr float kReLayoutTime = 0.1f;

glm::vec3 LevelPosition(float itemHeight, int level) {
  return glm::vec3(0.0f, itemHeight * static_cast<float>(level), 0.0f);
}

// The children that make a column's height: not those on their way out at the end of the frame
// (placeholders just cleared), and not the item being stacked (re-stacking must not count itself).
int ColumnHeight(const Node& point, const Node& arriving) {
  if (!point.GetWorld().HasPendingDestruction()) {
    return static_cast<int>(point.ChildCount()) - (arriving.Parent() == &point ? 1 : 0);
  }
  int count = 0;
  for (std::size_t i = 0, n = point.ChildCount(); i < n; ++i) {
    const Node* child = point.Child(i);
    if (child != &arriving && !child->IsDestroyPending()) ++count;
  }
  return count;
}
}  // namespace

void ItemBox::StackItem(Item* item, Action action, float animationTime, float jumpPower) {
  StackItem(item, 0, std::move(action), animationTime, jumpPower);
}

void ItemBox::StackItem(Item* item, int targetStack, Action action, float animationTime, float jumpPower) {
  if (item == nullptr) return;
  // Raising the level one step at a time until some column is at most that high lands on the
  // lowest column height (or targetStack, if higher), and on the first point that low: found in
  // one pass here.
  Node* chosen = nullptr;
  int lowest = 0;
  for (Node* point : itemPoints) {
    if (point == nullptr) continue;
    const int height = ColumnHeight(*point, item->GetNode());
    if (chosen == nullptr || height < lowest) {
      chosen = point;
      lowest = height;
    }
  }
  if (chosen == nullptr) {
    throw std::logic_error("ItemBox \"" + GetNode().Name() + "\" has no item points");
  }
  const int level = std::max(targetStack, lowest);
  Node* point = chosen;
  if (level > lowest) {
    for (Node* p : itemPoints) {
      if (p != nullptr && ColumnHeight(*p, item->GetNode()) <= level) {
        point = p;
        break;
      }
    }
  }
  AddItem(item, level, std::move(action), animationTime, jumpPower, *point);
}

void ItemBox::AddItem(Item* item, int targetStack, Action action, float animationTime, float jumpPower, Node& point) {
  const bool wasListed = item->_listedIn.Get() == this && Remove(*item);
  const glm::vec3 target = LevelPosition(itemHeight, targetStack);

  if (!wasListed && IsMax()) {
    // Turned away: the caller's action goes with it.
    item->StartLocalJump(animationTime, jumpPower, nullptr, target, Item::Landing{Weak<ItemBox>(this), true});
    if (animationTime <= 0.0f) {
      // Stacking "at once" into a full box: the item is back in the pool before this returns.
      Tween jump = item->CurrentDoJump();
      jump.Complete();
    }
    return;
  }

  _myItems.push_back(item);
  item->_listedIn = Weak<ItemBox>(this);
  _onAddItem.Invoke();
  _onChangeItemCount.Invoke();

  Node& node = item->GetNode();
  if (node.Parent() == &point) {
    node.SetAsLastSibling();  // its index among the point's children is its level
  } else {
    node.SetParent(&point);
  }
  node.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

  if (animationTime <= 0.0f) {
    // Placed at once; whatever the item was still doing is finished first, so an older tween
    // cannot carry it off its new slot afterwards.
    item->DoComplete();
    node.SetLocalPosition(target);
    if (action) action();
    _onMoveItem.Invoke();
  } else {
    item->StartLocalJump(animationTime, jumpPower, std::move(action), target,
                         Item::Landing{Weak<ItemBox>(this), false});
  }
}

std::ptrdiff_t ItemBox::IndexOf(const Item& item) const {
  // From the back: what leaves a box is most often what came in last.
  for (std::size_t i = _myItems.size(); i-- > 0;) {
    if (_myItems[i] == &item) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

void ItemBox::RemoveAt(std::size_t index) {
  Item& item = *_myItems[index];
  if (index + 1 == _myItems.size()) {
    _myItems.pop_back();
  } else {
    _myItems.erase(_myItems.begin() + static_cast<std::ptrdiff_t>(index));
  }
  if (item._listedIn.Get() == this) item._listedIn.Reset();
}

bool ItemBox::Remove(Item& item) {
  const std::ptrdiff_t index = IndexOf(item);
  if (index < 0) return false;
  RemoveAt(static_cast<std::size_t>(index));
  return true;
}

void ItemBox::Forget(Item& item) { Remove(item); }

Item* ItemBox::ItemPop() {
  Item* item = nullptr;
  if (!_myItems.empty()) {
    item = _myItems.back();
    RemoveAt(_myItems.size() - 1);
  }
  _onChangeItemCount.Invoke();
  _onSubtractItem.Invoke();
  return item;
}

Item* ItemBox::ItemPop(int targetID) {
  std::size_t index = _myItems.size();
  while (index-- > 0 && _myItems[index]->myID != targetID) {
  }
  if (index >= _myItems.size()) return nullptr;
  Item* item = _myItems[index];
  RemoveAt(index);
  _onChangeItemCount.Invoke();
  _onSubtractItem.Invoke();
  ResetItemPositions(index);
  return item;
}

Item* ItemBox::ItemPop(Item* target) {
  const bool held = target != nullptr && Remove(*target);
  _onChangeItemCount.Invoke();
  _onSubtractItem.Invoke();
  // Detaching an item this box does not hold would pull it out of whichever box really holds it.
  if (!held) return nullptr;
  Node& node = target->GetNode();
  Node* column = node.Parent();
  const auto level = static_cast<std::size_t>(node.SiblingIndex());
  node.SetParent(nullptr);
  if (column != nullptr) DropColumn(*column, level);
  return target;
}

void ItemBox::ResetItemPositions(std::size_t from) {
  // The items after the removed one change their place in the list; one before it moves only if
  // it is not resting at its list level yet (it sat in another column, or it is still arriving).
  for (std::size_t k = 0; k < _myItems.size();) {
    Item* item = _myItems[k];
    if (k < from && item->IsIdle() &&
        item->GetNode().LocalPosition() == LevelPosition(itemHeight, static_cast<int>(k))) {
      ++k;
      continue;
    }
    if (!SettleForReLayout(k, *item)) continue;
    item->SortLocalMove(static_cast<int>(k), itemHeight);
    ++k;
  }
}

void ItemBox::DropColumn(Node& column, std::size_t from) {
  // The items above a removed one, each a level lower now: nothing below them moves.
  for (std::size_t level = from; level < column.ChildCount();) {
    Node& child = *column.Child(level);
    Item* item = child.GetComponent<Item>();
    if (item == nullptr || item->_listedIn.Get() != this) {
      ++level;
      continue;
    }
    // Finishing its motion may run callbacks that change this column; then look again.
    item->DoComplete();
    if (level >= column.ChildCount() || column.Child(level) != &child || item->_listedIn.Get() != this) continue;
    item->StartLocalMove(kReLayoutTime, nullptr, LevelPosition(itemHeight, static_cast<int>(level)),
                         Item::Landing{Weak<ItemBox>(this), false});
    ++level;
  }
}

void ItemBox::ResetItemsPositions() {
  for (std::size_t i = 0; i < _myItems.size();) {
    Item* item = _myItems[i];
    if (!SettleForReLayout(i, *item)) continue;
    const int level = item->GetNode().SiblingIndex();
    item->StartLocalMove(kReLayoutTime, nullptr, LevelPosition(itemHeight, level),
                         Item::Landing{Weak<ItemBox>(this), false});
    ++i;
  }
}

bool ItemBox::SettleForReLayout(std::size_t index, Item& item) {
  // Finishing the item's motion runs its callbacks, which may stack into or pop from this box
  // (a landing that hands the item on). Slide it only if it is still where the walk found it;
  // otherwise the walk looks at the same index again.
  item.DoComplete();
  return index < _myItems.size() && _myItems[index] == &item;
}

void ItemBox::ClearItemPointChild() {
  for (Node* point : itemPoints) {
    if (point == nullptr) continue;
    for (std::size_t i = 0, n = point->ChildCount(); i < n; ++i) point->Child(i)->Destroy();
  }
}

void ItemBox::AutoSetItemPoint(std::string_view targetItemName) {
  Node& self = GetNode();
  for (std::size_t i = 0, n = self.ChildCount(); i < n; ++i) {
    Node* child = self.Child(i);
    if (child->Name().find(targetItemName) == std::string::npos) continue;
    if (std::find(itemPoints.begin(), itemPoints.end(), child) == itemPoints.end()) itemPoints.push_back(child);
    for (std::size_t j = 0, m = child->ChildCount(); j < m; ++j) child->Child(j)->Destroy();
  }
}

}  // namespace cs
