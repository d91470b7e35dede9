/*
 * Routes trigger contacts to the callbacks of the current state. AddEvents fills the table,
 * ChangeMode moves the current id, and the three contact handlers invoke one slot each through the
 * cached _current.
 */
#include "core/StateMachineTrigger.h"

namespace cs {

// The contact handlers dereference _current unchecked, so it is looked up here, before a first
// contact.
StateMachineTrigger::StateMachineTrigger() { OnCurrentChanged(); }

void StateMachineTrigger::AddEvents(int targetID, TriggerMethod enter, TriggerMethod stay, TriggerMethod exit) {
  auto& slots = _onEvents.Ensure(targetID);
  Table::Slot(slots, TriggerType::Enter).Add(std::move(enter));
  Table::Slot(slots, TriggerType::Stay).Add(std::move(stay));
  Table::Slot(slots, TriggerType::Exit).Add(std::move(exit));
}

void StateMachineTrigger::ChangeMode(int nextID) { SetCurrentID(nextID); }

void StateMachineTrigger::OnTriggerEnter(Collider& other) { Table::Slot(*_current, TriggerType::Enter).Invoke(other); }

void StateMachineTrigger::OnTriggerStay(Collider& other) { Table::Slot(*_current, TriggerType::Stay).Invoke(other); }

void StateMachineTrigger::OnTriggerExit(Collider& other) { Table::Slot(*_current, TriggerType::Exit).Invoke(other); }

bool StateMachineTrigger::IsRegistered(int id) const { return _onEvents.Contains(id); }

// Caching the slots spares each contact a table lookup; the cache must follow each id change.
void StateMachineTrigger::OnCurrentChanged() { _current = _onEvents.Find(currentID()); }

}  // namespace cs
