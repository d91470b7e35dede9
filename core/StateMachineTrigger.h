// StateMachineTrigger: a state machine driven by trigger contacts of its node (another collider
// entering, staying in or leaving the node's trigger); see StateMachineContact.
#pragma once
#include "core/StateMachineContact.h"

namespace cs {

class Collider;

class StateMachineTrigger : public StateMachineContact<Collider&> {
 public:
  using TriggerMethod = Method;

  void OnTriggerEnter(Collider& other) override { Run(TriggerType::Enter, other); }
  void OnTriggerStay(Collider& other) override { Run(TriggerType::Stay, other); }
  void OnTriggerExit(Collider& other) override { Run(TriggerType::Exit, other); }
};

}  // namespace cs
