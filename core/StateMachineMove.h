// StateMachineMove: the per-frame state machine every actor with modes runs on.
//
// Each state id has an enter, a stay and an exit callback list. Every frame (Update) the current
// state's stay list runs, then ConstantActionStay. ChangeMode(next) sets the current id first —
// to DummyID when `next` was never registered — then runs the old state's exit and the new
// state's enter, so an exit callback already reads the new id. Changing to the current state
// runs its exit and then its enter again.
//
// Registration only ever adds: AddEvents on an id that has callbacks appends to them, and
// nothing is removed. ConstantActionEnter and ConstantActionExit are kept but never run; only the
// stay part of AddConstantEvents has a use (the settle timer of the walking characters).
//
// A callback that throws stops the rest of its list and reaches the caller (ChangeMode or the
// frame loop); the machine keeps the id it had switched to and stays usable.
// Per frame: no allocation (the current state's slots are cached).
#pragma once
#include <functional>
#include <type_traits>

#include "core/StateEventTable.h"
#include "core/StateMachine.h"
#include "platform/reactive/CallbackList.h"

namespace cs {

class StateMachineMove : public StateMachine {
 public:
  using Callback = std::function<void()>;

  StateMachineMove();

  /// Kept; no state change runs it.
  CallbackList ConstantActionEnter;
  /// Runs every frame after the current state's stay callbacks.
  CallbackList ConstantActionStay;
  /// Kept; no state change runs it.
  CallbackList ConstantActionExit;

  /// Adds callbacks to state `targetID` (registering it if new); empty functions are skipped.
  void AddEvents(int targetID, Callback enter, Callback stay, Callback exit);
  template <class E>
    requires std::is_enum_v<E>
  void AddEvents(E targetID, Callback enter, Callback stay, Callback exit) {
    AddEvents(static_cast<int>(targetID), std::move(enter), std::move(stay), std::move(exit));
  }
  /// Appends the non-empty callbacks to ConstantActionEnter / Stay / Exit.
  void AddConstantEvents(Callback enter, Callback stay, Callback exit);

  using StateMachine::ChangeMode;
  void ChangeMode(int nextID) override;

  void Update() override;

 protected:
  bool IsRegistered(int id) const override;
  void OnCurrentChanged() override;

 private:
  using Table = StateEventTable<CallbackList>;
  Table _onEvents;
  const Table::Slots* _current = nullptr;
};

}  // namespace cs
