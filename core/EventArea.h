// EventArea: a trigger zone that raises plain enter / stay / exit callbacks.
//
// At creation it puts its own node on the physics layer "EventArea" (which colliders can touch
// the zone is the layer matrix's business; the other collider is not passed on or examined).
// OnEnter runs when another collider enters the node's trigger, OnStay on every physics step
// while one stays in it, OnExit when one leaves it (also when that collider is disabled or
// destroyed, as the physics layer reports it). A table without an "EventArea" layer leaves the
// node's layer as it was.
#pragma once
#include "platform/reactive/CallbackList.h"
#include "platform/scene/Component.h"

namespace cs {

class EventArea : public Component {
 public:
  static constexpr const char* kLayerName = "EventArea";

  CallbackList OnEnter;
  CallbackList OnStay;
  CallbackList OnExit;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace cs
