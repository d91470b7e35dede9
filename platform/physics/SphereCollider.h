// SphereCollider: a sphere of `radius` around the collider's centre. Under a non-uniform scale
// the radius scales with the largest axis, so the sphere never shrinks inside its node.
#pragma once
#include "platform/physics/Collider.h"

namespace cs {

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  float radius = 0.5f;
};

}  // namespace cs
