#include "characters/Human.h"

#include <algorithm>
#include <stdexcept>

#include "characters/AnimationProperty.h"
#include "characters/RegisterService.h"
#include "core/RegisterManagerSetup.h"
#include "core/StateMachineMove.h"
#include "goods/ItemBox.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"

namespace cs {

namespace {
// Float sums of frame times land a hair above or below the settle time; what is left below this
// is rounding, not time still to wait.
constexpr float kTimerEpsilon = 1e-5f;
}  // namespace

bool Human::IsBoxMax() const { return myBox != nullptr && myBox->IsMax(); }

int Human::MyItemCount() const { return myBox != nullptr ? myBox->MyItemCount() : 0; }

int Human::CurrentModeId() const {
  return stateMachine != nullptr ? stateMachine->currentID() : StateMachine::DummyID;
}

void Human::Awake() {
  Init();
  OnAwakeHuman();
}

void Human::Init() {
  if (nav == nullptr) {
    nav = GetNode().GetComponent<NavMeshAgent>();
    if (nav == nullptr) nav = &GetNode().AddComponent<NavMeshAgent>();
  }
  if (stateMachine == nullptr) {
    stateMachine = GetNode().GetComponent<StateMachineMove>();
    if (stateMachine == nullptr) stateMachine = &GetNode().AddComponent<StateMachineMove>();
  }
  if (myBox != nullptr) {
    myBox->AddOnChangeItemCount([this] { RefreshCarryFlag(); });
  }
  stateMachine->AddConstantEvents({}, [this] {
    StepDurationTimer();
    NoteMove();
  }, {});
  NoteActivity();
}

void Human::NoteActivity() {
  _lastActiveTime = GetWorld().Time();
  _lastMovePosition = GetNode().Position();
}

void Human::NoteMove() {
  const glm::vec3 p = GetNode().Position();
  const glm::vec3 d = p - _lastMovePosition;
  if (glm::dot(d, d) >= MoveDistance * MoveDistance) NoteActivity();
}

float Human::SecondsSinceActive() const { return static_cast<float>(GetWorld().Time() - _lastActiveTime); }

bool Human::HasUnreachedDestination() const {
  if (nav == nullptr || !nav->IsOnNavMesh() || !nav->HasPath()) return false;
  return nav->RemainingDistance() >= ArrivalDistance;
}

void Human::StepDurationTimer() {
  _durationTimer = std::max(0.0f, _durationTimer - DeltaTime());
  if (_durationTimer < kTimerEpsilon) _durationTimer = 0.0f;
}

void Human::RefreshCarryFlag() {
  if (carryProperty != nullptr) carryProperty->SetProperty(MyItemCount() > 0);
}

void Human::ChangeMode(int mode) {
  _durationTimer = SettleTime;
  NoteActivity();
  if (modeNumber != nullptr) modeNumber->SetProperty(mode);
  if (stateMachine != nullptr) stateMachine->ChangeMode(mode);
}

bool Human::IsNavGoal() const {
  if (_durationTimer > 0.0f) return false;
  if (nav == nullptr || !nav->IsOnNavMesh()) return true;
  return nav->RemainingDistance() < ArrivalDistance;
}

void Human::SetNav(const glm::vec3& pos) {
  if (nav == nullptr || !nav->IsOnNavMesh()) return;
  // Setting out starts the stuck clock: the time spent standing with nothing left to reach (a
  // shopper waiting in line, a worker at its standby spot) is not time held up on the way.
  const bool settingOut = !HasUnreachedDestination();
  nav->SetDestination(pos);
  if (settingOut && HasUnreachedDestination()) NoteActivity();
}

void Human::WarpNav(const glm::vec3& pos) {
  // An agent that cannot be placed (disabled, or no mesh near) still moves the character, so
  // a warp never leaves it standing where it was; the agent picks the node up when it is back.
  if (nav == nullptr || !nav->Warp(pos)) GetNode().SetPosition(pos);
}

void Human::AbsoluteSet(const Node& target) {
  SetNav(target.Position());
  // A second call while the first turn still runs replaces it: two turns would fight over the node.
  _absoluteRotate.Kill();
  _absoluteRotate = GetWorld().Tweens().Rotate(GetNode(), target.EulerAngles(), 1.0f).SetLink(GetNode());
}

void Human::SetMyRegisterManager(RegisterManagerSetup* manager) {
  _myRegisterManager = manager;
  _myRegisterService = dynamic_cast<RegisterService*>(manager);
}

void Human::SetManagers(RegisterManagerSetup* registerManager, StockBoxManager* stockBoxManager,
                        ShelvesManager* shelvesManager, WorkerManager* workerManager,
                        CustomerManager* customerManager) {
  SetMyRegisterManager(registerManager);
  _myStockBoxManager = stockBoxManager;
  _myShelvesManager = shelvesManager;
  _myWorkerManager = workerManager;
  _myCustomerManager = customerManager;
}

Item* Human::ItemPop(int id) { return myBox != nullptr ? myBox->ItemPop(id) : nullptr; }

void Human::StackItem(Item* itemPop, Action action, float f) {
  if (itemPop == nullptr) return;
  if (myBox == nullptr) {
    throw std::logic_error("Human '" + GetNode().Name() + "': no carried box (myBox) to stack an item into");
  }
  myBox->StackItem(itemPop, std::move(action), f, 3.0f);
}

float Human::ApplyWalkAnimation(float motionLength) {
  const float maxSpeed = nav != nullptr ? std::max(0.0f, nav->speed) : 0.0f;
  const float c = std::clamp(15.0f * motionLength, 0.0f, maxSpeed);
  if (walkProperty != nullptr) walkProperty->SetProperty(1.0f + WalkAnimationSpeed * c);
  return c;
}

}  // namespace cs
