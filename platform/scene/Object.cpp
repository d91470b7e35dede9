/*
 * Drops one reference to a liveness token, which the last holder deletes.
 */
#include "platform/scene/Object.h"

namespace cs::detail {

void ReleaseToken(LifeToken* t) {
  if (--t->refs == 0) delete t;
}

}  // namespace cs::detail
