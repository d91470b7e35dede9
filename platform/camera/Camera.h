// Camera: a perspective view of the world from its node, and the conversions between world,
// viewport and screen coordinates that the game's touch code relies on.
//
// Conventions. The world is left-handed: +X right, +Y up, +Z forward. A camera looks along its
// node's forward (+Z) with the node's up as up; world +X seen by an unrotated camera appears on
// the right of the screen. Screen points are pixels with the origin at the bottom left; viewport
// points are fractions 0..1 of the screen with the origin at the bottom left. The z of a screen or
// viewport point is the depth in world units in front of the camera (along its forward), so a point
// behind the camera has a negative z (and mirrored x, y, as the perspective divide gives them).
//
// Screen size. The pixel size is the Input system's screen size when the world has an Input;
// otherwise the size set with SetPixelSize (1280 × 720 until set).
//
// The main camera. Camera::Main(world) is the first enabled camera (on an active node) whose node
// is tagged "MainCamera"; when none is tagged, the first enabled camera; nullptr when there is
// none. With a CameraSystem in the world "first" is the order in which the cameras were enabled and
// the lookup walks the system's short list of live cameras; without one it is the scene tree's
// order and the lookup walks the whole tree (slower; every game world has a CameraSystem).
//
// Aspect fit. `fieldOfView` is the vertical field of view of a picture at `fitAspect` (width /
// height) or wider. A picture narrower than `fitAspect` (a phone held upright) keeps the horizontal
// field of view that `fieldOfView` gives at `fitAspect` and opens up vertically, so it shows at
// least what the reference shape shows across instead of a sliver of it. `fitAspect` 0 keeps the
// vertical field of view at every aspect. FieldOfViewAt gives the vertical angle used for an
// aspect; the projection, the conversions and the renderer all use it.
//
// The view and projection matrices are the left-handed ones with GL clip depth (-1..1).
#pragma once
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/camera/Ray.h"
#include "platform/scene/Component.h"

namespace cs {

class World;

class Camera final : public Component {
 public:
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  float fieldOfView = 60.0f;  ///< vertical, degrees, at `fitAspect` or wider
  /// Below this aspect (width / height) the horizontal field of view is kept; 0: never.
  float fitAspect = 0.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  /// Bit i set: layer i is drawn. All layers by default.
  int cullingMask = -1;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  /// Cameras render in increasing depth; a higher one draws over a lower one.
  float depth = 0.0f;
  /// Whether the pipeline runs post-processing (and the passes that depend on it) for this camera.
  bool renderPostProcessing = true;

  static Camera* Main(const World& world);
  /// Every enabled camera on an active node, in the order they were enabled.
  static void GetAllCameras(const World& world, std::vector<Camera*>& out);

  glm::ivec2 PixelSize() const;
  /// The pixel size used when the world has no Input system.
  void SetPixelSize(glm::ivec2 size) { _pixelSize = size; }
  float Aspect() const;
  /// The vertical field of view (degrees) of a picture of that aspect.
  float FieldOfViewAt(float aspect) const { return FitFieldOfView(fieldOfView, fitAspect, aspect); }
  /// The vertical angle a picture of `aspect` gets for `fov` (vertical at `fit` or wider; 0 fit:
  /// `fov` at every aspect), by the aspect fit above.
  static float FitFieldOfView(float fov, float fit, float aspect);
  bool IsLayerVisible(int layer) const;

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;

  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  /// `viewport.z` is the depth in front of the camera, in world units.
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  /// `screen.z` is the depth in front of the camera, in world units.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  /// A ray from the near plane through the viewport point; its direction is unit length.
  Ray ViewportPointToRay(glm::vec2 viewport) const;
  Ray ScreenPointToRay(glm::vec2 screen) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  glm::ivec2 _pixelSize{1280, 720};
};

}  // namespace cs
