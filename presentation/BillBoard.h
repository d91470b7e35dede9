// BillBoard: keeps a world-space label parallel to the screen. Each late frame the node takes the
// main camera's rotation (its forward is the camera's forward, its up the camera's up): the label
// is not turned toward the camera's position, so labels across the view stay square to the screen.
// Without a main camera it does nothing.
#pragma once
#include "platform/scene/Component.h"

namespace cs {

class BillBoard : public Component {
 public:
  void LateUpdate() override;
};

}  // namespace cs
