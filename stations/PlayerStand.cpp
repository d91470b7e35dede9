#include "stations/PlayerStand.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"

namespace cs {

bool PlayerStand::IsPlayerWorker(const Worker& worker) { return worker.GetNode().CompareTag(PlayerTag); }

bool PlayerStand::IsActive() const {
  const Worker* worker = CurrentWorker();
  return worker != nullptr && worker->GetNode().ActiveInHierarchy();
}

bool PlayerStand::IsPlayer() const {
  const Worker* worker = CurrentWorker();
  return worker != nullptr && IsPlayerWorker(*worker);
}

void PlayerStand::SetNodeActive(Node* node, bool active) {
  if (node != nullptr) node->SetActive(active);
}

void PlayerStand::Awake() {
  SetNodeActive(vCam, false);
  OnAwakeStand();
}

void PlayerStand::OnDestroy() {
  // The timer's completion would take the player into a station that is gone.
  KillInviteTimer();
  OnDestroyStand();
}

void PlayerStand::OnTriggerEnter(Collider& other) {
  Worker* worker = Worker::FromCollider(other);
  if (worker == nullptr) return;
  if (isAdditiveObject && !IsPlayerWorker(*worker)) return;
  SetWorker(*worker);
}

void PlayerStand::OnTriggerExit(Collider& other) {
  Worker* worker = Worker::FromCollider(other);
  if (worker == nullptr) return;
  if (isAdditiveObject && !IsPlayerWorker(*worker)) return;
  GameEnd(worker);
}

void PlayerStand::SetWorker(Worker& worker) {
  const bool isPlayer = IsPlayerWorker(worker);
  Worker* current = CurrentWorker();
  // Staff passing through never take the station from whoever stands here: sent Idle, the player
  // could not walk again until the next station game, and two staff would take it from each other
  // in turn (a front staff member on its way to its register brushing past another's).
  if (!isPlayer && current != nullptr && current != &worker) return;

  if (current != nullptr && current != &worker) {
    OnCancel.Invoke();
    // OnCancel may have released it already; only the worker that was displaced goes Idle.
    if (Worker* displaced = _currentWorker.Get(); displaced == current) displaced->ChangeMode(Worker::Mode::Idle);
  }
  if (Worker* reserved = ReserveWorker()) {
    _reserveWorker.Reset();
    if (reserved != &worker) reserved->ChangeMode(Worker::Mode::Idle);
  }
  if (isPlayer) {
    StartInviteTimer(worker);
    return;
  }
  InteractiveWorker(worker);
  if (hideStandPoint) SetNodeActive(standPoint, false);
}

void PlayerStand::StartInviteTimer(Worker& worker) {
  worker.SetGaugeActive(true, -1);
  _currentWorker = Weak<Worker>(&worker);
  KillInviteTimer();
  Worker* w = &worker;
  // Bound to the worker's node, so neither callback outlives the worker; OnDestroy kills it with
  // the station.
  _currentInviteTimer = GetWorld()
                            .Tweens()
                            .Float(worker.EventTimer(), 1.0f, InviteTime, [w](float value) { w->SetEventTimer(value); })
                            .SetEase(Ease::Linear)
                            .SetLink(worker.GetNode())
                            .OnComplete([this, w] {
                              _currentInviteTimer = Tween();
                              InteractiveWorker(*w);
                              SetNodeActive(vCam, true);
                              if (!isAdditiveObject) {
                                w->SetCurrentGame(this);
                                w->GameStart();
                              }
                            });
}

void PlayerStand::KillInviteTimer() {
  _currentInviteTimer.Kill();
  _currentInviteTimer = Tween();
}

void PlayerStand::InteractiveWorker(Worker& worker) {
  // The mode first: a front staff member waits for a register with its agent off and switches it
  // on when it leaves that mode, so only then can it be sent to the stand point.
  if (!isAdditiveObject) worker.ChangeMode(eventMode);
  if (standPoint != nullptr) worker.AbsoluteSet(*standPoint);
  _currentWorker = Weak<Worker>(&worker);
  worker.ResetEventTimer();
  worker.SetGaugeActive(false, -1);
  OnInviteWorker.Invoke();
}

void PlayerStand::GameEnd(Worker* worker) {
  if (worker == nullptr) return;
  if (IsPlayerWorker(*worker)) {
    SetNodeActive(vCam, false);
    worker->SetGaugeActive(false, -1);
    KillInviteTimer();
  }
  worker->ResetEventTimer();
  if (worker == CurrentWorker()) {
    OnCancel.Invoke();
    _currentWorker.Reset();
  }
}

}  // namespace cs
