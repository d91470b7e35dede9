/*
 * Passes collision contacts to the current state's slots through _current, a cached pointer into
 * the table that is looked up again on each state change. Changing the state runs no callback by
 * itself; contacts do.
 */
#include "core/StateMachineCollision.h"

namespace cs {

// The base starts in DummyID without calling the hook, so the cache is filled here, before a first
// contact dereferences it.
StateMachineCollision::StateMachineCollision() { OnCurrentChanged(); }

// A second call for the same id adds to its slots and replaces nothing.
void StateMachineCollision::AddEvents(int targetID, CollisionMethod enter, CollisionMethod stay, CollisionMethod exit) {
  auto& slots = _onEvents.Ensure(targetID);
  Table::Slot(slots, TriggerType::Enter).Add(std::move(enter));
  Table::Slot(slots, TriggerType::Stay).Add(std::move(stay));
  Table::Slot(slots, TriggerType::Exit).Add(std::move(exit));
}

void StateMachineCollision::ChangeMode(int nextID) { SetCurrentID(nextID); }

void StateMachineCollision::OnCollisionEnter(const Collision& collision) { Table::Slot(*_current, TriggerType::Enter).Invoke(collision); }

void StateMachineCollision::OnCollisionStay(const Collision& collision) { Table::Slot(*_current, TriggerType::Stay).Invoke(collision); }

void StateMachineCollision::OnCollisionExit(const Collision& collision) { Table::Slot(*_current, TriggerType::Exit).Invoke(collision); }

bool StateMachineCollision::IsRegistered(int id) const { return _onEvents.Contains(id); }

void StateMachineCollision::OnCurrentChanged() { _current = _onEvents.Find(currentID()); }

}  // namespace cs
