// UIAtlas: one RGBA8 texture holding every picture the UI draws — the rasterised sprites, the
// font's glyphs and a white patch for plain rectangles — so a whole canvas draws with one texture.
//
// Regions are packed in shelves (rows of the height of their tallest picture) with a gap of
// kPadding pixels between them so bilinear filtering never bleeds one into the next. Regions are
// never freed: what the UI draws is a small, fixed set (a dozen sprites, the glyphs in use).
// Add returns false when the atlas is full; the caller draws a plain patch instead. Texel rows are
// stored as given (row 0 at the region's origin), so a picture with its top row first has its top
// at the region's lower v. Needs a current GL context for its whole life.
#pragma once
#include <GLES3/gl3.h>
#include <cstdint>
#include <glm/glm.hpp>

namespace cs {

struct AtlasRegion {
  glm::vec2 uvMin{0.0f};  ///< texture coordinates of texel row 0, column 0 (corner)
  glm::vec2 uvMax{0.0f};  ///< of the far corner
  glm::ivec2 size{0};     ///< pixels
};

class UIAtlas {
 public:
  static constexpr int kSize = 1024;
  static constexpr int kPadding = 2;

  UIAtlas();
  ~UIAtlas();
  UIAtlas(const UIAtlas&) = delete;
  UIAtlas& operator=(const UIAtlas&) = delete;

  GLuint Texture() const { return _texture; }
  /// Copies `rgba` (size.x × size.y, straight alpha) into a new region.
  bool Add(glm::ivec2 size, const std::uint8_t* rgba, AtlasRegion& out);
  /// The texture coordinate of the middle of the white patch.
  glm::vec2 WhiteUv() const { return _white; }

 private:
  GLuint _texture = 0;
  int _shelfX = kPadding, _shelfY = kPadding, _shelfHeight = 0;
  glm::vec2 _white{0.0f};
};

}  // namespace cs
