#include "goods/Truck.h"

#include <algorithm>
#include <vector>

#include "core/PoolManager.h"
#include "core/StateMachineMove.h"
#include "goods/DeliveryQueues.h"
#include "goods/StockBox.h"
#include "goods/TruckBox.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Node.h"
#include "progression/LevelDesigner.h"
#include "progression/LevelValue.h"

namespace cs {

namespace {
constexpr float kTimerEpsilon = 1e-5f;
}  // namespace

void Truck::OnAwakeItem() {
  for (const Item* prefab : {itemPrefabA, itemPrefabB, itemPrefabC}) {
    if (prefab != nullptr) PoolManager::InitQueueArray(*prefab, instantiateItemCount);
  }
  for (const TruckBox* prefab : {truckBoxPrefabA, truckBoxPrefabB, truckBoxPrefabC}) {
    if (prefab != nullptr) PoolManager::InitQueueArray(*prefab, instantiateItemCount);
  }

  _stateMachineTruck = &GetNode().AddComponent<StateMachineMove>();
  _stateMachineTruck->AddEvents(TruckMode::In, [this] { LoadCargo(); }, {}, {});
  _stateMachineTruck->AddEvents(
      TruckMode::Stay,
      [this] {
        if (MyItemCount() == 0) LoadCargo();
      },
      [this] { DropStep(); }, {});
  _stateMachineTruck->AddEvents(TruckMode::Out, {}, {}, {});

  if (Level != nullptr) {
    Level->Subscribe([this](int level) { SetSpeed(level); }).AddTo(GetNode());
    SetSpeed(Level->Value());
  } else {
    SetSpeed(0);
  }

  if (Animator* a = animator.Get()) {
    a->SetEventHandler("ItemInit", [self = Weak<Truck>(this)] {
      if (self) self->ItemInit();
    });
    a->SetEventHandler("ItemAddStart", [self = Weak<Truck>(this)] {
      if (self) self->ItemAddStart();
    });
  }
}

int Truck::CurrentModeId() const {
  return _stateMachineTruck != nullptr ? _stateMachineTruck->currentID() : StateMachine::DummyID;
}

void Truck::ItemInit() { ChangeModeTruck(TruckMode::In); }

void Truck::ItemAddStart() { ChangeModeTruck(TruckMode::Stay); }

void Truck::ChangeModeTruck(TruckMode mode) {
  if (_stateMachineTruck != nullptr) _stateMachineTruck->ChangeMode(mode);
}

void Truck::SetSpeed(int level) {
  const LevelDesigner& table = LevelDesigner::Instance();
  // A saved level past the maximum (an edited save) would give a zero or negative value.
  const float value = table.GetStates(LevelDesigner::ObjectType::Truck, std::min(level, table.levelMaxTruck));
  if (value > 0.0f) _speed = 10.0f / value;
}

bool Truck::CanDeliver(int kind) const {
  const StockBox* stock = kind == 0 ? stockA : kind == 1 ? stockB : stockC;
  if (stock == nullptr || !stock->GetNode().ActiveInHierarchy() || unpackTarget == nullptr) return false;
  return !unpackTarget->IsQueueFull(kind);
}

void Truck::Update() {
  if (CanDeliver(0) || CanDeliver(1) || CanDeliver(2)) animator.SetSpeed(_speed);
}

void Truck::LoadCargo() {
  _itemDropTimer = itemDropDuration / _speed;
  const LevelDesigner& table = LevelDesigner::Instance();
  const Item* pieces[] = {itemPrefabA, itemPrefabB, itemPrefabC};
  const TruckBox* boxes[] = {truckBoxPrefabA, truckBoxPrefabB, truckBoxPrefabC};
  const int counts[] = {table.boxInItemACount, table.boxInItemBCount, table.boxInItemCCount};
  bool loaded = false;
  for (int kind = 0; kind < 3; ++kind) {
    if (!CanDeliver(kind)) continue;
    TruckBox* box = ReloadTruckBox(pieces[kind], boxes[kind], counts[kind]);
    if (box == nullptr) continue;
    StackItem(box, nullptr);
    box->GetNode().SetLocalScale(glm::vec3(TruckBox::PieceScale));
    loaded = true;
  }
  if (!loaded) animator.SetSpeed(0.0f);
}

TruckBox* Truck::ReloadTruckBox(const Item* itemPrefab, const TruckBox* truckBox, int itemCount) {
  if (itemPrefab == nullptr || truckBox == nullptr) return nullptr;
  TruckBox* box = PoolManager::InstantiateObject(*truckBox, true, true);
  if (box == nullptr) return nullptr;
  std::vector<Item*> items;
  items.reserve(static_cast<std::size_t>(std::max(0, itemCount)));
  for (int i = 0; i < itemCount; ++i) {
    if (Item* piece = PoolManager::InstantiateObject(*itemPrefab, true, true)) items.push_back(piece);
  }
  if (items.empty()) {
    PoolManager::RePool(*box);  // taken from the pool for nothing: it goes straight back
    return nullptr;
  }
  box->Reload(items);
  box->GetNode().SetLayer(Layers::NameToLayer(TruckBox::LayerName));
  return box;
}

void Truck::DropStep() {
  if (_itemDropTimer <= 0.0f) return;
  _itemDropTimer -= DeltaTime();
  // Float sums of frame times land a hair above zero; what is left below this is rounding.
  if (_itemDropTimer > kTimerEpsilon) return;
  _itemDropTimer = itemDropDuration;
  if (MyItemCount() > 0) {
    Item* box = ItemPop();
    box->LocalScaleMove(box->DefaultLocalScale(), DropMoveTime, nullptr);
    if (unpackTarget != nullptr) {
      unpackTarget->AddBox(box, DropMoveTime);
    } else {
      PoolManager::RePool(*box);
    }
  }
  if (MyItemCount() == 0) ChangeModeTruck(TruckMode::Out);
}

}  // namespace cs
