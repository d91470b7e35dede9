// ValueLabel: shows a saved level value (the money) as a plain decimal number in a Text, from the
// first frame on and after every change. The subscription ends with the label's node.
#pragma once
#include "platform/scene/Component.h"

namespace cs {

class LevelValue;
class Text;

class ValueLabel : public Component {
 public:
  LevelValue* value = nullptr;
  Text* text = nullptr;

  void Start() override;
};

}  // namespace cs
