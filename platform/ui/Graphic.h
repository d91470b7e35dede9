// Graphic: the part shared by everything a canvas draws (Image, Text): a colour and whether the
// element catches the pointer.
//
// `color` is linear RGBA, 0..1 each, multiplied with the element's own colours by the renderer. A
// graphic with `raycastTarget` catches pointer presses over its rect (so they go to the Button on it
// or on an ancestor, and IsPointerOverUI reads true); without it the pointer passes through to what
// lies below.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace cs {

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;

 protected:
  Graphic() = default;
};

}  // namespace cs
