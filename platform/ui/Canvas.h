// Canvas: the root of a tree of UI nodes (RectTransform, Image, Text, Button below it).
//
// Screen overlay: drawn over the 3D view; its root rect is the whole screen. Units are UI units,
// converted to pixels by ScaleFactor():
//   ConstantPixelSize     factor = constantScaleFactor
//   ScaleWithScreenSize   factor = 2 ^ lerp(log2(W / refW), log2(H / refH), matchWidthOrHeight)
// with the screen W × H in pixels and `referenceResolution` refW × refH (1080 × 1920 portrait by
// default, matched half by width and half by height). So a layout made for 1080 × 1920 keeps its
// proportions on 1080 × 1920 and scales evenly on other sizes. CanvasRect()s under an overlay
// canvas are in pixels. The screen size is the Input system's when there is one, else the main
// camera's pixel size, else 1280 × 720.
//
// World space: the canvas is a plane in the scene through its node's origin, facing along the
// node's forward; UI +x is the node's right, UI +y its up, one UI unit is `metresPerUnit` metres
// (times the node's scale). Its root rect is its own RectTransform's sizeDelta placed by its pivot
// around the node's origin (a canvas without a RectTransform has a 100 × 100 rect centred there).
// With `faceCamera` the UISystem turns the node each late frame to the main camera's rotation (the
// label is parallel to the screen). Hit tests cast the camera's ray onto the plane; `worldCamera`
// picks the camera, the main camera when empty.
//
// Draw and hit order: screen-overlay canvases are above everything in the world; among them a higher
// `sortingOrder` is above, and among equal ones the canvas enabled later. A Canvas below another
// Canvas is part of the outer one (its mode and sortingOrder are not used).
#pragma once
#include <glm/glm.hpp>

#include "platform/camera/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/ui/UIFrame.h"

namespace cs {

struct Ray;

class Canvas final : public Component {
 public:
  enum class RenderMode { ScreenOverlay, WorldSpace };
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  RenderMode renderMode = RenderMode::ScreenOverlay;
  int sortingOrder = 0;
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  /// 0 = scale by width only, 1 = by height only.
  float matchWidthOrHeight = 0.5f;
  float constantScaleFactor = 1.0f;
  float metresPerUnit = 0.01f;
  bool faceCamera = false;
  Weak<Camera> worldCamera;

  bool IsWorldSpace() const { return renderMode == RenderMode::WorldSpace; }
  /// True when no ancestor has a Canvas.
  bool IsRootCanvas() const;
  glm::ivec2 ScreenSize() const;
  /// Pixels per UI unit for screen-overlay canvases; 1 for world-space ones (their canvas space is UI units).
  float ScaleFactor() const;
  /// The frame of the canvas node itself; its children lay out in it.
  UIFrame RootFrame() const;
  /// The camera that hits and shows a world-space canvas (nullptr when there is none).
  Camera* EventCamera() const;

  /// World-space canvases: a point in canvas space (UI units) to the world.
  glm::vec3 CanvasToWorld(glm::vec2 canvasPoint) const;
  /// World-space canvases: where the ray meets the canvas plane in front of its origin, as a canvas
  /// point, and how far along the ray. False when the ray is parallel to the plane or points away.
  bool RaycastPlane(const Ray& ray, glm::vec2& canvasPoint, float& distance) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cs
