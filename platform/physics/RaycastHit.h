// RaycastHit: the nearest collider a ray cast met.
//
// Point and normal are in world space (metres); the normal is the surface normal at the point,
// facing the ray's origin side. Distance is measured from the ray's origin along its (normalised)
// direction. The pointers are valid until the end of the frame; keep a Weak handle to hold on to
// the collider or node longer.
#pragma once
#include <glm/vec3.hpp>

namespace cs {

class Collider;
class Node;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  Node* node = nullptr;
  Rigidbody* rigidbody = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

}  // namespace cs
