// CameraState: what a camera shows, without the camera: a world pose and a vertical field of view.
//
// Virtual cameras produce one, the camera system blends two of them and writes the result onto the
// main camera. Position in world units, rotation as a world quaternion (forward = +Z), field of
// view in degrees.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cs {

struct CameraState {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;

  /// From `a` at t = 0 to `b` at t = 1: positions and angles linear, rotation the shortest way.
  static CameraState Mix(const CameraState& a, const CameraState& b, float t) {
    return {glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t),
            a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
  }
};

}  // namespace cs
