/*
 * Builds the view and projection matrices for a picture, either from a pose or from an eye and a
 * target. The main camera goes through the pose route first, then has its view, culling mask and
 * background taken from the camera itself.
 */
#include "app/desktop/CameraView.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/Camera.h"
#include "platform/scene/World.h"

namespace cs {

CameraView CameraView::FromPose(const glm::vec3& position, const glm::quat& rotation, float fieldOfView, float aspect,
                                float nearPlane, float farPlane) {
  CameraView v;
  v.position = position;
  // The view undoes the pose: move the eye to the origin, then turn back. The conjugate is the
  // inverse rotation only for a unit quaternion, hence the normalize.
  v.view = glm::mat4_cast(glm::conjugate(glm::normalize(rotation))) * glm::translate(glm::mat4(1.0f), -position);
  // The limits keep the matrix finite: near 0.1 with far 0.05 gives far 0.101.
  v.projection = glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), std::max(aspect, 1e-3f),
                                       std::max(nearPlane, 1e-4f), std::max(farPlane, nearPlane + 1e-3f));
  return v;
}

CameraView CameraView::LookingAt(const glm::vec3& eye, const glm::vec3& target, float fieldOfView, float aspect,
                                 float nearPlane, float farPlane) {
  CameraView v = FromPose(eye, glm::quat(1, 0, 0, 0), fieldOfView, aspect, nearPlane, farPlane);
  // Replaces the view of the placeholder rotation. Eye and target must not be in one vertical
  // line, as up is +Y.
  v.view = glm::lookAtLH(eye, target, glm::vec3(0, 1, 0));
  return v;
}

CameraView MainCameraView(const World& world, float aspect) {
  const Camera* camera = Camera::Main(world);
  if (camera == nullptr) {
    return CameraView::LookingAt({0.0f, 9.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, 45.0f, aspect, 0.1f, 200.0f);
  }
  // The camera's own view, so picking through Camera::ScreenPointToRay matches the picture; the
  // projection takes the aspect of the target drawn into (a screenshot may differ from the window).
  const Node& node = camera->GetNode();
  CameraView v = CameraView::FromPose(node.Position(), node.Rotation(), camera->FieldOfViewAt(aspect), aspect,
                                      camera->nearClipPlane, camera->farClipPlane);
  v.view = camera->ViewMatrix();
  v.cullingMask = static_cast<std::uint32_t>(camera->cullingMask);
  v.clearColor = glm::vec3(camera->backgroundColor);
  return v;
}

}  // namespace cs
