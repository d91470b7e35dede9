// SpriteRaster: draws a procedural Sprite into pixels, once, for the UI atlas.
//
// The picture is sprite.pixelSize (at least 1 × 1) in straight-alpha RGBA8, rows from the top.
// Every pixel is the average of 4 × 4 samples, so edges are smooth at the sprite's own size.
// Shapes are laid out in a square of the shorter side, centred: a 128 × 64 Circle is a 64-pixel
// disc in the middle. Fully transparent pixels carry the sprite's colour, so bilinear filtering
// does not darken the edges. Plain shapes take `color` as it is; icons shade it (a coin's rim,
// a box's lid) and add fixed details (banana tips, box tape).
//
// SliceBorder: the rounded shapes (RoundedRect, Gauge) are drawn nine-sliced, so their corners
// keep their roundness whatever the rect's aspect; this is the border in sprite pixels (0 for the
// shapes that are drawn stretched).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/ui/Sprite.h"

namespace cs {

class SpriteRaster {
 public:
  static void Rasterise(const Sprite& sprite, std::vector<std::uint8_t>& rgba);
  static float SliceBorder(const Sprite& sprite);
};

}  // namespace cs
