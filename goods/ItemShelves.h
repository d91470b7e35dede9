// ItemShelves: the shelf of one goods kind (`myID`) in the shop front. A worker standing in its
// trigger area who carries goods of that kind has them taken from its carried box one piece at a
// time, five per second, and stacked onto the shelf; shoppers later take pieces off it.
//
// Area. The shelf's node carries a trigger collider. A worker's collider entering it (the worker's
// `col` when the worker names one, else any collider on or below the worker's node) zeroes the
// worker's event timer, hides its gauge and makes it an occupant (`Workers`, in order of arrival,
// once); leaving hides the gauge, zeroes the timer and drops it. Switching the collider off or
// destroying it counts as leaving; an occupant that is gone by other means is dropped.
//
// Taking goods, every frame while the shelf has room: for each occupant in arrival order whose
// carried box holds anything, the timer grows by dt × 5; once complete it is zeroed and the most
// recent piece of the shelf's kind in the worker's box (if any) moves onto the shelf (0.5 s jump,
// power 3); the rest of the worker's box closes up. A worker carrying only other kinds keeps
// cycling its timer with nothing to move; a worker with an empty box keeps its timer as it is.
// A full shelf freezes the timers of the workers in it — also the later workers of the frame in
// which it filled up, who keep their pieces rather than lose them to a full shelf.
//
// A piece placed on the shelf names it (`Item::MyShelves`), is made active, and then
// `OnAddShelvesItem` runs.
//
// Item points: GetAnyPoint hands them out in turn, starting with the second (index 1), so
// characters sent to one shelf stand at different points. A shelf without item points is a
// SceneDataError at Init (it receives goods and gives characters a place to stand).
// Set-up: ShelvesManager calls Init once. Units: seconds of scaled game time. Steady play
// allocates nothing.
#pragma once
#include <vector>

#include "goods/ItemBox.h"
#include "platform/reactive/CallbackList.h"
#include "platform/scene/Object.h"

namespace cs {

class Collider;
class Node;
class ContainerWorker;

class ItemShelves : public ItemBox {
 public:
  /// Pieces per second taken from each worker.
  static constexpr float kTakeRate = 5.0f;
  /// Seconds a piece flies onto the shelf (jump power 3).
  static constexpr float kPlaceTime = 0.5f;

  /// Rotation counter of GetAnyPoint.
  int anyPointCounter = 0;
  /// Runs after each piece is placed on the shelf.
  CallbackList OnAddShelvesItem;

  /// Set-up, called once by ShelvesManager (later calls change nothing).
  void Init();
  /// The next item point in turn (nullptr only for a shelf without points).
  Node* GetAnyPoint();

  /// The workers in the area, in order of arrival.
  const std::vector<Weak<ContainerWorker>>& Workers() const { return _workers; }
  void SetWorkers(std::vector<Weak<ContainerWorker>> workers) { _workers = std::move(workers); }

  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void GetItemFromWorker(float dt);
  void SetItem(Item* item, float animationTime);
  void AddInviteWorker(ContainerWorker& worker);
  void RemoveWorker(ContainerWorker& worker);

  std::vector<Weak<ContainerWorker>> _workers;
  bool _initialized = false;
};

}  // namespace cs
