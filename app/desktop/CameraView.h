// CameraView: what the renderer needs of a camera for one frame.
//
// The world is left-handed: +X right, +Y up, +Z forward; a camera looks along its node's +Z with
// its +Y up, so left-handed view and projection matrices keep +X on the right of the picture.
// Depth is OpenGL's -1..1 clip range. Fields of view are vertical, in degrees.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cs {

class World;

struct CameraView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 position{0.0f};
  std::uint32_t cullingMask = 0xffffffffu;
  glm::vec3 clearColor{0.56f, 0.70f, 0.82f};  ///< sRGB

  glm::mat4 ViewProjection() const { return projection * view; }

  static CameraView FromPose(const glm::vec3& position, const glm::quat& rotation, float fieldOfView, float aspect,
                             float nearPlane, float farPlane);
  static CameraView LookingAt(const glm::vec3& eye, const glm::vec3& target, float fieldOfView, float aspect,
                              float nearPlane, float farPlane);
};

/// The view of the world's main camera (Camera::Main: its pose, field of view, clip planes, culling
/// mask and background) for a picture of the given aspect (width / height); a fixed overview of the
/// origin when the world has no camera.
CameraView MainCameraView(const World& world, float aspect);

}  // namespace cs
