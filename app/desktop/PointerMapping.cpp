/*
 * Scales window or normalised positions to drawable pixels and flips y.
 */
#include "app/desktop/PointerMapping.h"

#include <algorithm>

namespace cs {

glm::vec2 PointerMapping::FromMouse(int x, int y) const {
  // At least 1 per axis, so a zero window size cannot divide by zero.
  const glm::vec2 window = glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
  const glm::vec2 drawable(drawableSize);
  const glm::vec2 scale = drawable / window;
  // At scale 2 and drawable height 1200, (0, 0) becomes (1, 1199).
  return {(static_cast<float>(x) + 0.5f) * scale.x, drawable.y - (static_cast<float>(y) + 0.5f) * scale.y};
}

glm::vec2 PointerMapping::FromTouch(float normalisedX, float normalisedY) const {
  const glm::vec2 drawable(drawableSize);
  return {std::clamp(normalisedX, 0.0f, 1.0f) * drawable.x, (1.0f - std::clamp(normalisedY, 0.0f, 1.0f)) * drawable.y};
}

}  // namespace cs
