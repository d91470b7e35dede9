/*
 * Subscribes the label to its value once, in Start, and does nothing if either is unset.
 */
#include "content/ValueLabel.h"

#include "platform/ui/Text.h"
#include "progression/LevelValue.h"

namespace cs {

void ValueLabel::Start() {
  if (value == nullptr || text == nullptr) return;
  value->Subscribe([label = text](int v) { label->SetNumber(v); }).AddTo(GetNode());
}

}  // namespace cs
