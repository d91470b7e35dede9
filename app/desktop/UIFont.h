// UIFont: the UI's typeface (DejaVu Sans from the fonts-dejavu-core package), its metrics and its
// glyphs baked into the UI atlas as signed distance fields.
//
// Glyphs are baked once, at kBakeSize pixels per em, the first time a code point is drawn (about
// half a millisecond each), so loading the font bakes nothing. A distance field scales to any size on screen or in the
// world with sharp edges: the UI shader turns the distance into coverage over one screen pixel.
// Code points the font lacks draw as the font's missing-glyph box. Metrics are in baked pixels;
// scale them by (size in canvas units) / kBakeSize. Lookups of baked glyphs allocate nothing.
#pragma once
#include <stb_truetype.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/UIAtlas.h"

namespace cs {

class UIFont {
 public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr float kBakeSize = 48.0f;
  /// Distance-field margin around each glyph, in baked pixels.
  static constexpr int kPadding = 6;

  struct Glyph {
    AtlasRegion region;      ///< empty for blank glyphs (space)
    glm::vec2 offset{0.0f};  ///< top-left corner of the bitmap from the pen, baked pixels, y down
    float advance = 0.0f;    ///< baked pixels
    int index = 0;           ///< the font's glyph index (for kerning)
    bool baked = false;
  };

  /// nullptr and a message naming the file when it is missing or not a font.
  static std::unique_ptr<UIFont> Load(const std::string& path, UIAtlas& atlas, std::string& error);

  const Glyph& Get(char32_t codepoint);
  /// Extra advance between two glyphs, baked pixels.
  float Kerning(const Glyph& left, const Glyph& right) const;
  float Ascent() const { return _ascent; }
  float Descent() const { return _descent; }  ///< negative: below the baseline
  float LineHeight() const { return _ascent - _descent + _lineGap; }

 private:
  UIFont(UIAtlas& atlas) : _atlas(atlas) {}
  void Bake(char32_t codepoint, Glyph& glyph);

  UIAtlas& _atlas;
  std::vector<unsigned char> _data;
  stbtt_fontinfo _info{};
  float _scale = 1.0f;
  float _ascent = 0.0f, _descent = 0.0f, _lineGap = 0.0f;
  std::array<Glyph, 128> _ascii{};
  std::unordered_map<char32_t, Glyph> _others;
  std::vector<std::uint8_t> _scratch;
};

}  // namespace cs
