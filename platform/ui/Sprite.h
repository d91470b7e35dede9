// Sprite: a named picture for UI images, described as a procedural shape rather than a file.
//
// The renderer draws `shape` into a texture of `pixelSize` pixels once and caches it by name;
// `color` is the shape's own colour (the Image's colour multiplies it). `cornerRadius` is for the
// rounded shapes, as a fraction of the shorter side (0..0.5); `thickness` is the stroke width of the
// outlined shapes (ring, check, cross, gauge frame) as a fraction of the shorter side.
// Sprites are immutable once registered and shared by handle (std::shared_ptr<const Sprite>).
#pragma once
#include <glm/glm.hpp>
#include <string>

namespace cs {

struct Sprite {
  enum class Shape {
    Square,
    Circle,
    RoundedRect,
    Ring,
    Arrow,        ///< pointing up (+y)
    Check,
    Cross,
    Coin,
    Banana,
    Gauge,        ///< a rounded bar frame for fill images
    Exclamation,
    Box,          ///< a closed cardboard box seen from the front
  };

  std::string name;
  Shape shape = Shape::Square;
  glm::vec4 color{1.0f};
  glm::ivec2 pixelSize{64, 64};
  float cornerRadius = 0.0f;
  float thickness = 0.15f;
};

}  // namespace cs
