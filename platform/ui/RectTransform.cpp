/*
 * Computes a node's rect from its parent's, and its frame by recursing up to the root canvas and
 * applying each level on the way back.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"

namespace cs {

Rect RectTransform::LayoutRect(const Rect& parent) const {
  const glm::vec2 a0 = parent.position + anchorMin * parent.size;
  const glm::vec2 a1 = parent.position + anchorMax * parent.size;
  const glm::vec2 size = (a1 - a0) + sizeDelta;
  // With a parent 200 wide at 0, anchors 0 and 1, sizeDelta -20 and pivot 0.5, the size is 180,
  // the pivot 100 and the left edge 10.
  const glm::vec2 pivotPoint = glm::mix(a0, a1, pivot) + anchoredPosition;
  return {pivotPoint - pivot * size, size};
}

void RectTransform::Stretch() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  sizeDelta = {0.0f, 0.0f};
  anchoredPosition = {0.0f, 0.0f};
}

namespace {
// Walks up to the root canvas and back down; UI trees are a handful of levels deep.
bool FrameOf(const Node& node, UIFrame& out) {
  // A nested canvas fails this test and is laid out like other children.
  if (const Canvas* canvas = node.GetComponent<Canvas>(); canvas != nullptr && canvas->IsRootCanvas()) {
    out = canvas->RootFrame();
    return true;
  }
  const Node* parent = node.Parent();
  if (parent == nullptr) return false;
  UIFrame parentFrame;
  if (!FrameOf(*parent, parentFrame)) return false;
  out = parentFrame.Child(node);
  return true;
}
}  // namespace

UIFrame RectTransform::Frame() const {
  UIFrame frame;
  if (!FrameOf(GetNode(), frame)) return UIFrame{};
  return frame;
}

}  // namespace cs
