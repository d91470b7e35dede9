/*
 * Drives a node's height and scale from one sine wave.
 */
#include "content/PointerMotion.h"

#include <cmath>

#include "platform/scene/Node.h"

namespace cs {

void PointerMotion::Awake() {
  _home = GetNode().LocalPosition();
  _scale = GetNode().LocalScale();
}

void PointerMotion::OnEnable() { _time = 0.0f; }

void PointerMotion::Update() {
  _time += DeltaTime();
  // Runs from 0 to 1, so the marker rises from its home position and never dips below it.
  const float wave = 0.5f + 0.5f * std::sin(_time * speed * 6.2831853f);
  if (bobHeight != 0.0f) GetNode().SetLocalPosition(_home + glm::vec3(0.0f, bobHeight * wave, 0.0f));
  if (pulse != 0.0f) GetNode().SetLocalScale(_scale * (1.0f + pulse * wave));
}

}  // namespace cs
