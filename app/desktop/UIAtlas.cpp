/*
 * Places pictures left to right in one fixed texture and reports where each landed. The
 * constructor allocates the storage, then sends a white patch through the same Add that later
 * callers use. Add moves the shelf cursor first and uploads afterwards, so the cursor fields
 * describe the space already handed out.
 */
#include "app/desktop/UIAtlas.h"

#include <algorithm>
#include <vector>

namespace cs {

UIAtlas::UIAtlas() {
  glGenTextures(1, &_texture);
  glBindTexture(GL_TEXTURE_2D, _texture);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kSize, kSize);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
  AtlasRegion region;
  Add({4, 4}, white.data(), region);
  // The patch spans texels 2 to 6, so its centre is 4/1024; filtering there blends white texels
  // alone.
  _white = (region.uvMin + region.uvMax) * 0.5f;
}

UIAtlas::~UIAtlas() { glDeleteTextures(1, &_texture); }

bool UIAtlas::Add(glm::ivec2 size, const std::uint8_t* rgba, AtlasRegion& out) {
  if (size.x <= 0 || size.y <= 0 || size.x > kSize - 2 * kPadding) return false;
  // With _shelfX at 1000, a 30-pixel picture would need 1000 + 30 + 2 = 1032 > 1024 and starts a
  // new shelf.
  if (_shelfX + size.x + kPadding > kSize) {  // next shelf
    _shelfY += _shelfHeight + kPadding;
    _shelfX = kPadding;
    _shelfHeight = 0;
  }
  if (_shelfY + size.y + kPadding > kSize) return false;
  const glm::ivec2 origin(_shelfX, _shelfY);
  _shelfX += size.x + kPadding;
  _shelfHeight = std::max(_shelfHeight, size.y);

  glBindTexture(GL_TEXTURE_2D, _texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, origin.x, origin.y, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glBindTexture(GL_TEXTURE_2D, 0);
  const float inv = 1.0f / static_cast<float>(kSize);
  out.uvMin = glm::vec2(origin) * inv;
  out.uvMax = glm::vec2(origin + size) * inv;
  out.size = size;
  return true;
}

}  // namespace cs
