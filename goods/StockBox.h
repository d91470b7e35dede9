// StockBox: one back-yard box of unpacked goods, one per goods kind (`myID`). The unpacking
// station fills it; a worker standing in its trigger area is handed pieces into the box it
// carries, one at a time, with the progress on the worker's gauge.
//
// Area. The box's node carries a trigger collider. A worker's collider entering it (the worker's
// `col` when the worker names one, else any collider on or below the worker's node) makes the
// worker an occupant: its gauge shows this box's goods icon, its event timer starts from 0 and it
// joins `Workers` (in order of arrival, once). Leaving hides the gauge, zeroes the timer and drops
// it. The physics layer reports a leave also when the worker's collider is switched off or
// destroyed; an occupant that is gone by other means reads empty and is dropped.
//
// Hand-out, every frame while the box holds goods: for each occupant in arrival order, a full (or
// missing) carried box zeroes its timer; otherwise the timer grows by dt × `getItemSpeed` (the
// tuning table's pieces per second) and, once complete, is zeroed and the top piece of this box
// jumps into the worker's box (0.5 s, power 3). So each worker gets one piece every
// 1 / getItemSpeed seconds, each on its own timer. An empty box keeps every timer at 0.
//
// Count text: "n/capacity" (no spaces), refreshed when the count or `maxItemCount` changes.
//
// Set-up: StockBoxManager calls Init once (record the scale, drop the editor's placeholder goods,
// hook up the count text). A box without item points is a SceneDataError at Init.
// Units: seconds of scaled game time. Steady play allocates nothing.
#pragma once
#include <vector>

#include "goods/ItemBox.h"
#include "platform/scene/Object.h"

namespace cs {

class Collider;
class Node;
class Text;
class ContainerWorker;

class StockBox : public ItemBox {
 public:
  /// Seconds a handed-out piece flies into the worker's box (jump power 3).
  static constexpr float kHandOutTime = 0.5f;

  // ---- editor-set ----
  /// Shows "count/capacity" above the box; may be empty.
  Text* countText = nullptr;
  /// Where a worker stands to take goods from this box.
  Node* myEventArea = nullptr;

  /// Set-up, called once by StockBoxManager (later calls change nothing).
  void Init();
  /// Stacks `item` into this box (ItemBox::StackItem with these values) and clears its shelf at
  /// once, before it lands. nullptr is ignored.
  void AddItem(Item* item, Action action, float animationTime = 0.5f, float jumpPower = 3.0f);
  Node* GetEventArea() const { return myEventArea; }

  /// The workers in the area, in order of arrival.
  const std::vector<Weak<ContainerWorker>>& Workers() const { return _workers; }
  void SetWorkers(std::vector<Weak<ContainerWorker>> workers) { _workers = std::move(workers); }

  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void AddInviteWorker(ContainerWorker& worker);
  void RemoveWorker(ContainerWorker& worker);
  void HandOut(float dt);
  void RefreshCountText(int capacity);

  std::vector<Weak<ContainerWorker>> _workers;
  bool _initialized = false;
};

}  // namespace cs
