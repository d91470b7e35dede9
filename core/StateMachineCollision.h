// StateMachineCollision: a state machine driven by collision contacts of its node (a collision beginning, continuing or ending).
//
// Each state id has an enter, a stay and an exit slot of CollisionMethod callbacks. A contact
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

class StateMachineCollision : public StateMachine {
 public:
  using CollisionMethod = std::function<void(const Collision&)>;

  StateMachineCollision();

  /// Adds callbacks to state `targetID` (registering it if new); empty functions are skipped.
  void AddEvents(int targetID, CollisionMethod enter, CollisionMethod stay, CollisionMethod exit);
  template <class E>
    requires std::is_enum_v<E>
  void AddEvents(E targetID, CollisionMethod enter, CollisionMethod stay, CollisionMethod exit) {
    AddEvents(static_cast<int>(targetID), std::move(enter), std::move(stay), std::move(exit));
  }

  using StateMachine::ChangeMode;
  void ChangeMode(int nextID) override;

  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionStay(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;

 protected:
  bool IsRegistered(int id) const override;
  void OnCurrentChanged() override;

 private:
  using Table = StateEventTable<CallbackListOf<const Collision&>>;
  Table _onEvents;
  const Table::Slots* _current = nullptr;
};

}  // namespace cs
