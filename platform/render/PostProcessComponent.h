// PostProcessComponent: what the pipeline asks of a volume component that drives a full-screen
// effect: whether it does anything with its current values, and whether it can run tile by tile
// (on tile-based GPUs, inside the render pass of the frame) rather than over the whole image.
#pragma once

namespace cs {

class PostProcessComponent {
 public:
  virtual ~PostProcessComponent() = default;
  virtual bool IsActive() const = 0;
  virtual bool IsTileCompatible() const = 0;
};

}  // namespace cs
