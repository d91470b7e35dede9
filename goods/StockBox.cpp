/*
 * Hands goods from a back-yard box to the workers standing at it and keeps its count label
 * current. The trigger callbacks maintain the list of occupants, and Update passes the frame time
 * to HandOut, which advances each worker's own timer and moves a piece when it completes. Init has
 * to run first for the label to follow changes of count and capacity.
 */
#include "goods/StockBox.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

#include "goods/ContainerWorker.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "progression/LevelDesigner.h"
#include "progression/SceneDataError.h"

namespace cs {

namespace {
bool HasItemPoint(const std::vector<Node*>& points) {
  return std::any_of(points.begin(), points.end(), [](const Node* p) { return p != nullptr; });
}
}  // namespace

void StockBox::Init() {
  if (_initialized) return;
  // Checked before `_initialized` is set, so a failed call leaves the box unchanged and Init can
  // be tried again.
  if (!HasItemPoint(itemPoints)) {
    throw SceneDataError("StockBox \"" + GetNode().Name() + "\": itemPoints is empty (the box receives goods)");
  }
  _initialized = true;
  Item::Init();
  ClearItemPointChild();
  AddOnChangeItemCount([this] { RefreshCountText(maxItemCount.Value()); });
  maxItemCount.Subscribe([this](const int& capacity) { RefreshCountText(capacity); }).AddTo(GetNode());
  // Writes the first text directly, so the label is right before any count or capacity change.
  RefreshCountText(maxItemCount.Value());
}

void StockBox::RefreshCountText(int capacity) {
  if (countText == nullptr) return;
  // "count/capacity" written into a stack buffer: the label's string keeps its capacity.
  char buffer[32];
  char* const end = buffer + sizeof buffer;
  const auto count = std::to_chars(buffer, end, MyItemCount());
  if (count.ec != std::errc{} || count.ptr == end) return;  // 32 bytes hold two ints and '/'
  *count.ptr = '/';
  const auto total = std::to_chars(count.ptr + 1, end, capacity);
  if (total.ec != std::errc{}) return;
  // No terminating zero is needed since the view carries its length: 3 of 12 gives "3/12", four
  // characters.
  countText->SetText(std::string_view(buffer, static_cast<std::size_t>(total.ptr - buffer)));
}

void StockBox::AddItem(Item* item, Action action, float animationTime, float jumpPower) {
  if (item == nullptr) return;
  StackItem(item, std::move(action), animationTime, jumpPower);
  item->SetMyShelves(nullptr);
}

void StockBox::Update() { HandOut(DeltaTime()); }

void StockBox::HandOut(float dt) {
  // Workers destroyed without a trigger exit are dropped first; the loop over an empty box below
  // dereferences its entries without a check.
  std::erase_if(_workers, [](const Weak<ContainerWorker>& w) { return !w; });
  if (MyItemCount() == 0) {
    for (const Weak<ContainerWorker>& w : _workers) w->ResetEventTimer();
    return;
  }
  const float rate = LevelDesigner::Instance().getItemSpeed;
  // By index: stacking runs callbacks, which may change who stands here.
  for (std::size_t i = 0; i < _workers.size(); ++i) {
    ContainerWorker* worker = _workers[i].Get();
    if (worker == nullptr) continue;
    // Without a carried box the piece would have nowhere to go: wait as if the box were full.
    if (worker->CarriedBox() == nullptr || worker->IsBoxMax()) {
      worker->ResetEventTimer();
      continue;
    }
    // At a `getItemSpeed` of 2, a 0.02 s frame adds 0.04 to the timer, for a piece every half
    // second.
    worker->SumEventTimer(dt * rate);
    if (!worker->IsCompleteTimer()) continue;
    // Zeroed before the stock is checked again, so a worker who finds the box just emptied starts
    // over instead of keeping a completed timer.
    worker->ResetEventTimer();
    // A box that ran empty earlier in this frame has nothing more to give.
    if (MyItemCount() == 0) continue;
    worker->StackItem(ItemPop(), nullptr, kHandOutTime);
  }
}

void StockBox::OnTriggerEnter(Collider& other) {
  if (ContainerWorker* worker = ContainerWorker::FromCollider(other)) AddInviteWorker(*worker);
}

void StockBox::OnTriggerExit(Collider& other) {
  if (ContainerWorker* worker = ContainerWorker::FromCollider(other)) RemoveWorker(*worker);
}

void StockBox::AddInviteWorker(ContainerWorker& worker) {
  worker.SetGaugeActive(true, myID);
  worker.ResetEventTimer();
  // A worker with several colliders can enter more than once; a second entry would advance the
  // timer twice per frame.
  if (std::find(_workers.begin(), _workers.end(), &worker) == _workers.end()) _workers.emplace_back(&worker);
}

void StockBox::RemoveWorker(ContainerWorker& worker) {
  worker.SetGaugeActive(false, myID);
  worker.ResetEventTimer();
  std::erase_if(_workers, [&worker](const Weak<ContainerWorker>& w) { return w == &worker; });
}

}  // namespace cs
