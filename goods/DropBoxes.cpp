#include "goods/DropBoxes.h"

namespace cs {

void DropBoxes::Awake() {
  // Recording the scale as well keeps DefaultLocalScale meaningful for this kind too.
  Init();
  AutoSetItemPoint(autoTarget);
}

}  // namespace cs
