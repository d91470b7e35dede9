#include "core/StateMachineMove.h"

namespace cs {

StateMachineMove::StateMachineMove() { OnCurrentChanged(); }

void StateMachineMove::AddEvents(int targetID, Callback enter, Callback stay, Callback exit) {
  auto& slots = _onEvents.Ensure(targetID);
  if (enter) Table::Slot(slots, TriggerType::Enter).Add(std::move(enter));
  if (stay) Table::Slot(slots, TriggerType::Stay).Add(std::move(stay));
  if (exit) Table::Slot(slots, TriggerType::Exit).Add(std::move(exit));
}

void StateMachineMove::AddConstantEvents(Callback enter, Callback stay, Callback exit) {
  if (enter) ConstantActionEnter.Add(std::move(enter));
  if (stay) ConstantActionStay.Add(std::move(stay));
  if (exit) ConstantActionExit.Add(std::move(exit));
}

void StateMachineMove::ChangeMode(int nextID) {
  // The slots are looked up once, by the ids of this change: a callback that changes the mode
  // again does not redirect the rest of this change. Invoke runs over a snapshot of each list.
  const Table::Slots& old = *_current;
  SetCurrentID(nextID);
  const Table::Slots& next = *_current;
  Table::Slot(old, TriggerType::Exit).Invoke();
  Table::Slot(next, TriggerType::Enter).Invoke();
}

void StateMachineMove::Update() {
  Table::Slot(*_current, TriggerType::Stay).Invoke();
  ConstantActionStay.Invoke();
}

bool StateMachineMove::IsRegistered(int id) const { return _onEvents.Contains(id); }

void StateMachineMove::OnCurrentChanged() { _current = _onEvents.Find(currentID()); }

}  // namespace cs
