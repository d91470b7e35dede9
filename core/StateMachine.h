// StateMachine: the common base of the actors' state machines.
//
// A machine knows only integer state ids; the actors use their own enumerations (Worker::Mode,
// Customer::Mode, ...) as ids, and the enum overloads below spare them the casts. Every state
// has three callback slots (enter, stay, exit — TriggerType). The id −1 (DummyID) is the
// do-nothing state: a fresh machine is in it, and any id that was never registered falls back to
// it, so the current id always names a registered state.
//
// The machines set themselves up in their constructor (not in Awake), so an owner may register
// its states and enter its first one from its own Awake whatever order the components of one
// node wake up in.
//
// The base dispatches nothing; StateMachineMove runs states every frame, StateMachineTrigger and
// StateMachineCollision on physics contacts.
#pragma once
#include <type_traits>

#include "platform/scene/Component.h"

namespace cs {

class StateMachine : public Component {
 public:
  /// Id of the do-nothing state that unregistered ids fall back to.
  static constexpr int DummyID = -1;
  /// Number of slots per state (enter, stay, exit).
  static constexpr int EventTypeCount = 3;

  /// The id of the current state.
  int currentID() const { return _currentID; }
  /// Makes `id` current without running any callback; an unregistered id makes DummyID current.
  void SetCurrentID(int id);

  /// Switches to `nextID`; the base does nothing.
  virtual void ChangeMode(int nextID);

  template <class E>
    requires std::is_enum_v<E>
  void ChangeMode(E nextID) {
    ChangeMode(static_cast<int>(nextID));
  }

 protected:
  StateMachine() = default;
  /// Whether `id` has slots in this machine (always true for DummyID).
  virtual bool IsRegistered(int id) const;
  /// Called whenever the current id changed, so a machine can re-point its cached slots.
  virtual void OnCurrentChanged() {}
  void SetCurrentRaw(int id) {
    _currentID = id;
    OnCurrentChanged();
  }

 private:
  int _currentID = DummyID;
};

}  // namespace cs
