// BoxCollider: a box of `size` (full edge lengths, local units) around the collider's centre,
// aligned with the node's axes.
#pragma once
#include "platform/physics/Collider.h"

namespace cs {

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  glm::vec3 size{1.0f};
};

}  // namespace cs
