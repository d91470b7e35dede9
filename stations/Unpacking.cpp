#include "stations/Unpacking.h"

#include <algorithm>
#include <string>

#include "core/PoolManager.h"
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
#include "progression/SceneDataError.h"
#include "goods/TruckBox.h"

namespace cs {

namespace {
struct UnpackingMain {
  Weak<Unpacking> station;
};
UnpackingMain& MainSlot() { return ProcessContext::Current().Get<UnpackingMain>(); }

void SetActive(Node* node, bool active) {
  if (node != nullptr) node->SetActive(active);
}

bool IsFull(const ItemBox* queue) { return queue == nullptr || queue->IsMax(); }
}  // namespace

Unpacking* Unpacking::main() { return MainSlot().station.Get(); }

// ---- set-up ----------------------------------------------------------------------------------

void Unpacking::OnAwakeStand() {
  const auto require = [this](const void* field, const char* name) {
    if (field == nullptr) throw SceneDataError("Unpacking \"" + GetNode().Name() + "\": " + name + " is not set");
  };
  require(itemTray, "itemTray");
  require(selfBoxA, "selfBoxA");
  require(selfBoxB, "selfBoxB");
  require(selfBoxC, "selfBoxC");

  MainSlot().station = Weak<Unpacking>(this);
  boxLayer = Layers::Mask({TruckBox::LayerName});
  _truckBoxLayer = Layers::NameToLayer(TruckBox::LayerName);
  _defaultLayer = std::max(0, Layers::NameToLayer("Default"));
  _selfBoxes = {selfBoxA, selfBoxB, selfBoxC};
  _stockBoxes = {stockA, stockB, stockC};
  OnCancel.Add([this] { Cancel(); });
  SetActive(fullUI, false);
  for (ItemBox* queue : _selfBoxes) queue->AddOnChangeItemCount(OnChangeBoxCount);
}

void Unpacking::OnDestroyStand() {
  if (MainSlot().station == this) MainSlot().station.Reset();
}

// ---- properties ------------------------------------------------------------------------------

bool Unpacking::IsMaxA() const { return IsFull(selfBoxA); }
bool Unpacking::IsMaxB() const { return IsFull(selfBoxB); }
bool Unpacking::IsMaxC() const { return IsFull(selfBoxC); }
bool Unpacking::IsQueueFull(int kind) const {
  switch (kind) {
    case 0: return IsMaxA();
    case 1: return IsMaxB();
    case 2: return IsMaxC();
    default: return true;
  }
}

int Unpacking::MyItemCount() const {
  int count = 0;
  for (const ItemBox* queue : {selfBoxA, selfBoxB, selfBoxC}) count += queue != nullptr ? queue->MyItemCount() : 0;
  return count;
}

bool Unpacking::IsSelectItemFull() const {
  const TruckBox* box = CurrentBox();
  if (box == nullptr) return false;
  const StockBox* stock = StockOf(box->myID);
  return stock == nullptr || stock->IsMax();
}

ItemBox* Unpacking::QueueOf(int kind) const {
  return kind >= 0 && kind < static_cast<int>(_selfBoxes.size()) ? _selfBoxes[static_cast<std::size_t>(kind)] : nullptr;
}

StockBox* Unpacking::StockOf(int kind) const {
  return kind >= 0 && kind < static_cast<int>(_stockBoxes.size()) ? _stockBoxes[static_cast<std::size_t>(kind)]
                                                                    : nullptr;
}

void Unpacking::SetCurrentBox(TruckBox* box) {
  _currentBox = Weak<TruckBox>(box);
  SetActive(exVCam, box != nullptr && IsPlayer());
}

Input* Unpacking::GetInput() {
  if (_input == nullptr) _input = GetWorld().GetSystem<Input>();
  return _input;
}

bool Unpacking::PointerHeld() {
  const Input* input = GetInput();
  return input != nullptr && input->PointerHeld();
}

// ---- deliveries ------------------------------------------------------------------------------

void Unpacking::AddBox(Item* item, float duration) {
  if (item == nullptr) return;
  ItemBox* queue = QueueOf(item->myID);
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
  const Camera* camera = Camera::Main(world);
  const PhysicsWorld* physics = world.GetSystem<PhysicsWorld>();
  if (camera == nullptr || physics == nullptr) return;
  RaycastHit hit;
  if (!physics->Raycast(camera->ScreenPointToRay(input->PointerPosition()), TapDistance, boxLayer, hit)) return;
  TruckBox* target = hit.node != nullptr ? hit.node->GetComponentInParent<TruckBox>() : nullptr;
  if (target == nullptr) return;
  ItemBox* queue = QueueOf(target->myID);
  // Only a waiting box is a choice: one still riding on the truck belongs to the truck.
  if (queue == nullptr) return;
  const auto& waiting = queue->MyItems();
  if (std::find(waiting.begin(), waiting.end(), target) == waiting.end()) return;
  const StockBox* stock = StockOf(target->myID);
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
  for (StockBox* stock : _stockBoxes) {
    if (stock == nullptr) continue;
    const bool waiting = std::any_of(_selfBoxes.begin(), _selfBoxes.end(), [stock](const ItemBox* q) {
      return q != nullptr && q->MyItemCount() > 0 && q->myID == stock->myID;
    });
    if (!waiting) continue;
    if (targetStock == nullptr || stock->MyItemCount() < targetStock->MyItemCount()) targetStock = stock;
  }
  if (targetStock == nullptr) return;
  for (ItemBox* queue : _selfBoxes) {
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

void Unpacking::RestartFullNotice() {
  SetActive(fullUI, false);
  SetActive(fullUI, true);
}

void Unpacking::SetBox(TruckBox& box) {
  if (Worker* worker = CurrentWorker()) worker->SetEventTimer(0.0f);
  SetCurrentBox(&box);
  box.GetNode().SetLayer(_defaultLayer);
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
  if (!_isPlayNow) return;
  Worker* worker = CurrentWorker();
  float v = worker->UnpackSpeed() * DeltaTime();
  if (IsPlayer() && !PointerHeld()) v = -v;
  worker->SumEventTimer(v);
  TapeSplit();
}

void Unpacking::TapeSplit() {
  Worker* worker = CurrentWorker();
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
  _prevBox = Weak<TruckBox>(box);
  SetCurrentBox(nullptr);
  GetWorld().Routines().Start(ItemPop(Weak<TruckBox>(box)), &GetNode());
}

Routine Unpacking::ItemPop(Weak<TruckBox> box) {
  Item* piece = box ? box->ItemPop() : nullptr;
  while (piece != nullptr) {
    StockBox* stock = StockOf(piece->myID);
    if (stock == nullptr) {
      PoolManager::RePool(*piece);  // no stock box for this kind: nowhere to go
    } else {
      Node& node = piece->GetNode();
      node.SetParent(&stock->GetNode(), true);
      piece->LocalScaleAndMove(piece->DefaultLocalScale(), node.LocalPosition() + glm::vec3(0.0f, ItemRise, 0.0f),
                               [piece, into = Weak<StockBox>(stock)] {
                                 if (StockBox* s = into.Get()) {
                                   s->AddItem(piece, nullptr, MoveTime, 3.0f);
                                 } else {
                                   PoolManager::RePool(*piece);
                                 }
                               },
                               MoveTime);
    }
    piece = box ? box->ItemPop() : nullptr;
    co_await Delay(ItemPopInterval);
  }
  if (TruckBox* emptied = box.Get()) BoxRePool(*emptied);
}

void Unpacking::BoxRePool(TruckBox& box) {
  _prevBox.Reset();
  box.LocalScaleMove(glm::vec3(0.0f), MoveTime, [pooled = &box] { PoolManager::RePool(*pooled); });
}

void Unpacking::Cancel() {
  SetActive(gaugeBase, false);
  if (Worker* worker = CurrentWorker()) worker->SetGaugeActive(false, -1);
  TruckBox* box = CurrentBox();
  if (box == nullptr) return;
  _prevBox.Reset();
  SetCurrentBox(nullptr);
  if (box->MyItemCount() > 0) {
    box->SetPlayTime(0.0f);
    if (ItemBox* queue = QueueOf(box->myID)) {
      queue->StackItem(box, nullptr, MoveTime, 3.0f);
    } else {
      PoolManager::RePool(*box);
    }
    box->GetNode().SetLayer(_truckBoxLayer);
  } else {
    // Left on the tray it would never come back to its pool.
    box->LocalScaleMove(glm::vec3(0.0f), MoveTime, [pooled = box] { PoolManager::RePool(*pooled); });
  }
  _isPlayNow = false;
}

}  // namespace cs
