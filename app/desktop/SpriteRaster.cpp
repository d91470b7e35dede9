/*
 * Turns a Sprite's shape, colour and size into RGBA pixels without any image file. Rasterise takes
 * a grid of sample points in each pixel, asks SampleAt for the colour at each one, and averages
 * them into smooth edges. Shapes are defined in units of the picture's shorter side, so they keep
 * their proportions at any size. SliceBorder works on the same sprite fields but returns a width
 * in pixels.
 */
#include "app/desktop/SpriteRaster.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace cs {

namespace {

using Shape = Sprite::Shape;

// Projects p onto the line through a and b, then clamps to the ends, which gives strokes round
// caps. The points a and b must differ, or the division is 0/0.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

// Signed distance to a box of half size `half` with corners rounded by `r` (negative inside).
float RoundBox(glm::vec2 p, glm::vec2 half, float r) {
  // A radius above the shorter half side would turn the box inside out, so it stops there and
  // yields a pill or a disc.
  r = std::min(r, std::min(half.x, half.y));
  const glm::vec2 q = glm::abs(p) - half + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Scales the colour and leaves alpha alone, so shaded parts are as opaque as the rest.
glm::vec4 Shade(glm::vec4 c, float k) { return {glm::vec3(c) * k, c.a}; }

// The colour of the shape at `p`: centred, the shorter side spanning -0.5..0.5, y up.
// `half` is the half size of the whole picture in the same units.
glm::vec4 SampleAt(const Sprite& s, glm::vec2 p, glm::vec2 half) {
  const glm::vec4 none(0.0f);
  const glm::vec4 c = s.color;
  // The lower bound keeps strokes from vanishing; at 0.5 a Ring closes into a full disc.
  const float t = std::clamp(s.thickness, 0.01f, 0.5f);
  const float r = glm::length(p);
  switch (s.shape) {
    case Shape::Square:
      return c;
    case Shape::Circle:
      return r <= 0.5f ? c : none;
    case Shape::RoundedRect:
      // The shorter half side is 0.5, so the product equals cornerRadius: 0.25 rounds by a quarter
      // of the shorter side.
      return RoundBox(p, half, s.cornerRadius * 2.0f * std::min(half.x, half.y)) <= 0.0f ? c : none;
    case Shape::Ring:
      return r <= 0.5f && r >= 0.5f - t ? c : none;
    case Shape::Arrow: {
      // The head narrows linearly from a half width of 0.45 at y = 0 to nothing at y = 0.5; at y =
      // 0.25 it is 0.225.
      const bool head = p.y >= 0.0f && p.y <= 0.5f && std::abs(p.x) <= 0.45f * (0.5f - p.y) / 0.5f;
      const bool shaft = p.y < 0.0f && p.y >= -0.45f && std::abs(p.x) <= 0.17f;
      return head || shaft ? c : none;
    }
    case Shape::Check: {
      // The two strokes share the point (-0.10, -0.24), and taking the nearer distance joins them
      // without a seam.
      const float d = std::min(SegmentDistance(p, {-0.34f, 0.02f}, {-0.10f, -0.24f}),
                               SegmentDistance(p, {-0.10f, -0.24f}, {0.36f, 0.30f}));
      return d <= t * 0.5f ? c : none;
    }
    case Shape::Cross: {
      const float d = std::min(SegmentDistance(p, {-0.32f, -0.32f}, {0.32f, 0.32f}),
                               SegmentDistance(p, {-0.32f, 0.32f}, {0.32f, -0.32f}));
      return d <= t * 0.5f ? c : none;
    }
    case Shape::Coin: {
      if (r > 0.5f) return none;
      if (r > 0.43f) return Shade(c, 0.72f);                                                              // rim
      if (r > 0.30f && r < 0.35f) return Shade(c, 0.82f);                                                 // inner ring
      if (glm::length(p - glm::vec2(-0.12f, 0.14f)) < 0.08f) return glm::mix(c, glm::vec4(1.0f), 0.45f);  // glint
      return c;
    }
    case Shape::Banana: {
      // A crescent: inside one disc, outside another a little above it; brown tips at the ends.
      const glm::vec2 q = p + glm::vec2(0.0f, 0.075f);
      // On the centre line the crescent runs from q.y = -0.2, the bottom of the first disc, to
      // -0.02, the bottom of the second.
      const bool in = glm::length(q - glm::vec2(0.0f, 0.3f)) <= 0.5f && glm::length(q - glm::vec2(0.0f, 0.5f)) > 0.52f;
      if (!in) return none;
      if (std::abs(q.x) > 0.42f) return {0.45f, 0.30f, 0.12f, c.a};
      return q.y < -0.12f ? Shade(c, 0.88f) : c;
    }
    case Shape::Gauge: {
      const float d = RoundBox(p, half, s.cornerRadius * 2.0f * std::min(half.x, half.y));
      if (d > 0.0f) return none;
      // Distance is negative inside, so the frame is a band t / 2 wide lying within the outline.
      if (d > -t * 0.5f) return c;                 // the frame
      return {glm::vec3(c) * 0.25f, c.a * 0.45f};  // a dim backing under the fill
    }
    case Shape::Exclamation: {
      const bool bar = SegmentDistance(p, {0.0f, 0.38f}, {0.0f, -0.06f}) <= 0.09f;
      const bool dot = glm::length(p - glm::vec2(0.0f, -0.32f)) <= 0.1f;
      return bar || dot ? c : none;
    }
    case Shape::Box: {
      const glm::vec4 tape(0.93f, 0.85f, 0.62f, c.a);
      if (std::abs(p.x) <= 0.48f && p.y >= 0.26f && p.y <= 0.42f) {  // the lid
        return std::abs(p.x) <= 0.07f ? Shade(tape, 0.92f) : Shade(c, 0.82f);
      }
      if (std::abs(p.x) <= 0.44f && p.y >= -0.42f && p.y < 0.26f) {  // the front
        // Tested before the edges, so order decides which colour wins.
        if (std::abs(p.x) <= 0.07f && p.y > 0.05f) return tape;
        if (std::abs(p.x) > 0.40f || p.y < -0.38f) return Shade(c, 0.7f);  // edges
        return c;
      }
      return none;
    }
  }
  // Reached only by a shape value that matches no case; it draws nothing.
  return none;
}

}  // namespace

void SpriteRaster::Rasterise(const Sprite& sprite, std::vector<std::uint8_t>& rgba) {
  // Sizes below 1 become 1, so there is a pixel to write and side is never zero.
  const int w = std::max(sprite.pixelSize.x, 1), h = std::max(sprite.pixelSize.y, 1);
  const float side = static_cast<float>(std::min(w, h));
  // A 64x32 picture has side 32 and half (1.0, 0.5).
  const glm::vec2 half(0.5f * static_cast<float>(w) / side, 0.5f * static_cast<float>(h) / side);
  rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  constexpr int kSub = 4;
  const glm::vec3 fallback = glm::clamp(glm::vec3(sprite.color), 0.0f, 1.0f);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      glm::vec4 sum(0.0f);  // premultiplied
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          // Four samples per axis sit at 0.125, 0.375, 0.625 and 0.875 of the pixel.
          const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSub;
          const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSub;
          // Row 0 is the top of the picture.
          const glm::vec2 p((px - 0.5f * static_cast<float>(w)) / side, (0.5f * static_cast<float>(h) - py) / side);
          const glm::vec4 c = glm::clamp(SampleAt(sprite, p, half), 0.0f, 1.0f);
          // Weighting by alpha keeps the black of empty samples out of the edge colour.
          sum += glm::vec4(glm::vec3(c) * c.a, c.a);
        }
      }
      sum /= static_cast<float>(kSub * kSub);
      // Undoes the weighting. With 8 of 16 samples opaque red, the sum averages to (0.5, 0, 0,
      // 0.5) and gives pure red with alpha 128. Fully empty pixels take the sprite's colour
      // instead of black, so filtering between neighbours does not darken the rim.
      const glm::vec3 straight = sum.a > 0.0f ? glm::vec3(sum) / sum.a : fallback;
      std::uint8_t* out =
          &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
      for (int i = 0; i < 3; ++i)
        out[i] = static_cast<std::uint8_t>(std::lround(glm::clamp(straight[i], 0.0f, 1.0f) * 255.0f));
      out[3] = static_cast<std::uint8_t>(std::lround(sum.a * 255.0f));
    }
  }
}

// Gives the border in pixels that holds the rounded corners, or 0 for shapes without them. It
// never exceeds half the shorter side, so opposite borders cannot overlap: at 32x32, a radius of
// 0.25 gives 9, while 0.5 gives 16 and not 17.
float SpriteRaster::SliceBorder(const Sprite& sprite) {
  if (sprite.shape != Shape::RoundedRect && sprite.shape != Shape::Gauge) return 0.0f;
  const float side = static_cast<float>(std::max(std::min(sprite.pixelSize.x, sprite.pixelSize.y), 1));
  // One pixel more than the radius takes in the anti-aliased rim.
  return std::min(std::clamp(sprite.cornerRadius, 0.0f, 0.5f) * side + 1.0f, 0.5f * side);
}

}  // namespace cs
