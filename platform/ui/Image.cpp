/*
 * Keeps the fill amount in range, looks sprites up by name and cuts a rect down to its filled
 * part.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/SpriteRegistry.h"

namespace cs {

// std::clamp would let NaN through, so it is caught first.
void Image::SetFillAmount(float amount) { _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

bool Image::SetSprite(std::string_view name) {
  sprite = SpriteRegistry::Current().Find(name);
  return sprite != nullptr;
}

Rect Image::FilledRect(const Rect& rect) const {
  Rect out = rect;
  if (fillMethod == FillMethod::Horizontal) {
    out.size.x = rect.size.x * _fillAmount;
    // Width 100 at x 10, filled 0.25, starts at 85.
    if (fillOrigin == 1) out.position.x = rect.position.x + rect.size.x - out.size.x;
  } else if (fillMethod == FillMethod::Vertical) {
    out.size.y = rect.size.y * _fillAmount;
    if (fillOrigin == 1) out.position.y = rect.position.y + rect.size.y - out.size.y;
  }
  return out;
}

}  // namespace cs
