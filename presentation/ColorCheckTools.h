// ColorCheckTools: the volume setting that switches the colour check on and picks its mode.
//
// A development aid: with `colorType` above 0 the colour-check pass re-renders the camera image
// the way a viewer with a colour-vision deficiency would see it (A, B, C), or in grey (Mono), so
// the game's colours can be checked for contrast that does not rest on hue alone. 0 (Default)
// leaves the image alone. The parameter is clamped to 0..4, so a higher mode reads as Mono, and
// like every volume parameter it only counts in a profile once it overrides.
#pragma once
#include "platform/render/PostProcessComponent.h"
#include "platform/render/VolumeComponent.h"
#include "platform/render/VolumeParameter.h"

namespace cs {

class ColorCheckTools final : public VolumeComponent, public PostProcessComponent {
 public:
  enum class Type { Default = 0, A = 1, B = 2, C = 3, Mono = 4 };

  ColorCheckTools() { Register(colorType); }

  ClampedIntParameter colorType{0, 0, 4};

  const ClampedIntParameter& ColorType() const { return colorType; }
  bool IsActive() const override { return colorType.Value() > 0; }
  bool IsTileCompatible() const override { return false; }
};

}  // namespace cs
