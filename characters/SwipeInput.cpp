#include "characters/SwipeInput.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/UISystem.h"

namespace cs {

void SwipeInput::Update() {
  const Input* in = GetWorld().GetSystem<Input>();
  _prevTap = _currentTap;
  // A press that came down on a button is the UI's: for steering the pointer is up.
  _currentTap = in != nullptr && in->PointerHeld() && !UISystem::IsPointerCaptured(GetWorld());

  if ((!_currentTap && _prevTap) || mode == Mode::Track) _startInputPoint = _currentInputPoint;
  if (!_currentTap) return;

  const glm::ivec2 size = in->ScreenSize();
  const float m = static_cast<float>(std::max(size.x, size.y));
  // A window minimised to nothing has no scale to measure a drag by: hold the point still.
  if (m <= 0.0f) return;

  // The pointer's place in units of the longer side. Through the main camera's viewport when
  // there is one (its pixel size is the screen's), else straight from the screen.
  glm::vec2 pixels = in->PointerPosition();
  if (const Camera* camera = Camera::Main(GetWorld())) {
    const glm::ivec2 cameraSize = camera->PixelSize();
    if (cameraSize.x > 0 && cameraSize.y > 0) {
      const glm::vec3 p = camera->ScreenToViewportPoint(glm::vec3(pixels, 0.0f));
      pixels = glm::vec2(p.x * static_cast<float>(size.x), p.y * static_cast<float>(size.y));
    }
  }
  const float scale = 2.0f * inputScale;
  _currentInputPoint = glm::vec3((pixels.x / m - 0.5f) * scale, (pixels.y / m - 0.5f) * scale, 0.0f);

  if (_currentTap && !_prevTap) _startInputPoint = _currentInputPoint;
}

glm::vec3 SwipeInput::InputVectorXZ() const {
  // Screen right → local x, screen up → local z (forward).
  const glm::vec3 d(_currentInputPoint.x - _startInputPoint.x, _currentInputPoint.z - _startInputPoint.z,
                    _currentInputPoint.y - _startInputPoint.y);
  const float dragLength = glm::length(d);
  if (!(dragLength > 0.0f)) return glm::vec3(0.0f);
  const float len = std::clamp(dragLength, 0.0f, std::max(0.0f, LimitDistance));

  // The camera's heading on the ground: where it looks, less the vertical; for a camera looking
  // straight down (or up) that is nothing, and the top of its picture is where its up points.
  glm::vec3 heading(0.0f, 0.0f, 1.0f);
  if (const Camera* camera = Camera::Main(GetWorld())) {
    const Node& node = camera->GetNode();
    glm::vec3 forward = node.Forward();
    forward.y = 0.0f;
    if (glm::dot(forward, forward) < 1e-6f) {
      forward = node.Up();
      forward.y = 0.0f;
    }
    if (glm::dot(forward, forward) >= 1e-6f) heading = glm::normalize(forward);
  }
  // Right of the heading in this left-handed, y-up world.
  const glm::vec3 right(heading.z, 0.0f, -heading.x);
  const glm::vec3 w = d.x * right + d.z * heading;
  const float wl = glm::length(w);
  if (!(wl > 0.0f)) return glm::vec3(0.0f);
  return w * (len / wl);
}

}  // namespace cs
