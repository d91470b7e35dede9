/*
 * Drives a hired worker as a mode machine. Waking binds callbacks to the modes and to the carried
 * box; from then on a mode's per-frame callback, a change in the box or an expired timer picks the
 * next mode through ChangeMode. Decide weighs carried goods against shelf room and back-yard
 * stock, while the HeadFor methods turn a chosen mode into a walk, or into another mode when there
 * is no target. The unpacking station is shared through one reservation, which has to be released
 * when the worker leaves or is hidden.
 */
#include "characters/AIWorker.h"

#include <algorithm>

#include "characters/RegisterService.h"
#include "characters/UnpackingService.h"
#include "core/PoolManager.h"
#include "goods/ItemBox.h"
#include "goods/ItemShelves.h"
#include "goods/ShelvesManager.h"
#include "goods/StockBoxManager.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "progression/LevelValue.h"

namespace cs {

// ---- set-up ----------------------------------------------------------------------------------

void AIWorker::OnAwakeWorker() {
  RegisterModes();
  // Taken from the node before subscribing, so the immediate call with an unchanged hire state
  // returns early in OnHireLevel and does not enter the first mode twice.
  _isHired = GetNode().ActiveSelf();
  EnterFirstMode();
  if (myBox != nullptr) {
    myBox->AddOnAddItem([this] {
      if (!_isDiscarding) Decide();
    });
    myBox->AddOnSubtractItem([this] {
      if (!_isDiscarding) HeadForShelf();
    });
  }
  // Called at once with the current level (the hire state is already applied by then).
  if (LevelWork != nullptr) LevelWork->Subscribe([this](int level) { OnHireLevel(level); }).AddTo(GetNode());
}

// Callbacks are given in the order enter, stay, leave. UnpackingDurationEnd needs no stay callback
// because the timers stepped in Update lead out of it.
void AIWorker::RegisterModes() {
  AddEvent(Mode::Search, [this] { Decide(); }, [this] { WaitAndDecide(); }, {});
  AddEvent(Mode::Shelves, [this] { HeadForShelf(); }, [this] { WaitAndDecide(); }, {});
  AddEvent(Mode::Idle, [this] { SetNav(StandbyPosition()); }, [this] { WaitAndDecide(); }, {});
  AddEvent(Mode::Unpacking, [this] { HeadForUnpacking(); }, [this] { CheckUnpacking(); },
           [this] { DropReservation(); });
  AddEvent(Mode::PlayUnpacking, {}, [this] { CheckUnpacking(); }, {});
  AddEvent(Mode::UnpackingDurationEnd, [this] { StartUnpackingEndTimer(); }, {}, {});
  AddEvent(Mode::Register, [this] { SetAgentEnabled(false); }, [this] { AskForRegister(); },
           [this] { SetAgentEnabled(true); });
}

void AIWorker::EnterFirstMode() {
  switch (myType) {
    case Type::Back: ChangeMode(Mode::Idle); break;
    case Type::Front: ChangeMode(Mode::Register); break;
    default: break;
  }
}

void AIWorker::OnHireLevel(int level) {
  // Level 0 already counts as hired: going from 0 to 3 changes nothing here, while -1 to 0 brings
  // the worker in.
  const bool hired = level >= 0;
  if (hired == _isHired) return;
  _isHired = hired;
  if (!hired) return;  // hidden by Worker; OnDisable has dropped the claim on the station
  WarpNav(StandbyPosition());
  idleTimer = 0.0f;
  // A search left over from before hiding would pull the worker out of the first mode it is about
  // to enter.
  _pendingSearches = 0;
  EnterFirstMode();
}

void AIWorker::OnDisable() { DropReservation(); }

// ---- every frame -----------------------------------------------------------------------------

void AIWorker::Update() {
  StepUnpackingEndTimers();
  const NavMeshAgent* agent = Nav();
  ApplyWalkAnimation(agent != nullptr ? glm::length(agent->Velocity()) : 0.0f);
}

void AIWorker::WaitAndDecide() {
  if (!IsNavGoal()) {
    // Re-armed on every frame of walking, so the full interval is counted from arrival.
    idleTimer = DecideInterval;
    return;
  }
  idleTimer -= DeltaTime();
  if (idleTimer <= 0.0f) {
    idleTimer = DecideInterval;
    Decide();
  }
}

// ---- decisions -------------------------------------------------------------------------------

void AIWorker::Decide() {
  if (myType == Type::Front) {
    ChangeMode(Mode::Register);
    return;
  }
  if (MyItemCount() > 0) {
    const ItemShelves* shelf = TargetShelf();
    if (shelf != nullptr && !shelf->IsMax()) {
      ChangeMode(Mode::Shelves);
      return;
    }
  }
  StockBoxManager* stock = MyStockBoxManager();
  if (stock != nullptr) {
    stock->BackYardItems(_backYardItems);
  } else {
    _backYardItems.clear();
  }
  // Nothing in the back yard, or nothing an open shelf takes: there is nothing to fetch.
  const int kind = _backYardItems.empty() ? -1 : FindMaxNeedItemID(_backYardItems);
  if (kind < 0) {
    ChangeMode(Mode::Unpacking);
    return;
  }
  if (IsBoxMax()) {
    ChangeMode(Mode::Idle);
    return;
  }
  // stock cannot be null here: without a manager the list was cleared, kind became -1 and the
  // method has already returned.
  if (const Node* point = stock->GetAnyBoxPoint(kind)) SetNav(point->Position());
}

ItemShelves* AIWorker::TargetShelf() {
  const ShelvesManager* shelves = MyShelvesManager();
  if (shelves == nullptr || myBox == nullptr) return nullptr;
  shelves->ActiveShelves(_activeShelves);
  const std::vector<Item*>& carried = myBox->MyItems();
  ItemShelves* best = nullptr;
  for (ItemShelves* shelf : _activeShelves) {
    if (shelf == nullptr) continue;
    const bool takes = std::any_of(carried.begin(), carried.end(),
                                   [shelf](const Item* item) { return item != nullptr && item->myID == shelf->myID; });
    // The strict comparison keeps the earlier shelf on a tie: with matching shelves holding 4, 2
    // and 2 items, the second wins. The result may be full, so callers check IsMax.
    if (takes && (best == nullptr || shelf->MyItemCount() < best->MyItemCount())) best = shelf;
  }
  return best;
}

void AIWorker::HeadForShelf() {
  if (MyItemCount() == 0) {
    ChangeMode(Mode::Search);
    return;
  }
  ItemShelves* shelf = TargetShelf();
  if (shelf == nullptr || shelf->IsMax()) {
    ChangeMode(Mode::Unpacking);
    return;
  }
  if (const Node* point = shelf->GetAnyPoint()) SetNav(point->Position());
}

// ---- unpacking -------------------------------------------------------------------------------

void AIWorker::HeadForUnpacking() {
  UnpackingService* station = UnpackingService::Main();
  if (station == nullptr || station->CurrentWorker() != nullptr || station->ReserveWorker() != nullptr ||
      station->MyItemCount() == 0) {
    ChangeMode(Mode::Idle);
    return;
  }
  // Goods are given up only after the checks above pass; when the station is refused, the worker
  // keeps what it carries.
  DiscardCarried();
  station->SetReserveWorker(this);
  if (const Node* entry = station->EntryPoint()) SetNav(entry->Position());
}

void AIWorker::DiscardCarried() {
  if (myBox == nullptr) return;
  // Silences both box callbacks. Otherwise each pop could run HeadForShelf and change the mode
  // while Unpacking is still being entered.
  _isDiscarding = true;
  while (myBox->MyItemCount() > 0) {
    Item* item = myBox->ItemPop();
    if (item != nullptr) PoolManager::RePool(*item);
  }
  _isDiscarding = false;
}

void AIWorker::CheckUnpacking() {
  const UnpackingService* station = UnpackingService::Main();
  if (station != nullptr && station->IsSelectItemFull()) ChangeMode(Mode::UnpackingDurationEnd);
  const StockBoxManager* stock = MyStockBoxManager();
  const bool allFull = stock != nullptr && stock->IsAllMax();
  // An empty queue alone does not end the work: a box already selected at the station still has to
  // be finished.
  const bool nothingToDo = station == nullptr || (station->MyItemCount() == 0 && !station->IsSelectItem());
  if (allFull || nothingToDo) ChangeMode(Mode::UnpackingDurationEnd);
}

void AIWorker::StartUnpackingEndTimer() {
  // Counted down in Update, which a hidden worker does not run: a hidden worker does nothing, and
  // hiring it again clears what was pending.
  const double due = GetWorld().Time() + UnpackingEndDelay;
  // When the array is full the oldest time is shifted out: 1, 2, 3, 4 with 5 arriving becomes 2,
  // 3, 4, 5.
  if (_pendingSearches == static_cast<int>(_searchAt.size())) {
    std::copy(_searchAt.begin() + 1, _searchAt.end(), _searchAt.begin());
    --_pendingSearches;
  }
  _searchAt[static_cast<std::size_t>(_pendingSearches++)] = due;
}

void AIWorker::StepUnpackingEndTimers() {
  // Each timer fires once, in the order they were started, whatever the mode is by then.
  while (_pendingSearches > 0 && _searchAt[0] <= GetWorld().Time() + 1e-9) {
    // The entry is removed before the mode changes, so a timer started during that change is
    // appended to a consistent list. With 10.0 and 10.5 pending at time 10.2, only 10.5 remains
    // and the loop stops.
    std::copy(_searchAt.begin() + 1, _searchAt.begin() + _pendingSearches, _searchAt.begin());
    --_pendingSearches;
    ChangeMode(Mode::Search);
  }
}

void AIWorker::DropReservation() {
  UnpackingService* station = UnpackingService::Main();
  // The owner check keeps one worker from clearing a claim held by another, so calling this
  // without a claim is harmless.
  if (station != nullptr && station->ReserveWorker() == this) station->SetReserveWorker(nullptr);
}

// ---- registers -------------------------------------------------------------------------------

void AIWorker::AskForRegister() {
  if (RegisterService* registers = MyRegisterService()) registers->SetAutoWorker(this);
}

void AIWorker::SetAgentEnabled(bool enabled) {
  if (NavMeshAgent* agent = Nav()) agent->SetEnabled(enabled);
}

}  // namespace cs
