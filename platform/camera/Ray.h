// Ray: a half-line in world space, as cameras shoot them through screen points.
//
// `direction` is unit length when a camera makes the ray; GetPoint(d) is then the point d world
// units (metres) along it. Ray casts against colliders and canvas planes take rays of this kind.
#pragma once
#include <glm/glm.hpp>

namespace cs {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};

  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace cs
