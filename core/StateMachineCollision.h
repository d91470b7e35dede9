// StateMachineCollision: a state machine driven by collision contacts of its node (a collision
// beginning, continuing or ending); see StateMachineContact.
#pragma once
#include "core/StateMachineContact.h"

namespace cs {

struct Collision;

class StateMachineCollision : public StateMachineContact<const Collision&> {
 public:
  using CollisionMethod = Method;

  void OnCollisionEnter(const Collision& collision) override { Run(TriggerType::Enter, collision); }
  void OnCollisionStay(const Collision& collision) override { Run(TriggerType::Stay, collision); }
  void OnCollisionExit(const Collision& collision) override { Run(TriggerType::Exit, collision); }
};

}  // namespace cs
