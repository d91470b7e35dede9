// StackedRows: keeps a column of UI rows packed from the top — each row whose node is active sits
// `spacing` below the one before, starting `top` below the parent's top edge; inactive rows take
// no room. It restacks whenever a row's node is enabled or disabled (an offer shown or hidden by
// its link node), and once at start. The rows' RectTransforms must be anchored at the top
// (anchor and pivot y = 1). Subscriptions end with this node.
#pragma once
#include <vector>

#include "platform/scene/Component.h"

namespace cs {

class RectTransform;

class StackedRows : public Component {
 public:
  // ---- editor-set ----
  std::vector<RectTransform*> rows;
  float top = 0.0f;
  float spacing = 0.0f;

  void Restack();

  void Awake() override;
};

}  // namespace cs
