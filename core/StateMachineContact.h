// StateMachineContact<Contact>: a state machine driven by the physics contacts of its node; the
// shared body of StateMachineTrigger (Contact = Collider&) and StateMachineCollision
// (Contact = const Collision&).
//
// Each state id has an enter, a stay and an exit slot of Method callbacks. A contact begin /
// continue / end runs slot 0 / 1 / 2 of the current state with the contact (Run). ChangeMode only
// sets the current id (DummyID for an id never registered); it runs no callback, so the next
// contact goes to the new state. Registration only ever adds.
#pragma once
#include <functional>
#include <type_traits>
#include <utility>

#include "core/CallbackListOf.h"
#include "core/StateEventTable.h"
#include "core/StateMachine.h"

namespace cs {

template <class Contact>
class StateMachineContact : public StateMachine {
 public:
  using Method = std::function<void(Contact)>;

  /// Adds callbacks to state `targetID` (registering it if new); empty functions are skipped.
  void AddEvents(int targetID, Method enter, Method stay, Method exit) {
    auto& slots = _onEvents.Ensure(targetID);
    Table::Slot(slots, TriggerType::Enter).Add(std::move(enter));
    Table::Slot(slots, TriggerType::Stay).Add(std::move(stay));
    Table::Slot(slots, TriggerType::Exit).Add(std::move(exit));
  }
  template <class E>
  requires std::is_enum_v<E>
  void AddEvents(E targetID, Method enter, Method stay, Method exit) {
    AddEvents(static_cast<int>(targetID), std::move(enter), std::move(stay), std::move(exit));
  }

  using StateMachine::ChangeMode;
  void ChangeMode(int nextID) override { SetCurrentID(nextID); }

 protected:
  StateMachineContact() { OnCurrentChanged(); }

  /// Runs the current state's slot for `type` with the contact.
  void Run(TriggerType type, Contact contact) { Table::Slot(*_current, type).Invoke(contact); }

  bool IsRegistered(int id) const override { return _onEvents.Contains(id); }
  void OnCurrentChanged() override { _current = _onEvents.Find(currentID()); }

 private:
  using Table = StateEventTable<CallbackListOf<Contact>>;
  Table _onEvents;
  const typename Table::Slots* _current = nullptr;
};

}  // namespace cs
