// CapsuleCollider: a capsule standing along the node's Y axis: `height` is the total height
// including both rounded ends, `radius` the radius of the ends. The height scales with the node's
// Y scale, the radius with the larger of the X and Z scales; a height below two radii gives a
// sphere.
#pragma once
#include "platform/physics/Collider.h"

namespace cs {

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(Shape::Capsule) {}
  float radius = 0.5f;
  float height = 2.0f;
};

}  // namespace cs
