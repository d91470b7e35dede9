/*
 * Joins a worker's saved levels, event timer, gauge and station games to the Human underneath.
 * Set-up subscribes to the levels and the timer, so later changes reach the node, the agent and
 * the gauge without polling. Timer writes all pass through SetEventTimer, and a station game is
 * closed by GameEnd, which calls the station back through the function stored with it.
 */
#include "characters/Worker.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "characters/PlayerUIManager.h"
#include "core/StateMachineMove.h"
#include "goods/ItemBox.h"
#include "goods/ItemShelves.h"
#include "goods/ShelvesManager.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Node.h"
#include "progression/LevelValue.h"

namespace cs {

Worker* Worker::FromCollider(const Collider& other) {
  // The cast gives nullptr when the collider belongs to a carrier that is not a Worker, so callers
  // must check.
  return dynamic_cast<Worker*>(ContainerWorker::FromCollider(other));
}

const char* Worker::ModeName(Mode mode) {
  switch (mode) {
    case Mode::Idle: return "Idle";
    case Mode::Search: return "Search";
    case Mode::Shelves: return "Shelves";
    case Mode::Move: return "Move";
    case Mode::Unpacking: return "Unpacking";
    case Mode::UnpackingDurationEnd: return "UnpackingDurationEnd";
    case Mode::Register: return "Register";
    case Mode::PlayUnpacking: return "PlayUnpacking";
    case Mode::PlayRegister: return "PlayRegister";
  }
  // Reached for a number that matches no enumerator, which CurrentMode can produce since it casts
  // whatever id the machine holds.
  return "None";
}

const char* Worker::TypeName(Type type) {
  switch (type) {
    case Type::Front: return "Front";
    case Type::Back: return "Back";
    case Type::Player: return "Player";
    case Type::Null: return "Null";
  }
  return "Null";
}

float Worker::RegisterSpeed() const {
  return LevelDesigner::Instance().GetStates(LevelDesigner::ObjectType::FrontWork1, WorkLevel());
}

float Worker::UnpackSpeed() const {
  return LevelDesigner::Instance().GetStates(LevelDesigner::ObjectType::BackWork1, WorkLevel());
}

float Worker::WalkSpeed() const {
  return LevelDesigner::Instance().GetStates(LevelDesigner::ObjectType::BackSpeed1, SpeedLevel());
}

int Worker::MaxStackCount() const { return LevelDesigner::Instance().maxStackCount; }

float Worker::GETItemSpeed() const { return LevelDesigner::Instance().getItemSpeed; }

int Worker::WorkLevel() const { return LevelWork != nullptr ? LevelWork->Value() : 0; }

int Worker::SpeedLevel() const { return LevelSpeed != nullptr ? LevelSpeed->Value() : 0; }

void Worker::SetEventTimer(float value) {
  if (std::isnan(value)) return;
  _reactiveEventTimer.SetValue(std::clamp(value, 0.0f, CompleteTimer));
}

// The sum is clamped as well: 0.95 plus 0.1 ends at 1.0, and a negative value cannot take the
// timer below 0.
void Worker::SumEventTimer(float value) { SetEventTimer(EventTimer() + value); }

void Worker::AddEvent(Mode mode, Callback enter, Callback stay, Callback exit) {
  if (stateMachine == nullptr) {
    throw std::logic_error("Worker '" + GetNode().Name() + "': AddEvent before Init (no state machine)");
  }
  stateMachine->AddEvents(mode, std::move(enter), std::move(stay), std::move(exit));
}

void Worker::SetGaugeActive(bool flag, int iconNumber) {
  if (PlayerUIManager* gauge = _gauge.Get()) gauge->SetGaugeActive(flag, iconNumber);
}

void Worker::OnAwakeHuman() {
  _standbyPosition = GetNode().Position();
  // Both subscriptions run their handler at once with the current level.
  if (LevelWork != nullptr) {
    // The handler captures this, so the subscription is tied to the worker's own node and ends
    // with it.
    LevelWork->Subscribe([this](int level) { ApplyHireState(level); }).AddTo(GetNode());
  }
  if (LevelSpeed != nullptr) {
    LevelSpeed->Subscribe([this](int) { ApplyWalkSpeed(); }).AddTo(GetNode());
  } else {
    // Without a level value there is no subscription to set the first speed, so it is set here
    // once.
    ApplyWalkSpeed();
  }
  _gauge = Weak<PlayerUIManager>(gaugeUIManager);
  if (gaugeUIManager != nullptr) {
    PlayerUIManager* gauge = gaugeUIManager;
    // This one is tied to the gauge's node instead, because the handler holds a plain pointer to
    // the gauge.
    _reactiveEventTimer.Subscribe([gauge](const float& value) { gauge->UpdateGauge(value); })
        .AddTo(gauge->GetNode());
  }
  OnAwakeWorker();
}

void Worker::SetLevels(int work, int speed) {
  if (LevelWork != nullptr) LevelWork->SetValue(work);
  if (LevelSpeed != nullptr) LevelSpeed->SetValue(speed);
}

void Worker::ApplyHireState(int levelWork) { GetNode().SetActive(levelWork >= 0); }

void Worker::ApplyWalkSpeed() {
  if (nav != nullptr) nav->speed = WalkSpeed();
}

void Worker::GameStart() {
  if (myBox != nullptr) myBox->GetNode().SetActive(false);
  OnGameStart.Invoke();
}

void Worker::GameEnd() {
  if (myBox != nullptr) myBox->GetNode().SetActive(true);
  OnGameEnd.Invoke();
  Human::ChangeMode(static_cast<int>(Mode::Move));
  // Read only after the listeners and the mode change have run; if the station is gone by then,
  // Get gives nullptr and the stored function is not called.
  PlayerStand* stand = _currentGame.Get();
  if (stand != nullptr && _currentGameEnd != nullptr) _currentGameEnd(*stand, *this);
}

int Worker::FindMaxNeedItemID(std::span<Item* const> backYardItems) const {
  const ShelvesManager* shelves = MyShelvesManager();
  if (shelves == nullptr) return -1;
  const ItemShelves* shelf = shelves->GetMinCountShelves(backYardItems);
  return shelf != nullptr ? shelf->myID : -1;
}

}  // namespace cs
