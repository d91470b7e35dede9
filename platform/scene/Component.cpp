/*
 * Passes a component's timing, enabling and destruction requests to its node's world, which runs
 * the lifecycle calls.
 */
#include "platform/scene/Component.h"

#include "platform/scene/World.h"

namespace cs {

Component::~Component() = default;

World& Component::GetWorld() const { return _node->GetWorld(); }

float Component::DeltaTime() const { return _node->GetWorld().DeltaTime(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  World& w = _node->GetWorld();
  // Under an unspawned or inactive node only the flag changes; no lifecycle call runs.
  if (!_node->_spawned || !_node->_activeInHierarchy) return;
  if (enabled) {
    w.AwakeAndEnable(*this);
  } else if (_live) {
    w.DisableComponent(*this);
  }
}

void Component::Destroy() { _node->GetWorld().QueueDestroy(*this); }

}  // namespace cs
