// PlayerStand: the base of every work station that one worker occupies at a time — the unpacking
// station, each register, the staff job board. It owns the occupancy rules; the subclasses add the
// station's own work and listen to OnInviteWorker (a worker has been taken in) and OnCancel (the
// worker at the station has been released or displaced).
//
// Who stands here. The station's node carries a trigger collider. A worker whose collider enters
// it (the worker's `col` when the worker names one, else any collider on or below the worker) is
// taken in:
//   - a staff member at once: it is put into `eventMode`, walks to `standPoint`, its event timer is
//     reset and OnInviteWorker runs;
//   - the player (node tagged "Player") only after the invite timer: the player is the current
//     worker from the first frame, its gauge shows the event timer filling linearly from where it
//     stands to 1 over one second of game time (a tween bound to the player's node), and when it
//     is full the player is taken in as above, the stand's camera `vCam` goes live and — unless the
//     stand is an additive object — the station becomes the player's CurrentGame and the station
//     game starts (Worker::GameStart).
// Stepping off during the invite second cancels it (timer killed, event timer reset, OnCancel,
// station free; the player keeps walking). Leaving the area, or Worker::GameEnd (the in-game back
// button), releases the worker through GameEnd. A worker entering while another one stands here
// displaces it (OnCancel, the old one goes Idle) — except that staff never take a station from
// anyone: a staff member brushing through the area while another worker stands here is ignored,
// since the player in Idle would be left unable to walk, and staff would take it from each other. Any entering worker drops the reservation
// (`ReserveWorker`, a staff member on its way here), sending the reserved one Idle unless it is
// the one arriving.
//
// With `isAdditiveObject` only the player counts and no station game starts: after the invite
// second OnInviteWorker runs and the camera switches, the player keeps its mode.
//
// Lifetimes: workers are held weakly (a destroyed worker reads as none). The invite timer dies
// with the player's node and with the station. Units: seconds of scaled game time.
//
// Lifecycle: Awake and OnDestroy are the stand's own (final): Awake hides `vCam` and then runs the
// subclass's OnAwakeStand; OnDestroy kills the invite timer and then runs OnDestroyStand.
#pragma once
#include <string_view>

#include "characters/Worker.h"
#include "platform/reactive/CallbackList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"

namespace cs {

class Collider;
class Node;

class PlayerStand : public Component {
 public:
  /// The tag of the player's node.
  static constexpr std::string_view PlayerTag = "Player";
  /// Seconds the player must stand on the station before it takes the player.
  static constexpr float InviteTime = 1.0f;

  // ---- editor-set ----
  /// The station's camera view (a VirtualCamera node), live while the station holds the player
  /// after the invite; may be absent.
  Node* vCam = nullptr;
  /// The mode a worker is put into when the station takes it.
  Worker::Mode eventMode = Worker::Mode::Idle;
  /// Where the worker stands while working, and the facing it takes; may be absent.
  Node* standPoint = nullptr;
  /// Reacts to the player only and never starts a station game.
  bool isAdditiveObject = false;
  /// Hides `standPoint`'s node once a staff member has been taken in.
  bool hideStandPoint = true;

  /// Raised when the station's worker is released or displaced.
  CallbackList OnCancel;
  /// Raised when a worker has been taken in.
  CallbackList OnInviteWorker;

  // ---- properties ----
  /// The worker at the station (the player already during its invite second), or nullptr.
  Worker* CurrentWorker() const { return _currentWorker.Get(); }
  void SetCurrentWorker(Worker* worker) { _currentWorker = Weak<Worker>(worker); }
  /// A staff member that has claimed the station and is walking to it, or nullptr.
  Worker* ReserveWorker() const { return _reserveWorker.Get(); }
  void SetReserveWorker(Worker* worker) { _reserveWorker = Weak<Worker>(worker); }
  /// A current worker is set and its node is active.
  bool IsActive() const;
  /// The player's invite timer is running.
  bool IsInviting() const { return _currentInviteTimer.IsActive(); }

  /// Releases `worker` from the station (nullptr is ignored). Called by Worker::GameEnd and when a
  /// worker leaves the area.
  void GameEnd(Worker* worker);

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Awake() final;
  void OnDestroy() final;

  /// Whether the worker's node carries the player's tag.
  static bool IsPlayerWorker(const Worker& worker);

 protected:
  /// The subclass's set-up, run by Awake after `vCam` is hidden.
  virtual void OnAwakeStand() {}
  /// The subclass's clean-up, run by OnDestroy after the invite timer is killed.
  virtual void OnDestroyStand() {}
  /// Takes `worker` in at once (no invite timer).
  void InteractiveWorker(Worker& worker);
  /// The current worker is the player (false without one).
  bool IsPlayer() const;

 private:
  void SetWorker(Worker& worker);
  void StartInviteTimer(Worker& worker);
  void KillInviteTimer();
  static void SetNodeActive(Node* node, bool active);

  Tween _currentInviteTimer;
  Weak<Worker> _currentWorker;
  Weak<Worker> _reserveWorker;
};

}  // namespace cs
