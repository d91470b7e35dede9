// RectTransform: the rect layout of a UI node inside its parent's rect.
//
// The rule, in the parent's rect P (all in the parent's units):
//   anchor corners  A0 = P.min + anchorMin × P.size,  A1 = P.min + anchorMax × P.size
//   size            = (A1 − A0) + sizeDelta
//   pivot point     = lerp(A0, A1, pivot) + anchoredPosition
//   rect.min        = pivot point − pivot × size
// So with both anchors at one point, sizeDelta is the size and anchoredPosition the pivot's offset
// from that point; with anchors spread apart, sizeDelta is how much larger than the anchored area
// the rect is (0 = exactly the area, −20 = a 10-unit margin on each side).
//
// The root of a screen-overlay canvas is the whole screen; the root of a world-space canvas is
// its own RectTransform's sizeDelta around its node's origin (see Canvas.h). Units are the canvas's
// UI units; CanvasRect() reports the result in canvas space (pixels for screen-overlay canvases).
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UIFrame.h"

namespace cs {

class Canvas;

class RectTransform final : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.0f, 100.0f};
  glm::vec2 anchoredPosition{0.0f};

  /// This node's rect laid out in the parent's rect (same units, before any node scale).
  Rect LayoutRect(const Rect& parent) const;
  /// The pivot point of a rect laid out by LayoutRect.
  glm::vec2 PivotPoint(const Rect& laidOut) const { return laidOut.position + pivot * laidOut.size; }

  /// Fills the parent: anchors at the corners, no size delta, no offset.
  void Stretch();

  /// The node's frame, computed up from its root canvas; the default frame when it has none.
  UIFrame Frame() const;
  /// The rect in canvas space: screen pixels under a screen-overlay canvas, UI units on the canvas
  /// plane under a world-space one. Empty (size 0) when the node is under no canvas.
  Rect CanvasRect() const { return Frame().CanvasRect(); }
};

}  // namespace cs
