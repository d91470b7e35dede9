// BoxStateUI: shows how full a container is — the items it holds and its capacity ("held /
// capacity" as two texts) — with the held number in the alarm colour while the container is empty.
//
// At creation it takes the normal colour from `maxCount`'s scene colour and the alarm colour from
// `haveCount`'s, subscribes its refresh to the container's item-count change and to its capacity
// (that subscription ends with the container) and refreshes once. A refresh writes both numbers
// into the texts' own buffers (no allocation) and colours the held number: alarm below 1, else
// normal.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace cs {

class ItemBox;
class Text;

class BoxStateUI : public Component {
 public:
  // ---- editor-set ----
  ItemBox* targetBox = nullptr;
  /// Shows the capacity.
  Text* maxCount = nullptr;
  /// Shows the number of items held.
  Text* haveCount = nullptr;

  void Refresh();

  void Awake() override;

 private:
  glm::vec4 _whiteColor{1.0f};
  glm::vec4 _redColor{1.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace cs
