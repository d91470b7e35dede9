/*
 * Awake ties Restack to the enable and disable streams of the rows listed at that moment, then
 * runs it once.
 */
#include "content/StackedRows.h"

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

namespace cs {

void StackedRows::Awake() {
  for (RectTransform* row : rows) {
    if (row == nullptr) continue;
    Node& n = row->GetNode();
    n.EnabledStream().Subscribe([this] { Restack(); }).AddTo(GetNode());
    n.DisabledStream().Subscribe([this] { Restack(); }).AddTo(GetNode());
  }
  Restack();
}

void StackedRows::Restack() {
  // With top 30, spacing 14 and rows 150 tall, y runs -30, -194, -358.
  float y = -top;
  for (RectTransform* row : rows) {
    if (row == nullptr || !row->GetNode().ActiveSelf()) continue;
    row->anchoredPosition.y = y;
    y -= row->sizeDelta.y + spacing;
  }
}

}  // namespace cs
