/*
 * Opens a TrueType file with stb_truetype and turns its outlines into distance-field bitmaps on
 * demand. Load prepares the metrics; Get finds a glyph's slot and calls Bake on first use, which
 * measures the glyph and copies its field into the shared atlas. The atlas is held by reference
 * and has to outlive the font.
 */
#include "app/desktop/UIFont.h"

#include <fmt/format.h>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace cs {

std::unique_ptr<UIFont> UIFont::Load(const std::string& path, UIAtlas& atlas, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = fmt::format("the UI font {} cannot be read ({}); it comes with the fonts-dejavu-core package", path,
                        std::strerror(errno));
    return nullptr;
  }
  std::unique_ptr<UIFont> font(new UIFont(atlas));
  font->_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const int offset = stbtt_GetFontOffsetForIndex(font->_data.data(), 0);
  // _info keeps pointers into _data, so the bytes must stay in place for as long as the font is
  // used.
  if (font->_data.empty() || offset < 0 || stbtt_InitFont(&font->_info, font->_data.data(), offset) == 0) {
    error = fmt::format("the UI font {} is not a TrueType font", path);
    return nullptr;
  }
  font->_scale = stbtt_ScaleForMappingEmToPixels(&font->_info, kBakeSize);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&font->_info, &ascent, &descent, &lineGap);
  font->_ascent = static_cast<float>(ascent) * font->_scale;
  font->_descent = static_cast<float>(descent) * font->_scale;
  font->_lineGap = static_cast<float>(lineGap) * font->_scale;
  // Glyphs are baked when first drawn: baking all of printable ASCII here took about half of the
  // start-up, for glyphs most screens never show.
  return font;
}

const UIFont::Glyph& UIFont::Get(char32_t codepoint) {
  // References stay valid while other glyphs are added, because unordered_map does not move its
  // elements; EmitText relies on this for kerning.
  Glyph& glyph = codepoint < _ascii.size() ? _ascii[codepoint] : _others[codepoint];
  if (!glyph.baked) Bake(codepoint, glyph);
  return glyph;
}

void UIFont::Bake(char32_t codepoint, Glyph& glyph) {
  // Set before the work, so a blank glyph or one the atlas refuses is not tried again on each
  // lookup.
  glyph.baked = true;
  glyph.index = stbtt_FindGlyphIndex(&_info, static_cast<int>(codepoint));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&_info, glyph.index, &advance, &bearing);
  glyph.advance = static_cast<float>(advance) * _scale;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  // The field is 0.5 on the outline and falls by 0.5 over kPadding pixels on either side.
  constexpr unsigned char kOnEdge = 128;
  // 128 / 6 is about 21.3 steps per pixel, so the field reaches 0 six pixels outside the outline.
  constexpr float kPerPixel = 128.0f / kPadding;
  unsigned char* field =
      stbtt_GetGlyphSDF(&_info, _scale, glyph.index, kPadding, kOnEdge, kPerPixel, &w, &h, &xoff, &yoff);
  if (field == nullptr) return;  // blank (space)
  _scratch.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (std::size_t i = 0, n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h); i < n; ++i) {
    _scratch[4 * i + 0] = _scratch[4 * i + 1] = _scratch[4 * i + 2] = 255;
    _scratch[4 * i + 3] = field[i];
  }
  stbtt_FreeSDF(field, nullptr);
  // If the atlas is full the region keeps size 0: the glyph is not drawn, but its advance still
  // moves the pen.
  if (_atlas.Add({w, h}, _scratch.data(), glyph.region))
    glyph.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
}

float UIFont::Kerning(const Glyph& left, const Glyph& right) const {
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&_info, left.index, right.index)) * _scale;
}

}  // namespace cs
