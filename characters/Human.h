// Human: the common base of every walking character — the workers (the player and the staff) and
// the shoppers.
//
// A character is steered only by destinations: SetNav hands a point to its navigation agent, which
// finds the path and walks it. Its modes run on one StateMachineMove whose state ids are the
// subclass's mode enumeration; every ChangeMode also writes the mode number to the animator and
// starts the settle timer: for 0.3 s of game time after any mode change the character never counts
// as arrived (IsNavGoal is false), so a mode that waits for arrival cannot end in the frame it
// began, before its new destination has taken hold. The timer is counted down by the state
// machine every frame after the current mode's stay callback.
//
// Arrival (IsNavGoal), once the settle timer has run out: an agent that is not on the navigation
// mesh (or no agent) counts as arrived, so a mode waiting for it moves on at once; otherwise the
// agent's remaining path distance must be below 0.5 m (0.5 itself is not an arrival).
//
// The carried box `myBox` (an ItemBox below the character) is filled and emptied through
// StackItem / ItemPop; whenever its count changes the carrying flag of the animator follows
// (true while it holds anything), in the same step.
//
// Activity: the character notes the game time of its last mode change, of its last move (a move
// is getting 5 cm away from where it last counted as moving, so jostling on the spot does not
// count) and of its setting out (SetNav giving a character that had nothing left to reach a
// destination it has not reached: time spent waiting before is not time held up). A character
// that has a destination it has not reached (HasUnreachedDestination) and has not moved, set out
// or changed mode for StuckTime seconds IsStuck: the state dump and the soak test read this to
// find jams.
//
// Set-up: Awake is Human's own (final). It takes the agent and the state machine of the
// character's own node when the scene left them unset (adding them if the node has none), as the
// editor would, wires the carrying flag and the settle timer, and then runs the subclass's
// OnAwakeHuman, which registers its modes and enters its first one. The manager references are
// handed over by SetManagers (the staff manager, the customer manager) and are not owned. The
// register manager is a work station, above the characters: they see it as the game root's
// RegisterManagerSetup and reach its queue and registers through MyRegisterService().
// Units: metres, seconds, degrees.
#pragma once
#include <functional>
#include <type_traits>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace cs {

class AnimationProperty;
class CustomerManager;
class Item;
class ItemBox;
class NavMeshAgent;
class Node;
class RegisterManagerSetup;
class RegisterService;
class ShelvesManager;
class StateMachineMove;
class StockBoxManager;
class WorkerManager;

class Human : public Component {
 public:
  using Action = std::function<void()>;

  /// Factor of the walk-animation rule: walk parameter = 1 + WalkAnimationSpeed × speed.
  static constexpr float WalkAnimationSpeed = 0.2f;
  /// Seconds after a mode change during which the character never counts as arrived.
  static constexpr float SettleTime = 0.3f;
  /// Remaining path distance (m) below which the agent has arrived.
  static constexpr float ArrivalDistance = 0.5f;
  /// Distance (m) from the last counted position that counts as a move.
  static constexpr float MoveDistance = 0.05f;
  /// Seconds without a move or mode change after which a character on its way is stuck.
  static constexpr float StuckTime = 10.0f;

  // ---- editor-set (scene references; components of this character) ----
  NavMeshAgent* nav = nullptr;
  StateMachineMove* stateMachine = nullptr;
  /// Float parameter: walk animation speed.
  AnimationProperty* walkProperty = nullptr;
  /// Bool parameter: true while the carried box holds at least one item.
  AnimationProperty* carryProperty = nullptr;
  /// Int parameter: the number of the current mode.
  AnimationProperty* modeNumber = nullptr;
  /// The box the character carries (a node below the character).
  ItemBox* myBox = nullptr;

  // ---- properties ----
  NavMeshAgent* Nav() const { return nav; }
  /// The carried box is full (false without a box).
  bool IsBoxMax() const;
  /// Items in the carried box (0 without a box).
  int MyItemCount() const;
  /// The state machine's current mode id (the machine's dummy id without a machine).
  int CurrentModeId() const;

  /// Game seconds since the character last moved, set out or changed mode.
  float SecondsSinceActive() const;
  /// The agent walks a path whose end it has not reached (remaining distance 0.5 m or more).
  bool HasUnreachedDestination() const;
  /// On its way (HasUnreachedDestination) and neither moved nor changed mode for StuckTime.
  bool IsStuck() const { return HasUnreachedDestination() && SecondsSinceActive() >= StuckTime; }

