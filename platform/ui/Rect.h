// Rect: an axis-aligned rectangle of the UI: `position` is the bottom-left corner, `size` the
// width and height (never negative for a rect made by the layout; a negative size contains nothing).
// Units are those of the space it lives in: screen pixels or a canvas's UI units.
#pragma once
#include <glm/glm.hpp>

namespace cs {

struct Rect {
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 Min() const { return position; }
  glm::vec2 Max() const { return position + size; }
  glm::vec2 Center() const { return position + size * 0.5f; }
  /// Edges count as inside.
  bool Contains(glm::vec2 p) const {
    return size.x >= 0.0f && size.y >= 0.0f && p.x >= position.x && p.y >= position.y && p.x <= position.x + size.x &&
           p.y <= position.y + size.y;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace cs
