/*
 * Hands the node's destroy callback a shared core, so the handle itself may be dropped.
 */
#include "platform/reactive/Subscription.h"

#include "platform/scene/Node.h"

namespace cs {

Subscription& Subscription::AddTo(Node& node) {
  if (_core && !_core->disposed) {
    node.OnDestroyed([core = _core] { core->Dispose(); });
  }
  return *this;
}

}  // namespace cs
