// TriggerType: the slot of a callback within one state of a state machine.
//
// Every state holds exactly one callback list per slot, in this order; the values are the slot
// indexes and never change.
#pragma once

namespace cs {

enum class TriggerType : int {
  Enter = 0,
  Stay = 1,
  Exit = 2,
};

}  // namespace cs