  CustomerManager* MyCustomerManager() const { return _myCustomerManager; }
  void SetMyCustomerManager(CustomerManager* manager) { _myCustomerManager = manager; }

  // ---- operations ----
  /// Switches the character's mode: starts the settle timer, writes the mode number to the
  /// animator, then changes the state machine (old exit, then new enter). Re-entering the current
  /// mode runs its exit and enter again.
  void ChangeMode(int mode);
  template <class E>
    requires std::is_enum_v<E>
  void ChangeMode(E mode) {
    ChangeMode(static_cast<int>(mode));
  }

  /// Makes `pos` the agent's destination when the agent stands on the navigation mesh; otherwise
  /// does nothing. Counts as activity when the character sets out (see Activity above).
  void SetNav(const glm::vec3& pos);
  /// Places the agent (and the character) at the mesh point nearest `pos` at once. When the agent
  /// cannot be placed (disabled, no mesh near) the character's node is moved to `pos` instead and
  /// the agent takes up from there once it can.
  void WarpNav(const glm::vec3& pos);
  /// Walks to `target`'s position and turns the character to `target`'s world rotation over 1 s,
  /// the shortest way (the turn dies with the character's node).
  void AbsoluteSet(const Node& target);

  /// Stores the shop's managers (not owned; any may be null).
  void SetManagers(RegisterManagerSetup* registerManager, StockBoxManager* stockBoxManager,
                   ShelvesManager* shelvesManager, WorkerManager* workerManager,
                   CustomerManager* customerManager);

  /// Takes the most recently stacked item of goods kind `id` out of the carried box; nullptr when
  /// it holds none (or there is no box).
  Item* ItemPop(int id);
  /// Stacks `itemPop` into the carried box with a jump of `f` seconds (power 3); `action` runs
  /// when it has landed. nullptr is ignored. A character without a carried box throws
  /// std::logic_error naming it (the item would otherwise be lost between two holders).
  void StackItem(Item* itemPop, Action action, float f);

  void Awake() final;

 protected:
  /// The subclass's set-up, run by Awake once the character's own set-up is done.
  virtual void OnAwakeHuman() {}

  /// False during the settle time; then true off the mesh, else remaining distance < 0.5 m.
  bool IsNavGoal() const;

  /// Walk-animation rule: the walk parameter becomes 1 + 0.2 × clamp(15 × motionLength, 0, the
  /// agent's maximum speed). Returns the clamped speed term.
  float ApplyWalkAnimation(float motionLength);

  /// Seconds left on the settle timer.
  float DurationTimer() const { return _durationTimer; }

  WorkerManager* MyWorkerManager() const { return _myWorkerManager; }
  void SetMyWorkerManager(WorkerManager* manager) { _myWorkerManager = manager; }
  RegisterManagerSetup* MyRegisterManager() const { return _myRegisterManager; }
  void SetMyRegisterManager(RegisterManagerSetup* manager);
  /// The register manager's queue and registers (nullptr without a register manager).
  RegisterService* MyRegisterService() const { return _myRegisterService; }
  StockBoxManager* MyStockBoxManager() const { return _myStockBoxManager; }
  void SetMyStockBoxManager(StockBoxManager* manager) { _myStockBoxManager = manager; }
  ShelvesManager* MyShelvesManager() const { return _myShelvesManager; }
  void SetMyShelvesManager(ShelvesManager* manager) { _myShelvesManager = manager; }

 private:
  void Init();
  void StepDurationTimer();
  void NoteActivity();
  void NoteMove();
  void RefreshCarryFlag();

  CustomerManager* _myCustomerManager = nullptr;
  WorkerManager* _myWorkerManager = nullptr;
  RegisterManagerSetup* _myRegisterManager = nullptr;
  RegisterService* _myRegisterService = nullptr;
  StockBoxManager* _myStockBoxManager = nullptr;
  ShelvesManager* _myShelvesManager = nullptr;
  float _durationTimer = 0.0f;
  double _lastActiveTime = 0.0;
  glm::vec3 _lastMovePosition{0.0f};
  Tween _absoluteRotate;
};

}  // namespace cs
