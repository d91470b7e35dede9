/*
 * Sizes the root rect that UI nodes lay out in and converts between canvas points and the world.
 * ScaleFactor feeds RootFrame, which lets overlay canvases lay out in UI units and come out in
 * pixels. Enabling adds the canvas to the UISystem and disabling removes it, when the world has
 * that system.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/camera/Ray.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace cs {

bool Canvas::IsRootCanvas() const {
  for (const Node* n = GetNode().Parent(); n != nullptr; n = n->Parent()) {
    if (n->GetComponent<Canvas>() != nullptr) return false;
  }
  return true;
}

glm::ivec2 Canvas::ScreenSize() const {
  const World& world = GetWorld();
  if (const Input* input = world.GetSystem<Input>()) return input->ScreenSize();
  if (const Camera* main = Camera::Main(world)) return main->PixelSize();
  return {1280, 720};
}

float Canvas::ScaleFactor() const {
  if (IsWorldSpace()) return 1.0f;
  if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
  const glm::vec2 screen(ScreenSize());
  // A zero side would send the logarithms to infinity or divide by zero; 1 is also a valid divisor
  // for RootFrame.
  if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
    return 1.0f;
  }
  // Interpolating the logarithms keeps the factor fair: a screen twice as wide and half as high as
  // the reference gets 1 at a match of 0.5, not 1.25.
  const float logW = std::log2(screen.x / referenceResolution.x);
  const float logH = std::log2(screen.y / referenceResolution.y);
  const float match = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // On 540 × 1920 with the default settings, logW is -1 and logH 0, giving 2^-0.5, about 0.71.
  return std::exp2(logW + (logH - logW) * match);
}

UIFrame Canvas::RootFrame() const {
  UIFrame frame;
  if (IsWorldSpace()) {
    const RectTransform* rt = GetNode().GetComponent<RectTransform>();
    const glm::vec2 size = rt != nullptr ? rt->sizeDelta : glm::vec2(100.0f);
    const glm::vec2 pivot = rt != nullptr ? rt->pivot : glm::vec2(0.5f);
    // Puts the pivot on the node's origin: size 200 × 100 with pivot (0.5, 0) starts at (-100, 0).
    frame.layout = {-pivot * size, size};
    return frame;
  }
  const float factor = ScaleFactor();
  frame.layout = {glm::vec2(0.0f), glm::vec2(ScreenSize()) / factor};
  frame.scale = glm::vec2(factor);
  return frame;
}

Camera* Canvas::EventCamera() const {
  if (Camera* camera = worldCamera.Get(); camera != nullptr && camera->IsActiveAndEnabled()) return camera;
  return Camera::Main(GetWorld());
}

glm::vec3 Canvas::CanvasToWorld(glm::vec2 canvasPoint) const {
  return GetNode().TransformPoint(glm::vec3(canvasPoint * metresPerUnit, 0.0f));
}

bool Canvas::RaycastPlane(const Ray& ray, glm::vec2& canvasPoint, float& distance) const {
  const Node& node = GetNode();
  const glm::vec3 normal = node.Forward();
  const float denom = glm::dot(ray.direction, normal);
  // Near-parallel rays would divide by almost zero just below, and a zero metresPerUnit would
  // break the later division.
  if (std::abs(denom) < 1e-6f || metresPerUnit == 0.0f) return false;
  const float t = glm::dot(node.Position() - ray.origin, normal) / denom;
  if (t < 0.0f) return false;
  const glm::vec3 local = node.InverseTransformPoint(ray.GetPoint(t));
  // The inverse transform has already removed the node's scale, so only metresPerUnit is left: 0.5
  // becomes 50 units at 0.01.
  canvasPoint = glm::vec2(local) / metresPerUnit;
  distance = t;
  return true;
}

void Canvas::OnEnable() {
  if (UISystem* system = GetWorld().GetSystem<UISystem>()) system->AddCanvas(*this);
}

void Canvas::OnDisable() {
  if (UISystem* system = GetWorld().GetSystem<UISystem>()) system->RemoveCanvas(*this);
}

}  // namespace cs
