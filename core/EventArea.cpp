/*
 * Forwards its node's trigger contacts to three callback lists, after Awake has moved the node to
 * the layer looked up by name.
 */
#include "core/EventArea.h"

#include "platform/physics/Layers.h"
#include "platform/scene/Node.h"

namespace cs {

void EventArea::Awake() {
  const int layer = Layers::NameToLayer(kLayerName);
  if (layer >= 0) GetNode().SetLayer(layer);
}

void EventArea::OnTriggerEnter(Collider& /*other*/) { OnEnter.Invoke(); }

void EventArea::OnTriggerStay(Collider& /*other*/) { OnStay.Invoke(); }

void EventArea::OnTriggerExit(Collider& /*other*/) { OnExit.Invoke(); }

}  // namespace cs
