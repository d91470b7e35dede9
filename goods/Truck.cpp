/*
 * Drives a delivery truck through loading, dropping its boxes and leaving. Animation events switch
 * the state machine to In and Stay; In loads the cargo, Stay loads again if the truck is empty and
 * then runs DropStep, which changes to Out when the last box is gone. LoadCargo stops the animator
 * when nothing could be loaded, and Update sets it running again once some kind can be delivered.
 * OnAwakeItem must come first, as it creates the state machine and sets the speed.
 */
#include "goods/Truck.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/PoolManager.h"
#include "core/StateMachineMove.h"
#include "goods/DeliveryQueues.h"
#include "goods/GoodsKinds.h"
#include "goods/StockBox.h"
#include "goods/TruckBox.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Node.h"
#include "progression/LevelDesigner.h"
#include "progression/LevelValue.h"

namespace cs {

namespace {
constexpr float kTimerEpsilon = 1e-5f;

// The design's per-kind fields, one row per goods kind.
struct KindFields {
  // Pointers to members let the code loop over kinds while the scene data stays in separate named
  // fields; row 1, for example, selects the three B fields.
  Item* Truck::*itemPrefab;
  TruckBox* Truck::*truckBoxPrefab;
  StockBox* Truck::*stock;
};
constexpr KindFields kKindFields[] = {
    {&Truck::itemPrefabA, &Truck::truckBoxPrefabA, &Truck::stockA},
    {&Truck::itemPrefabB, &Truck::truckBoxPrefabB, &Truck::stockB},
    {&Truck::itemPrefabC, &Truck::truckBoxPrefabC, &Truck::stockC},
};
static_assert(std::size(kKindFields) == kGoodsKinds, "one row of truck fields per goods kind");
static_assert(std::size(kBoxInItemCountFields) == kGoodsKinds, "one box piece count per goods kind");

const KindFields& FieldsOf(int kind) {
  // Guards the table access for all six accessors, which index it with the caller's number.
  if (kind < 0 || kind >= kGoodsKinds) throw std::out_of_range("Truck: no goods kind " + std::to_string(kind));
  return kKindFields[kind];
}
}  // namespace

Item*& Truck::ItemPrefab(int kind) { return this->*FieldsOf(kind).itemPrefab; }
Item* Truck::ItemPrefab(int kind) const { return this->*FieldsOf(kind).itemPrefab; }
TruckBox*& Truck::TruckBoxPrefab(int kind) { return this->*FieldsOf(kind).truckBoxPrefab; }
TruckBox* Truck::TruckBoxPrefab(int kind) const { return this->*FieldsOf(kind).truckBoxPrefab; }
StockBox*& Truck::Stock(int kind) { return this->*FieldsOf(kind).stock; }
StockBox* Truck::Stock(int kind) const { return this->*FieldsOf(kind).stock; }

void Truck::OnAwakeItem() {
  // Fills the pools up front, so that loading can draw on existing objects.
  for (int kind = 0; kind < kGoodsKinds; ++kind) {
    if (const Item* prefab = ItemPrefab(kind)) PoolManager::InitQueueArray(*prefab, instantiateItemCount);
  }
  for (int kind = 0; kind < kGoodsKinds; ++kind) {
    if (const TruckBox* prefab = TruckBoxPrefab(kind)) PoolManager::InitQueueArray(*prefab, instantiateItemCount);
  }

  _stateMachineTruck = &GetNode().AddComponent<StateMachineMove>();
  _stateMachineTruck->AddEvents(TruckMode::In, [this] { LoadCargo(); }, {}, {});
  _stateMachineTruck->AddEvents(
      TruckMode::Stay,
      [this] {
        // Cargo loaded on In is kept. Only a truck that found no room then, and was set moving
        // again later, gets a second try here.
        if (MyItemCount() == 0) LoadCargo();
      },
      [this] { DropStep(); }, {});
  _stateMachineTruck->AddEvents(TruckMode::Out, {}, {}, {});

  if (Level != nullptr) {
    Level->Subscribe([this](int level) { SetSpeed(level); }).AddTo(GetNode());
    // Sets the speed from the present level, without waiting for a change of level.
    SetSpeed(Level->Value());
  } else {
    SetSpeed(0);
  }

  if (Animator* a = animator.Get()) {
    // The handler holds a weak reference, so an event that fires after the truck is destroyed does
    // nothing.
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
  // A larger table value means a slower truck: 5 gives 2, 20 gives 0.5. A value of zero or less
  // keeps the previous speed, because LoadCargo divides by `_speed`.
  if (value > 0.0f) _speed = 10.0f / value;
}

bool Truck::CanDeliver(int kind) const {
  const StockBox* stock = Stock(kind);
  if (stock == nullptr || !stock->GetNode().ActiveInHierarchy() || unpackTarget == nullptr) return false;
  return !unpackTarget->IsQueueFull(kind);
}

void Truck::Update() {
  for (int kind = 0; kind < kGoodsKinds; ++kind) {
    // One deliverable kind is enough to run. When there is none the speed is left as it is, so a
    // truck already carrying boxes is not halted here; only LoadCargo stops it.
    if (CanDeliver(kind)) {
      animator.SetSpeed(_speed);
      return;
    }
  }
}

void Truck::LoadCargo() {
  // The first wait scales with the truck's speed: a duration of 1 s at speed 2 gives 0.5 s.
  // DropStep uses the unscaled duration for the waits that follow.
  _itemDropTimer = itemDropDuration / _speed;
  const LevelDesigner& table = LevelDesigner::Instance();
  bool loaded = false;
  for (int kind = 0; kind < kGoodsKinds; ++kind) {
    // Each kind is judged on its own, so a full queue for one does not hold back the others.
    if (!CanDeliver(kind)) continue;
    TruckBox* box = ReloadTruckBox(ItemPrefab(kind), TruckBoxPrefab(kind), table.BoxInItemCount(kind));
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
  // The clamp matters because a negative count converted to size_t would become a huge reservation
  // and throw; the loop below simply does not run for it.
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
  // The timer stays positive between drops, so zero or less means no load has armed it yet.
  if (_itemDropTimer <= 0.0f) return;
  _itemDropTimer -= DeltaTime();
  // Float sums of frame times land a hair above zero; what is left below this is rounding.
  if (_itemDropTimer > kTimerEpsilon) return;
  _itemDropTimer = itemDropDuration;
  if (MyItemCount() > 0) {
    Item* box = ItemPop();
    // Undoes the reduced scale set in LoadCargo, over the same time as the move to the unpacking
    // target.
    box->LocalScaleMove(box->DefaultLocalScale(), DropMoveTime, nullptr);
    if (unpackTarget != nullptr) {
      unpackTarget->AddBox(box, DropMoveTime);
    } else {
      PoolManager::RePool(*box);
    }
  }
  // Tested in the same call as the drop, so the truck leaves with its last box gone and does not
  // wait another interval.
  if (MyItemCount() == 0) ChangeModeTruck(TruckMode::Out);
}

}  // namespace cs
