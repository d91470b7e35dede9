// UIFrame: where a UI node's rect ends up, computed top-down from its canvas.
//
// Layout works in the parent's frame (RectTransform::LayoutRect); a node's local scale then
// scales its rect and its whole subtree about its pivot, the way a scale tween on a popup does.
// A frame keeps the node's layout rect plus the axis-aligned mapping from that layout frame to the
// canvas space (canvas = offset + scale × layout). Canvas space is screen pixels for a screen-overlay
// canvas and UI units on the canvas plane for a world-space one. Node rotations and node positions
// do not take part in UI layout: a UI node's place comes from its RectTransform only.
//
// A node without a RectTransform takes its parent's frame unchanged.
#pragma once
#include <glm/glm.hpp>

#include "platform/ui/Rect.h"

namespace cs {

class Node;

struct UIFrame {
  Rect layout;                 ///< in the layout frame
  glm::vec2 scale{1.0f};       ///< layout → canvas
  glm::vec2 offset{0.0f};

  /// The rect in canvas space (pixels for screen-overlay canvases).
  Rect CanvasRect() const {
    const glm::vec2 a = offset + scale * layout.Min();
    const glm::vec2 b = offset + scale * layout.Max();
    const glm::vec2 lo = glm::min(a, b);
    return {lo, glm::max(a, b) - lo};
  }

  /// The frame of a child node of this frame's node.
  UIFrame Child(const Node& child) const;
};

}  // namespace cs
