// StateMachineTrigger: a state machine driven by trigger contacts of its node (another collider entering, staying in or leaving the node's trigger).
//
// Each state id has an enter, a stay and an exit slot of TriggerMethod callbacks. A contact
// begin / continue / end runs slot 0 / 1 / 2 of the current state with the contact. ChangeMode
// only sets the current id (DummyID for an id never registered); it runs no callback, so the
// next contact goes to the new state. Registration only ever adds.
#pragma once
#include <functional>
#include <type_traits>

#include "core/CallbackListOf.h"
#include "core/StateEventTable.h"
#include "core/StateMachine.h"

namespace cs {

class StateMachineTrigger : public StateMachine {
 public:
  using TriggerMethod = std::function<void(Collider&)>;

  StateMachineTrigger();

  /// Adds callbacks to state `targetID` (registering it if new); empty functions are skipped.
  void AddEvents(int targetID, TriggerMethod enter, TriggerMethod stay, TriggerMethod exit);
  template <class E>
    requires std::is_enum_v<E>
  void AddEvents(E targetID, TriggerMethod enter, TriggerMethod stay, TriggerMethod exit) {
    AddEvents(static_cast<int>(targetID), std::move(enter), std::move(stay), std::move(exit));
  }

  using StateMachine::ChangeMode;
  void ChangeMode(int nextID) override;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 protected:
  bool IsRegistered(int id) const override;
  void OnCurrentChanged() override;

 private:
  using Table = StateEventTable<CallbackListOf<Collider&>>;
  Table _onEvents;
  const Table::Slots* _current = nullptr;
};

}  // namespace cs
