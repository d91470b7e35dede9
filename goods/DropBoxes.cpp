/*
 * Collects the item points after Item::Awake has called Init.
 */
#include "goods/DropBoxes.h"

namespace cs {

void DropBoxes::OnAwakeItem() {
  AutoSetItemPoint(autoTarget);
}

}  // namespace cs
