/*
 * Keeps two labels in step with a container: both subscriptions made in Awake lead to Refresh,
 * which reads the counts anew.
 */
#include "presentation/BoxStateUI.h"

#include "goods/ItemBox.h"
#include "platform/scene/Node.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

namespace cs {

void BoxStateUI::Awake() {
  // Both colours must be taken before the first Refresh, which overwrites haveCount's colour and
  // would lose the alarm colour.
  if (maxCount != nullptr) _whiteColor = maxCount->color;
  if (haveCount != nullptr) _redColor = haveCount->color;
  if (targetBox == nullptr) return;
  const Weak<BoxStateUI> self(this);
  targetBox->AddOnChangeItemCount([self] {
    if (self) self->Refresh();
  });
  targetBox->maxItemCount
      .Subscribe([self](const int&) {
        if (self) self->Refresh();
      })
      .AddTo(targetBox->GetNode());
  Refresh();
}

void BoxStateUI::Refresh() {
  if (targetBox == nullptr) return;
  if (maxCount != nullptr) maxCount->SetNumber(targetBox->maxItemCount.Value());
  if (haveCount != nullptr) {
    const int held = targetBox->MyItemCount();
    haveCount->SetNumber(held);
    haveCount->color = held < 1 ? _redColor : _whiteColor;
  }
}

}  // namespace cs
