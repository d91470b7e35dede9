// ContactPoint: one point where two solid colliders touch, seen from one side of the contact.
//
// Units are metres in world space. The normal is a unit vector pointing from the other collider
// towards this one: the direction in which the contact pushes this collider. The two sides of a
// contact therefore receive opposite normals. Separation is the signed distance between the
// surfaces at the point: negative while they overlap, small positive values for surfaces that
// are about to touch (within a centimetre).
#pragma once
#include <glm/vec3.hpp>

namespace cs {

struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float separation = 0.0f;
};

}  // namespace cs
