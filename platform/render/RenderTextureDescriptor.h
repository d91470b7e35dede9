// RenderTextureDescriptor: the size and kind of a render target to allocate (pixels; depth in bits,
// 0 = no depth buffer), with the sampling filter and colour format it is read with.
#pragma once

namespace cs {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class RenderTextureFormat { Default, ARGB32, ARGBHalf };

struct RenderTextureDescriptor {
  int width = 0;
  int height = 0;
  int depthBufferBits = 0;
  FilterMode filterMode = FilterMode::Bilinear;
  RenderTextureFormat colorFormat = RenderTextureFormat::Default;

  bool operator==(const RenderTextureDescriptor&) const = default;
};

}  // namespace cs
