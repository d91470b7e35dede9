/*
 * Turns a node's pose and a field of view into view and projection matrices, and converts points
 * between world, viewport and screen. The conversions meet in viewport space: screen points pass
 * through it both ways, and picking rays are built from two viewport points. Both directions take
 * the vertical angle from FieldOfViewAt, so a point converted there and back agrees with the
 * projection. Camera lookup uses the CameraSystem's list when the world has one and otherwise
 * searches the scene.
 */
#include "platform/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/CameraSystem.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"

namespace cs {

namespace {
// A fitted view never opens past this (a window a few pixels wide would otherwise reach 180°).
constexpr float kMaxFieldOfView = 170.0f;

// Keeps the perspective divide finite for points on the camera plane.
float SafeW(float w) {
  constexpr float kMin = 1e-6f;
  // The sign is kept so that a point just behind the camera still mirrors: -1e-9 becomes -1e-6,
  // not +1e-6.
  if (std::abs(w) >= kMin) return w;
  return w < 0.0f ? -kMin : kMin;
}

// Expects live cameras only, since it checks nothing but the tag. The first tagged one wins, then
// the first in the list, then nullptr.
Camera* PickMain(const std::vector<Camera*>& cameras) {
  for (Camera* c : cameras) {
    if (c->GetNode().CompareTag(Camera::kMainCameraTag)) return c;
  }
  return cameras.empty() ? nullptr : cameras.front();
}
}  // namespace

Camera* Camera::Main(const World& world) {
  if (CameraSystem* system = world.GetSystem<CameraSystem>()) return PickMain(system->Cameras(world));
  std::vector<Camera*> all;
  GetAllCameras(world, all);
  return PickMain(all);
}

void Camera::GetAllCameras(const World& world, std::vector<Camera*>& out) {
  if (CameraSystem* system = world.GetSystem<CameraSystem>()) {
    const auto& live = system->Cameras(world);
    out.insert(out.end(), live.begin(), live.end());
    return;
  }
  // Results are appended, so whatever the caller already had in `out` stays; only the entries from
  // `first` on are filtered for being live.
  const std::size_t first = out.size();
  world.FindComponents<Camera>(out);
  const auto notLive = [](const Camera* c) { return !c->IsActiveAndEnabled(); };
  out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), notLive), out.end());
}

void Camera::OnEnable() {
  if (CameraSystem* system = GetWorld().GetSystem<CameraSystem>()) system->AddCamera(*this);
}

void Camera::OnDisable() {
  if (CameraSystem* system = GetWorld().GetSystem<CameraSystem>()) system->RemoveCamera(*this);
}

glm::ivec2 Camera::PixelSize() const {
  if (const Input* input = GetWorld().GetSystem<Input>()) return input->ScreenSize();
  return _pixelSize;
}

float Camera::Aspect() const {
  const glm::ivec2 size = PixelSize();
  // A window of zero height counts as square, which avoids a division by zero.
  return size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
}

float Camera::FitFieldOfView(float fov, float fit, float aspect) {
  // Written as negated comparisons so that a NaN also returns the plain angle.
  if (!(fit > 0.0f) || !(aspect > 0.0f) || aspect >= fit) return fov;
  // Same horizontal half-angle: tan(h) = tan(v / 2) * fit = tan(v' / 2) * aspect.
  const float halfTan = std::tan(glm::radians(fov) * 0.5f) * fit / aspect;
  // With fov 60, fit 2 and aspect 1, halfTan is 0.577 * 2 = 1.155, which gives about 98 degrees.
  return std::min(glm::degrees(2.0f * std::atan(halfTan)), kMaxFieldOfView);
}

bool Camera::IsLayerVisible(int layer) const {
  // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such layers
  // count as hidden.
  if (layer < 0 || layer > 31) return false;
  return (static_cast<unsigned>(cullingMask) >> layer & 1u) != 0;
}

glm::mat4 Camera::ViewMatrix() const {
  const Node& node = GetNode();
  const glm::vec3 eye = node.Position();
  return glm::lookAtLH(eye, eye + node.Forward(), node.Up());
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float aspect = Aspect();
  return glm::perspectiveLH_NO(glm::radians(FieldOfViewAt(aspect)), aspect, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix() * view;
  const float w = SafeW(clip.w);
  // z is the view-space depth, not the clip depth, because ViewportToWorldPoint expects world
  // units there.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  // Undo the projection at the given view depth: x_ndc = x_view * f / (aspect * z).
  const float aspect = Aspect();
  const float tanHalf = std::tan(glm::radians(FieldOfViewAt(aspect)) * 0.5f);
  const float z = viewport.z;
  // For viewport (1, 0.5) at depth 10, 60 degrees and aspect 2, this gives x = 1 * 10 * 0.577 * 2
  // = 11.5 and y = 0.
  const glm::vec4 view((viewport.x * 2.0f - 1.0f) * z * tanHalf * aspect, (viewport.y * 2.0f - 1.0f) * z * tanHalf,
                       z, 1.0f);
  return glm::vec3(glm::inverse(ViewMatrix()) * view);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  // At least one pixel each way, so an empty window doesn't divide by zero.
  const glm::vec2 size = glm::max(glm::vec2(PixelSize()), glm::vec2(1.0f));
  return {screen.x / size.x, screen.y / size.y, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
  const glm::vec2 size(PixelSize());
  return {viewport.x * size.x, viewport.y * size.y, viewport.z};
}

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
  const glm::vec3 eye = GetNode().Position();
  // Any positive depth gives the same direction; the origin below is a separate point, on the near
  // plane.
  const glm::vec3 throughOne = ViewportToWorldPoint({viewport, 1.0f});
  const glm::vec3 direction = glm::normalize(throughOne - eye);
  return {ViewportToWorldPoint({viewport, nearClipPlane}), direction};
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
  // The depth of 0 is only a filler: the conversion to vec2 drops it.
  return ViewportPointToRay(glm::vec2(ScreenToViewportPoint({screen, 0.0f})));
}

}  // namespace cs
