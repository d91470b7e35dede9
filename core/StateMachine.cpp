/*
 * Holds the base behaviour, where DummyID alone is registered: SetCurrentID(5) gives -1 unless a
 * derived class overrides IsRegistered.
 */
#include "core/StateMachine.h"

#include "core/StateEventTable.h"
#include "platform/reactive/CallbackList.h"

namespace cs {

// The two headers define these constants separately, so a mismatch stops the build.
static_assert(StateEventTable<CallbackList>::kDummyID == StateMachine::DummyID);
static_assert(StateEventTable<CallbackList>::kSlotCount == StateMachine::EventTypeCount);

void StateMachine::SetCurrentID(int id) { SetCurrentRaw(IsRegistered(id) ? id : DummyID); }

void StateMachine::ChangeMode(int /*nextID*/) {}

bool StateMachine::IsRegistered(int id) const { return id == DummyID; }

}  // namespace cs
