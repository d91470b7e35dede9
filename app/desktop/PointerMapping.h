// PointerMapping: window coordinates of mouse and touch to the game's pointer pixels.
//
// The game reads pointer positions in drawable pixels with the origin at the bottom left. SDL
// gives mouse positions in window coordinates (points, origin top left), which differ from
// drawable pixels on high-DPI screens, and touch positions normalised to 0..1 over the window.
// A mouse position maps to the centre of the pixel under it.
#pragma once
#include <glm/glm.hpp>

namespace cs {

struct PointerMapping {
  glm::ivec2 windowSize{1, 1};    ///< SDL_GetWindowSize
  glm::ivec2 drawableSize{1, 1};  ///< SDL_GL_GetDrawableSize

  glm::vec2 FromMouse(int x, int y) const;
  glm::vec2 FromTouch(float normalisedX, float normalisedY) const;
};

}  // namespace cs
