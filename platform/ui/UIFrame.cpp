#include "platform/ui/UIFrame.h"

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

namespace cs {

UIFrame UIFrame::Child(const Node& child) const {
  const RectTransform* rt = child.GetComponent<RectTransform>();
  if (rt == nullptr) return *this;
  UIFrame out;
  out.layout = rt->LayoutRect(layout);
  // Scaling the child's subtree about its pivot P composes with this frame's mapping:
  // canvas(p) = offset + scale × (P + s × (p − P)).
  const glm::vec2 s(child.LocalScale());
  const glm::vec2 p = rt->PivotPoint(out.layout);
  out.scale = scale * s;
  out.offset = offset + scale * p * (glm::vec2(1.0f) - s);
  return out;
}

}  // namespace cs
