// Image: a sprite drawn into its node's rect, tinted by `color`, optionally filled part way
// (gauges, progress rings).
//
// Fill: `fillMethod` None draws the whole sprite. Horizontal and Vertical draw the fraction
// FillAmount() of the rect from `fillOrigin` (Horizontal: 0 left, 1 right; Vertical: 0 bottom,
// 1 top). Radial360 draws a pie of FillAmount() × 360° starting at `fillOrigin` (0 bottom, 1 right,
// 2 top, 3 left) and sweeping clockwise unless `fillClockwise` is false. The fill amount is held in
// 0..1: SetFillAmount clamps (NaN reads as 0), so a timer running past its end draws a full gauge.
// Hit testing always uses the whole rect, filled or not.
//
// No sprite (nullptr) draws a plain rectangle of `color`.
#pragma once
#include <memory>
#include <string_view>

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Sprite.h"

namespace cs {

class Image final : public Graphic {
 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial360 };

  std::shared_ptr<const Sprite> sprite;
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;
  bool fillClockwise = true;

  float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);

  /// Sets the sprite from the process's SpriteRegistry; an unknown name clears it and returns false.
  bool SetSprite(std::string_view name);

  /// The part of `rect` a Horizontal or Vertical fill covers; the whole rect for the other methods.
  Rect FilledRect(const Rect& rect) const;

 private:
  float _fillAmount = 1.0f;
};

}  // namespace cs
