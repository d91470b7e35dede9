/*
 * Moves goods from the boxes of workers standing in the trigger area onto the shelf. Trigger
 * events maintain the occupant list; each frame's update walks it, advances the timer kept in each
 * worker and passes popped pieces to the inherited stacking. Init has to run before goods arrive,
 * because it destroys every node under the item points.
 */
#include "goods/ItemShelves.h"

#include <algorithm>
#include <climits>
#include <string>

#include "goods/ContainerWorker.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Node.h"
#include "progression/SceneDataError.h"

namespace cs {

void ItemShelves::Init() {
  if (_initialized) return;
  if (std::none_of(itemPoints.begin(), itemPoints.end(), [](const Node* p) { return p != nullptr; })) {
    throw SceneDataError("ItemShelves \"" + GetNode().Name() + "\": itemPoints is empty (the shelf receives goods)");
  }
  // Set only after the check, so an Init that threw can be called again.
  _initialized = true;
  Item::Init();
  ClearItemPointChild();
}

Node* ItemShelves::GetAnyPoint() {
  if (itemPoints.empty()) return nullptr;
  // Wraps instead of overflowing; the sequence of points stays the same for a fixed count.
  if (anyPointCounter < 0 || anyPointCounter == INT_MAX) anyPointCounter = 0;
  // Incremented before use: with three points and a counter of 0, the indices run 1, 2, 0.
  ++anyPointCounter;
  return itemPoints[static_cast<std::size_t>(anyPointCounter) % itemPoints.size()];
}

void ItemShelves::Update() { GetItemFromWorker(DeltaTime()); }

void ItemShelves::GetItemFromWorker(float dt) {
  std::erase_if(_workers, [](const Weak<ContainerWorker>& w) { return !w; });
  // By index: placing a piece runs callbacks, which may change who stands here.
  for (std::size_t i = 0; i < _workers.size(); ++i) {
    // Checked per worker: once the shelf fills up, the rest keep their pieces and their timers.
    if (IsMax()) return;
    ContainerWorker* worker = _workers[i].Get();
    // A callback earlier in this loop may have destroyed a worker, so the handle is tested again.
    if (worker == nullptr || worker->MyItemCount() <= 0) continue;
    worker->SumEventTimer(dt * kTakeRate);
    if (!worker->IsCompleteTimer()) continue;
    // Surplus time is dropped, so a long frame still takes at most one piece per worker.
    worker->ResetEventTimer();
    SetItem(worker->ItemPop(myID), kPlaceTime);
  }
}

void ItemShelves::SetItem(Item* item, float animationTime) {
  if (item == nullptr) return;
  // Set before stacking, whose add callbacks run synchronously and can already read the shelf.
  item->SetMyShelves(this);
  item->GetNode().SetActive(true);
  StackItem(item, nullptr, animationTime, 3.0f);
  // Runs as the jump starts: the piece is listed but still in flight.
  OnAddShelvesItem.Invoke();
}

void ItemShelves::OnTriggerEnter(Collider& other) {
  if (ContainerWorker* worker = ContainerWorker::FromCollider(other)) AddInviteWorker(*worker);
}

void ItemShelves::OnTriggerExit(Collider& other) {
  if (ContainerWorker* worker = ContainerWorker::FromCollider(other)) RemoveWorker(*worker);
}

void ItemShelves::AddInviteWorker(ContainerWorker& worker) {
  worker.ResetEventTimer();
  worker.SetGaugeActive(false, -1);
  if (std::find(_workers.begin(), _workers.end(), &worker) == _workers.end()) _workers.emplace_back(&worker);
}

void ItemShelves::RemoveWorker(ContainerWorker& worker) {
  worker.SetGaugeActive(false, -1);
  worker.ResetEventTimer();
  std::erase_if(_workers, [&worker](const Weak<ContainerWorker>& w) { return w == &worker; });
}

}  // namespace cs
