/*
 * Runs the box-opening game at the unpacking station. Delivered boxes wait in one queue per kind;
 * SelectBox takes one by the player's tap or by the staff rule, and SetBox flies it onto the tray.
 * Once it has landed, Playing moves the worker's event timer, which drives both the box's tape and
 * the gauge, until TapeSplit finds it ready to open. UnPack then frees the tray and starts a
 * routine that sends the pieces one by one to the stock boxes and pools the empty box. Cancel
 * breaks the game off and returns a box that still has its pieces to its queue.
 */
#include "stations/Unpacking.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

#include "core/PoolManager.h"
#include "goods/GoodsKinds.h"
#include "goods/ItemBox.h"
#include "goods/StockBox.h"
#include "platform/camera/Camera.h"
#include "platform/context/ProcessContext.h"
#include "platform/input/Input.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/UISystem.h"
#include "progression/SceneDataError.h"
#include "goods/TruckBox.h"

namespace cs {

namespace {
// The weak reference makes main() return null once the station has been destroyed.
struct UnpackingMain {
  Weak<Unpacking> station;
};
UnpackingMain& MainSlot() { return ProcessContext::Current().Get<UnpackingMain>(); }

void SetActive(Node* node, bool active) {
  if (node != nullptr) node->SetActive(active);
}

// A missing queue counts as full, so a caller that asks first sees no room in it.
bool IsFull(const ItemBox* queue) { return queue == nullptr || queue->IsMax(); }

// The design's per-kind fields, one row per goods kind.
struct KindFields {
  // Pointers to members let one table serve the lookups, the set-up check and the setters; a new
  // kind needs a new row, which the static_assert below enforces.
  ItemBox* Unpacking::*selfBox;
  StockBox* Unpacking::*stock;
  const char* selfBoxName;
};
constexpr KindFields kKindFields[] = {
    {&Unpacking::selfBoxA, &Unpacking::stockA, "selfBoxA"},
    {&Unpacking::selfBoxB, &Unpacking::stockB, "selfBoxB"},
    {&Unpacking::selfBoxC, &Unpacking::stockC, "selfBoxC"},
};
static_assert(std::size(kKindFields) == kGoodsKinds, "one row of station fields per goods kind");

bool IsKind(int kind) { return kind >= 0 && kind < kGoodsKinds; }

const KindFields& FieldsOf(int kind) {
  if (!IsKind(kind)) throw std::out_of_range("Unpacking: no goods kind " + std::to_string(kind));
  return kKindFields[kind];
}
}  // namespace

Unpacking* Unpacking::main() { return MainSlot().station.Get(); }

// ---- set-up ----------------------------------------------------------------------------------

void Unpacking::OnAwakeStand() {
  const auto require = [this](const void* field, const char* name) {
    if (field == nullptr) throw SceneDataError("Unpacking \"" + GetNode().Name() + "\": " + name + " is not set");
  };
  require(itemTray, "itemTray");
  // Only the queues are mandatory. A missing stock box is tolerated later: it reads as full when a
  // box is tapped, and pieces of its kind go back to the pool.
  for (const KindFields& fields : kKindFields) require(this->*fields.selfBox, fields.selfBoxName);

  MainSlot().station = Weak<Unpacking>(this);
  UnpackingService::SetMain(this);
  boxLayer = Layers::Mask({TruckBox::LayerName});
  _truckBoxLayer = Layers::NameToLayer(TruckBox::LayerName);
  _defaultLayer = std::max(0, Layers::NameToLayer("Default"));
  OnCancel.Add([this] { Cancel(); });
  SetActive(fullUI, false);
  SetActive(earlyUI, false);
  for (int kind = 0; kind < kGoodsKinds; ++kind) SelfBox(kind)->AddOnChangeItemCount(OnChangeBoxCount);
}

void Unpacking::OnDestroyStand() {
  // Only the station still registered clears the slots, so destroying an old station after a newer
  // one has awoken leaves the newer one in place.
  if (MainSlot().station == this) MainSlot().station.Reset();
  if (UnpackingService::Main() == this) UnpackingService::SetMain(nullptr);
}

// ---- properties ------------------------------------------------------------------------------

bool Unpacking::IsMaxA() const { return IsQueueFull(0); }
bool Unpacking::IsMaxB() const { return IsQueueFull(1); }
bool Unpacking::IsMaxC() const { return IsQueueFull(2); }
bool Unpacking::IsQueueFull(int kind) const { return IsFull(SelfBox(kind)); }

int Unpacking::MyItemCount() const {
  int count = 0;
  for (int kind = 0; kind < kGoodsKinds; ++kind) {
    if (const ItemBox* queue = SelfBox(kind)) count += queue->MyItemCount();
  }
  return count;
}

bool Unpacking::IsSelectItemFull() const {
  const TruckBox* box = CurrentBox();
  // With no box on the tray the answer is false, while a box whose kind has no stock box reads as
  // full.
  if (box == nullptr) return false;
  const StockBox* stock = Stock(box->myID);
  return stock == nullptr || stock->IsMax();
}

ItemBox* Unpacking::SelfBox(int kind) const { return IsKind(kind) ? this->*kKindFields[kind].selfBox : nullptr; }
StockBox* Unpacking::Stock(int kind) const { return IsKind(kind) ? this->*kKindFields[kind].stock : nullptr; }
// Unlike the pointer getters above, which return null for an unknown kind, the reference versions
// throw, because there is no field to refer to.
ItemBox*& Unpacking::SelfBoxField(int kind) { return this->*FieldsOf(kind).selfBox; }
StockBox*& Unpacking::StockField(int kind) { return this->*FieldsOf(kind).stock; }

void Unpacking::SetCurrentBox(TruckBox* box) {
  _currentBox = Weak<TruckBox>(box);
  // Forgetting the hold keeps a press carried over from the previous box from being read as an
  // early release on the new one.
  _wasHeld = false;
  SetActive(exVCam, box != nullptr && IsPlayer());
}

Input* Unpacking::GetInput() {
  if (_input == nullptr) _input = GetWorld().GetSystem<Input>();
  return _input;
}

bool Unpacking::PointerHeld() {
  const Input* input = GetInput();
  // A press captured by the UI counts as not held, so the player's gauge falls during it.
  return input != nullptr && input->PointerHeld() && !UISystem::IsPointerCaptured(GetWorld());
}

// ---- deliveries ------------------------------------------------------------------------------

void Unpacking::AddBox(Item* item, float duration) {
  if (item == nullptr) return;
  ItemBox* queue = SelfBox(item->myID);
  // An item of an unknown kind has no queue to wait in and goes straight back to its pool.
  if (queue == nullptr) {
    PoolManager::RePool(*item);
    return;
  }
  queue->StackItem(
      item,
      [q = Weak<ItemBox>(queue)] {
        if (ItemBox* landed = q.Get()) landed->ResetItemsPositions();
      },
      duration, 3.0f);
}

// ---- the mini-game ---------------------------------------------------------------------------

void Unpacking::Update() { SetActive(gaugeBase, GameMain()); }

// The result says whether the gauge shows, which is only for the player with a box on the tray.
// The frame that picks a box still returns false, so its gauge appears from the next update on.
bool Unpacking::GameMain() {
  Worker* worker = CurrentWorker();
  if (worker == nullptr || IsInviting()) return false;
  if (MyItemCount() == 0 && !IsSelectItem()) return false;
  if (!IsSelectItem()) {
    SelectBox();
    return false;
  }
  Playing();
  if (gaugePoint != nullptr && gaugeLeft != nullptr && gaugeRight != nullptr) {
    const float t = std::clamp(worker->EventTimer(), 0.0f, 1.0f);
    gaugePoint->SetPosition(glm::mix(gaugeLeft->Position(), gaugeRight->Position(), t));
  }
  return IsPlayer();
}

void Unpacking::SelectBox() {
  if (IsPlayer()) {
    SelectBoxByTap();
  } else {
    SelectBoxForStaff();
  }
}

void Unpacking::SelectBoxByTap() {
  const Input* input = GetInput();
  if (input == nullptr || !input->PointerDown()) return;
  World& world = GetWorld();
  if (UISystem::IsPointerCaptured(world)) return;  // a press on the HUD's buttons picks nothing
  const Camera* camera = Camera::Main(world);
  const PhysicsWorld* physics = world.GetSystem<PhysicsWorld>();
  if (camera == nullptr || physics == nullptr) return;
  RaycastHit hit;
  if (!physics->Raycast(camera->ScreenPointToRay(input->PointerPosition()), TapDistance, boxLayer, hit)) return;
  TruckBox* target = hit.node != nullptr ? hit.node->GetComponentInParent<TruckBox>() : nullptr;
  if (target == nullptr) return;
  ItemBox* queue = SelfBox(target->myID);
  // Only a waiting box is a choice: one still riding on the truck belongs to the truck.
  if (queue == nullptr) return;
  const auto& waiting = queue->MyItems();
  if (std::find(waiting.begin(), waiting.end(), target) == waiting.end()) return;
  const StockBox* stock = Stock(target->myID);
  // The refusal comes before the pop, so a box that has no room for its pieces stays in its queue
  // and can be tapped again later.
  if (stock == nullptr || stock->IsMax()) {
    RestartFullNotice();
    return;
  }
  queue->ItemPop(static_cast<Item*>(target));
  SetBox(*target);
}

void Unpacking::SelectBoxForStaff() {
  // Kinds are the containers' own myID values here, as the scene sets them.
  StockBox* targetStock = nullptr;
  const auto waitingFor = [this](int id) {
    for (int kind = 0; kind < kGoodsKinds; ++kind) {
      const ItemBox* q = SelfBox(kind);
      if (q != nullptr && q->MyItemCount() > 0 && q->myID == id) return true;
    }
    return false;
  };
  for (int kind = 0; kind < kGoodsKinds; ++kind) {
    StockBox* stock = Stock(kind);
    if (stock == nullptr || !waitingFor(stock->myID)) continue;
    // The emptiest stock among the kinds with a waiting box wins, and the strict comparison keeps
    // the earlier kind on a tie: with counts 4, 2 and 2, the second is chosen.
    if (targetStock == nullptr || stock->MyItemCount() < targetStock->MyItemCount()) targetStock = stock;
  }
  if (targetStock == nullptr) return;
  for (int kind = 0; kind < kGoodsKinds; ++kind) {
    ItemBox* queue = SelfBox(kind);
    if (queue == nullptr || queue->MyItemCount() == 0 || queue->myID != targetStock->myID) continue;
    Item* item = queue->ItemPop();
    queue->ResetItemsPositions();
    if (item == nullptr) return;
    if (auto* box = dynamic_cast<TruckBox*>(item)) {
      SetBox(*box);
    } else {
      PoolManager::RePool(*item);  // not a cardboard box: nothing to unpack
    }
    return;
  }
}

void Unpacking::RestartFullNotice() { RestartNotice(fullUI); }

void Unpacking::RestartNotice(Node* notice) {
  // Switching the node off and on again restarts a notice that is still showing.
  SetActive(notice, false);
  SetActive(notice, true);
}

void Unpacking::SetBox(TruckBox& box) {
  if (Worker* worker = CurrentWorker()) worker->SetEventTimer(0.0f);
  SetCurrentBox(&box);
  // Off the truck-box layer the box is outside `boxLayer`, so the tap ray no longer hits it;
  // Cancel puts the layer back.
  box.GetNode().SetLayer(_defaultLayer);
  // The box opened before may still be handing out its pieces on the tray, so it slides aside to
  // make room.
  if (TruckBox* prev = PrevBox(); prev != nullptr && prev->GetNode().ActiveInHierarchy()) {
    prev->LocalMove(MoveTime, nullptr, prev->GetNode().LocalPosition() + glm::vec3(-PrevBoxSlide, 0.0f, 0.0f));
  }
  box.GetNode().SetParent(itemTray, true);
  box.LocalRotateAndJump(itemTray->Position(), itemTray->EulerAngles(), MoveTime,
                         [self = Weak<Unpacking>(this), landed = &box] {
                           // A box taken back before it landed is not the one to cut.
                           if (self && self->CurrentBox() == landed) self->_isPlayNow = true;
                         });
}

void Unpacking::Playing() {
  // Until the landing callback sets the flag, neither the timer nor the player's hold is tracked.
  if (!_isPlayNow) return;
  Worker* worker = CurrentWorker();
  const bool held = IsPlayer() && PointerHeld();
  // Letting go short of the green opens nothing: say so.
  if (_wasHeld && !held && !worker->IsNearCompleteTimer()) RestartNotice(earlyUI);
  _wasHeld = held;
  float v = worker->UnpackSpeed() * DeltaTime();
  // For the player the timer runs backwards while nothing is held: at speed 0.5 and a frame of 0.1
  // s it changes by +0.05 when held and by -0.05 when not. A staff member's timer only fills.
  if (IsPlayer() && !held) v = -v;
  worker->SumEventTimer(v);
  TapeSplit();
}

void Unpacking::TapeSplit() {
  Worker* worker = CurrentWorker();
  // Worker and box are used unchecked; GameMain lets Playing run only after testing for a worker
  // and a selected item.
  TruckBox* box = CurrentBox();
  box->SetPlayTime(worker->EventTimer());
  if (!worker->IsNearCompleteTimer()) return;
  if (IsPlayer() && PointerHeld()) return;  // the player opens the box by letting go
  worker->SetEventTimer(0.0f);
  UnPack();
}

void Unpacking::UnPack() {
  TruckBox* box = CurrentBox();
  box->Open();
  _isPlayNow = false;
  // The opened box is remembered so that SetBox can slide it aside. Clearing the current box at
  // once lets the next one be chosen while the routine is still emptying this one.
  _prevBox = Weak<TruckBox>(box);
  SetCurrentBox(nullptr);
  GetWorld().Routines().Start(ItemPop(Weak<TruckBox>(box)), &GetNode());
}

Routine Unpacking::ItemPop(Weak<TruckBox> box) {
  Item* piece = box ? box->ItemPop() : nullptr;
  while (piece != nullptr) {
    StockBox* stock = Stock(piece->myID);
    if (stock == nullptr) {
      PoolManager::RePool(*piece);  // no stock box for this kind: nowhere to go
    } else {
      Node& node = piece->GetNode();
      // Reparenting comes before LocalPosition is read, so the rise is measured in the stock box's
      // space rather than in that of the old parent.
      node.SetParent(&stock->GetNode(), true);
      piece->LocalScaleAndMove(piece->DefaultLocalScale(), node.LocalPosition() + glm::vec3(0.0f, ItemRise, 0.0f),
                               [piece, into = Weak<StockBox>(stock)] {
                                 // The stock box may be gone by the time the rise ends; the piece
                                 // then returns to its pool instead of being stranded.
                                 if (StockBox* s = into.Get()) {
                                   s->AddItem(piece, nullptr, MoveTime, 3.0f);
                                 } else {
                                   PoolManager::RePool(*piece);
                                 }
                               },
                               MoveTime);
    }
    // The next piece leaves the box only when its turn comes, so that until then it is counted
    // in the box rather than in no container at all.
    co_await Delay(ItemPopInterval);
    // The box is tested again after each wait, since it may have been destroyed meanwhile. The
    // wait also follows the last piece: a box of 3 goes through three intervals before it is
    // pooled.
    piece = box ? box->ItemPop() : nullptr;
  }
  if (TruckBox* emptied = box.Get()) BoxRePool(*emptied);
}

void Unpacking::BoxRePool(TruckBox& box) {
  // Dropped first, so that a newly chosen box does not make SetBox start a sideways move on one
  // that is already shrinking.
  _prevBox.Reset();
  box.LocalScaleMove(glm::vec3(0.0f), MoveTime, [pooled = &box] { PoolManager::RePool(*pooled); });
}

void Unpacking::Cancel() {
  SetActive(gaugeBase, false);
  if (Worker* worker = CurrentWorker()) worker->SetGaugeActive(false, -1);
  TruckBox* box = CurrentBox();
  if (box == nullptr) return;
  _prevBox.Reset();
  // With the current box cleared, the landing callback of a box still in flight no longer matches
  // and cannot start play. The local pointer keeps the box at hand for the steps below.
  SetCurrentBox(nullptr);
  if (box->MyItemCount() > 0) {
    // The tape goes back to uncut, matching the timer, which SetBox starts from zero the next time
    // this box is chosen.
    box->SetPlayTime(0.0f);
    if (ItemBox* queue = SelfBox(box->myID)) {
      queue->StackItem(box, nullptr, MoveTime, 3.0f);
    } else {
      PoolManager::RePool(*box);
    }
    // Back on the truck-box layer, the box can be hit by the tap ray again while it waits.
    box->GetNode().SetLayer(_truckBoxLayer);
  } else {
    // Left on the tray it would never come back to its pool.
    box->LocalScaleMove(glm::vec3(0.0f), MoveTime, [pooled = box] { PoolManager::RePool(*pooled); });
  }
  _isPlayNow = false;
}

}  // namespace cs
