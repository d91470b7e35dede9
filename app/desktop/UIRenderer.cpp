/*
 * Turns canvases into one list of coloured, textured triangles on the CPU and draws it with a
 * single call. DrawOverlay and DrawWorldSpace reset the shared buffers, sort the root canvases
 * into _order and walk each with EmitTree. Images and text both pass through EmitClipped to Push,
 * which appends to _vertices; Flush then uploads and draws. New sprites and glyphs enter the atlas
 * during the walk, so the texture is complete before the draw. _transform and _toWorld must be set
 * before a walk because Push applies them at once.
 */
#include "app/desktop/UIRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/desktop/SpriteRaster.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace cs {

namespace {

// vFill is flat because all six vertices of a quad carry the same value, while vLocal is
// interpolated to give each pixel its place in the image.
const char* const kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aFill;
uniform mat4 uMatrix;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vFill;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vColor = aColor;
  vFill = aFill;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// The fragment stage without its version line: it is built twice, with and without the radial
// fill. A software rasteriser runs both sides of a branch under a mask, so a batch with no radial
// fill in it would otherwise pay for an arc tangent on every pixel.
const char* const kFragment = R"(
precision highp float;
uniform sampler2D uAtlas;
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vFill;
out vec4 fragColor;
const float kTurn = 6.28318530718;
void main() {
  vec4 t = texture(uAtlas, vUv);
  vec4 c = vColor;
  if (vFill.x > 1.5) {
    // Distance-field glyph: 0.5 on the outline; blend over about one screen pixel.
    float w = max(fwidth(t.a) * 0.7, 1e-4);
    c.a *= smoothstep(0.5 - w, 0.5 + w, t.a);
  } else {
    c *= t;
#ifdef RADIAL_FILL
    if (vFill.x > 0.5) {
      vec2 d = vLocal - 0.5;
      float turned = mod((atan(d.x, d.y) - vFill.z) * vFill.w, kTurn) / kTurn;
      if (turned > vFill.y) discard;
    }
#endif
  }
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

// Adding 0.5 rounds to nearest: 0.5 becomes 128. Red sits in the lowest byte, so on a
// little-endian machine memory holds r, g, b, a, the order in which the colour attribute reads it.
std::uint32_t Pack(const glm::vec4& c) {
  const glm::vec4 k = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
  return static_cast<std::uint32_t>(k.r) | (static_cast<std::uint32_t>(k.g) << 8) |
         (static_cast<std::uint32_t>(k.b) << 16) | (static_cast<std::uint32_t>(k.a) << 24);
}

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Radial fills measure clockwise from "up"; the origins are bottom, right, top, left.
float StartAngle(int origin) {
  // These angles match atan(d.x, d.y) in the fragment shader, which is 0 straight up and grows
  // towards the right. Any origin other than 1, 2 or 3 starts at the bottom.
  constexpr float kPi = 3.14159265f;
  switch (origin) {
    case 1:
      return 0.5f * kPi;
    case 2:
      return 0.0f;
    case 3:
      return 1.5f * kPi;
    default:
      return kPi;
  }
}

// Decodes one UTF-8 sequence at text[i] and advances i; malformed bytes read as U+FFFD.
char32_t NextCodepoint(const std::string& text, std::size_t& i) {
  // The caller must pass i < text.size(). Each call consumes at least one byte, so loops over a
  // string come to an end.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i++);
  if (b0 < 0x80) return b0;
  // Counts the continuation bytes; -1 marks a stray one in first place. For C3 A9, extra is 1, the
  // mask 0x1F leaves 3, and (3 << 6) | 0x29 gives U+00E9.
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = b0 & (0x3F >> extra);
  for (; extra > 0; --extra) {
    // The offending byte is not consumed and starts the next call, so a cut-off sequence cannot
    // swallow the '\n' or letter after it.
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

bool IsRootOverlay(const Canvas* c) { return !c->IsWorldSpace() && c->IsRootCanvas(); }

}  // namespace

std::unique_ptr<UIRenderer> UIRenderer::Create(std::string& error, const std::string& fontPath) {
  std::unique_ptr<UIRenderer> r(new UIRenderer());
  // GLSL ES wants #version on the very first line, so the define is slotted in between it and the
  // shared body.
  const std::string radial = std::string("#version 300 es\n#define RADIAL_FILL\n") + kFragment;
  const std::string plain = std::string("#version 300 es\n") + kFragment;
  r->_program = GlProgram::Compile("ui", kVertex, radial.c_str(), error);
  if (!r->_program) return nullptr;
  r->_plainProgram = GlProgram::Compile("ui without radial fills", kVertex, plain.c_str(), error);
  if (!r->_plainProgram) return nullptr;
  // Locations are looked up per program, since the linker may number the same uniform differently
  // in each.
  r->_matrixUniform = r->_program->Uniform("uMatrix");
  r->_atlasUniform = r->_program->Uniform("uAtlas");
  r->_plainMatrixUniform = r->_plainProgram->Uniform("uMatrix");
  r->_plainAtlasUniform = r->_plainProgram->Uniform("uAtlas");
  r->_atlas = std::make_unique<UIAtlas>();
  // The font keeps a reference to the atlas, so the atlas is made first; as the later member,
  // _font is also destroyed first.
  r->_font = UIFont::Load(fontPath, *r->_atlas, error);
  if (!r->_font) return nullptr;
  r->_vertices.reserve(6 * 1024);
  r->_order.reserve(32);

  // The early returns above leave both names at 0, which the glDelete calls in the destructor
  // ignore.
  glGenVertexArrays(1, &r->_vao);
  glGenBuffers(1, &r->_buffer);
  glBindVertexArray(r->_vao);
  glBindBuffer(GL_ARRAY_BUFFER, r->_buffer);
  constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  // The vertex array remembers the buffer bound at this point. Flush resizes that same buffer
  // object, so these pointers need no second setup.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, local)));
  glEnableVertexAttribArray(3);
  // GL_TRUE normalises the packed bytes, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(Vertex, color)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, fill)));
  glBindVertexArray(0);
  return r;
}

UIRenderer::~UIRenderer() {
  glDeleteBuffers(1, &_buffer);
  glDeleteVertexArrays(1, &_vao);
}

// A world without a UISystem yields nullptr, and both draw methods then return with a quad count
// of 0.
const std::vector<Canvas*>* UIRenderer::LiveCanvases(const World& world) const {
  UISystem* system = world.GetSystem<UISystem>();
  return system != nullptr ? &system->Canvases(world) : nullptr;
}

void UIRenderer::DrawOverlay(const World& world) {
  _vertices.clear();
  _radialFill = false;
  _order.clear();
  _lastQuads = 0;
  _transform = false;
  const std::vector<Canvas*>* canvases = LiveCanvases(world);
  if (canvases == nullptr) return;
  glm::ivec2 screen{0};
  for (Canvas* c : *canvases) {
    if (!IsRootOverlay(c)) continue;
    // One projection serves the whole batch, sized by the last root overlay canvas in the list.
    // With none, the size stays 0 and nothing is drawn.
    screen = c->ScreenSize();
    // Stable insertion by sortingOrder: equal orders stay in enabling order.
    std::size_t at = _order.size();
    _order.emplace_back();
    // With orders 0 and 2 in place, a canvas of order 1 shifts the 2 one slot up and lands between
    // them.
    while (at > 0 && _order[at - 1].second->sortingOrder > c->sortingOrder) {
      _order[at] = _order[at - 1];
      --at;
    }
    _order[at] = {0.0f, c};
  }
  for (const auto& [unused, canvas] : _order) EmitTree(canvas->GetNode(), canvas->RootFrame());
  if (screen.x <= 0 || screen.y <= 0) return;
  // Pixel (0, 0) maps to the bottom-left corner, and the default depth range of -1 to 1 takes in
  // the z = 0 that Push writes.
  const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(screen.x), 0.0f, static_cast<float>(screen.y));
  Flush(pixels, false);
}

void UIRenderer::DrawWorldSpace(const World& world, const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                                int cullingMask) {
  _vertices.clear();
  _radialFill = false;
  _order.clear();
  _lastQuads = 0;
  const std::vector<Canvas*>* canvases = LiveCanvases(world);
  if (canvases == nullptr) return;
  for (Canvas* c : *canvases) {
    if (!c->IsWorldSpace() || !c->IsRootCanvas()) continue;
    const int layer = c->GetNode().Layer();
    // The range test comes first because shifting by a negative amount or by 32 and more is
    // undefined. Layer 5 then tests bit 32 of the mask.
    if (layer < 0 || layer > 31 || (static_cast<unsigned>(cullingMask) & (1u << layer)) == 0) continue;
    const glm::vec3 d = c->GetNode().Position() - cameraPosition;
    // The squared distance sorts the same way as the distance and saves a square root.
    const float distance = glm::dot(d, d);
    // Farthest first, so nearer labels blend over farther ones.
    std::size_t at = _order.size();
    _order.emplace_back();
    while (at > 0 && _order[at - 1].first < distance) {
      _order[at] = _order[at - 1];
      --at;
    }
    _order[at] = {distance, c};
  }
  _transform = true;
  for (const auto& [unused, canvas] : _order) {
    // Baking each canvas's matrix into its vertices lets canvases with different placements share
    // one draw. At 0.01 metresPerUnit, 100 canvas units span 1 unit of the node's space.
    _toWorld =
        glm::scale(canvas->GetNode().LocalToWorld(), glm::vec3(canvas->metresPerUnit, canvas->metresPerUnit, 1.0f));
    EmitTree(canvas->GetNode(), canvas->RootFrame());
  }
  _transform = false;
  Flush(viewProjection, true);
}

// The order of appending is the order of blending, so the node's own graphics must go in before
// the recursion. An inactive child is skipped with everything below it.
void UIRenderer::EmitTree(const Node& node, const UIFrame& frame) {
  for (std::size_t i = 0, n = node.ComponentCount(); i < n; ++i) {
    const Component* c = node.ComponentAt(i);
    if (!c->IsActiveAndEnabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(c)) {
      EmitImage(*image, frame);
    } else if (const auto* text = dynamic_cast<const Text*>(c)) {
      EmitText(*text, frame);
    }
  }
  for (std::size_t i = 0, n = node.ChildCount(); i < n; ++i) {
    const Node& child = *node.Child(i);
    if (child.ActiveInHierarchy()) EmitTree(child, frame.Child(child));
  }
}

// Rasterises on first sight and returns the cached entry afterwards. A sprite the atlas refused is
// cached too, with inAtlas false, so it is not rasterised again every frame and draws as a plain
// rectangle.
const UIRenderer::SpriteEntry& UIRenderer::EntryOf(const std::shared_ptr<const Sprite>& sprite) {
  const auto it = _sprites.find(sprite.get());
  if (it != _sprites.end()) return it->second;
  SpriteEntry entry;
  entry.sprite = sprite;
  SpriteRaster::Rasterise(*sprite, _scratch);
  // The same lower limit of 1 × 1 that the rasteriser applies, so the size agrees with the pixels
  // in _scratch.
  const glm::ivec2 size = glm::max(sprite->pixelSize, glm::ivec2(1));
  entry.inAtlas = _atlas->Add(size, _scratch.data(), entry.region);
  entry.border = entry.inAtlas ? SpriteRaster::SliceBorder(*sprite) : 0.0f;
  return _sprites.emplace(sprite.get(), std::move(entry)).first->second;
}

void UIRenderer::EmitImage(const Image& image, const UIFrame& frame) {
  if (image.color.a <= 0.0f) return;
  const Rect rect = frame.CanvasRect();
  if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
  glm::vec4 fill(0.0f);
  if (image.fillMethod != Image::FillMethod::None) {
    if (image.FillAmount() <= 0.0f) return;
    // A full circle cuts nothing, so it stays a plain quad and does not force the costlier shader
    // on the batch.
    if (image.fillMethod == Image::FillMethod::Radial360 && image.FillAmount() < 1.0f) {
      // With origin 2, amount 0.25 and clockwise, a pixel up and to the right at 45 degrees has
      // turned 0.125 and is kept; one straight left has turned 0.75 and is discarded.
      fill = {1.0f, image.FillAmount(), StartAngle(image.fillOrigin), image.fillClockwise ? 1.0f : -1.0f};
    }
  }
  const Rect clip = image.FilledRect(rect);
  const std::uint32_t color = Pack(image.color);
  const SpriteEntry* entry = image.sprite ? &EntryOf(image.sprite) : nullptr;
  const AtlasRegion* region = entry != nullptr && entry->inAtlas ? &entry->region : nullptr;
  const glm::vec2 lo = rect.Min(), hi = rect.Max();
  if (region == nullptr || entry->border <= 0.0f) {
    EmitClipped(lo, hi, {0, 0}, {1, 1}, clip, rect, region, color, fill);
    return;
  }
  // Nine slices: the corners keep the sprite's rounding, scaled with the rect's shorter side.
  const glm::vec2 spriteSize(region->size);
  const float shorter = std::min(spriteSize.x, spriteSize.y);
  // A 64 × 64 sprite with border 16 in a 200 × 40 rect gets corners of 16 * 40 / 64 = 10 units.
  const float border = entry->border * std::min(rect.size.x, rect.size.y) / shorter;
  // The cap at half the rect keeps the left and right, or lower and upper, cuts from crossing.
  const glm::vec2 b = glm::min(glm::vec2(border), rect.size * 0.5f);
  const glm::vec2 sb = glm::vec2(entry->border) / spriteSize;
  const float xs[4] = {lo.x, lo.x + b.x, hi.x - b.x, hi.x};
  const float ys[4] = {lo.y, lo.y + b.y, hi.y - b.y, hi.y};
  const float us[4] = {0.0f, sb.x, 1.0f - sb.x, 1.0f};
  const float vs[4] = {0.0f, sb.y, 1.0f - sb.y, 1.0f};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      EmitClipped({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, clip, rect, region,
                  color, fill);
    }
  }
}

// Cuts the quad p0..p1 to the clip and trims its sprite coordinates s0..s1 in the same proportion,
// so a partial fill reveals the picture instead of squeezing it. A quad from 0 to 100 clipped at
// 30 ends at sprite coordinate 0.3.
void UIRenderer::EmitClipped(glm::vec2 p0, glm::vec2 p1, glm::vec2 s0, glm::vec2 s1, const Rect& clip,
                             const Rect& whole, const AtlasRegion* region, std::uint32_t color, const glm::vec4& fill) {
  const glm::vec2 c0 = glm::max(p0, clip.Min()), c1 = glm::min(p1, clip.Max());
  // Passing this test also proves p1 > p0 on both axes, so the division by span below cannot be by
  // zero.
  if (c0.x >= c1.x || c0.y >= c1.y) return;
  const glm::vec2 span = p1 - p0;
  const glm::vec2 t0 = (c0 - p0) / span, t1 = (c1 - p0) / span;
  const glm::vec2 a = glm::mix(s0, s1, t0), b = glm::mix(s0, s1, t1);
  // Sprite coordinates have y up; the atlas holds the picture's top row first.
  const auto uv = [region, this](glm::vec2 s) {
    if (region == nullptr) return _atlas->WhiteUv();
    return glm::vec2(glm::mix(region->uvMin.x, region->uvMax.x, s.x),
                     glm::mix(region->uvMin.y, region->uvMax.y, 1.0f - s.y));
  };
  // Measured against the whole image and not the slice, so a radial fill sweeps across all nine
  // slices as one.
  const auto local = [&whole](glm::vec2 p) { return (p - whole.Min()) / whole.size; };
  const glm::vec2 q00 = c0, q10{c1.x, c0.y}, q01{c0.x, c1.y}, q11 = c1;
  const glm::vec2 u00 = uv(a), u10 = uv({b.x, a.y}), u01 = uv({a.x, b.y}), u11 = uv(b);
  // Two triangles without an index buffer; Flush counts on exactly six vertices per quad.
  Push(q00, u00, local(q00), color, fill);
  Push(q10, u10, local(q10), color, fill);
  Push(q11, u11, local(q11), color, fill);
  Push(q00, u00, local(q00), color, fill);
  Push(q11, u11, local(q11), color, fill);
  Push(q01, u01, local(q01), color, fill);
}

void UIRenderer::Push(glm::vec2 p, glm::vec2 uv, glm::vec2 local, std::uint32_t color, const glm::vec4& fill) {
  const glm::vec3 position = _transform ? glm::vec3(_toWorld * glm::vec4(p, 0.0f, 1.0f)) : glm::vec3(p, 0.0f);
  _vertices.push_back({position, uv, local, color, fill});
  // The bounds mirror the shader's own thresholds: kind 1 needs the radial program, while kind 2,
  // text, works in either.
  _radialFill = _radialFill || (fill.x > 0.5f && fill.x < 1.5f);
}

void UIRenderer::EmitText(const Text& text, const UIFrame& frame) {
  if (text.text.empty() || text.color.a <= 0.0f || text.fontSize <= 0) return;
  const Rect rect = frame.CanvasRect();
  // Font size 24 at scale 1 gives k = 0.5 canvas units per baked pixel. The absolute value keeps
  // glyphs upright under a mirrored scale.
  const glm::vec2 k = glm::abs(frame.scale) * (static_cast<float>(text.fontSize) / UIFont::kBakeSize);
  if (k.x <= 0.0f || k.y <= 0.0f) return;
  const std::uint32_t color = Pack(text.color);
  const glm::vec4 fill(2.0f, 0.0f, 0.0f, 0.0f);
  const std::string& s = text.text;

  int lines = 1;
  // A trailing '\n' counts as one more, empty line, in step with the layout loop below.
  for (char ch : s) lines += ch == '\n' ? 1 : 0;
  const float lineHeight = _font->LineHeight() * k.y;
  // The first line takes ascent plus descent and each further one a full line height, so no line
  // gap hangs below the last line.
  const float block = (_font->Ascent() - _font->Descent()) * k.y + static_cast<float>(lines - 1) * lineHeight;
  // The alignment value counts row by row: 5 gives column 2 and row 1, right and middle.
  const int column = static_cast<int>(text.alignment) % 3;  // left, centre, right
  const int row = static_cast<int>(text.alignment) / 3;     // upper, middle, lower
  const float top = row == 0 ? rect.Max().y : row == 1 ? rect.Center().y + 0.5f * block : rect.Min().y + block;
  float baseline = top - _font->Ascent() * k.y;

  std::size_t i = 0;
  // The <= gives the empty line after a final '\n' its pass; i = end + 1 then steps beyond the
  // size and ends the loop.
  while (i <= s.size()) {
    std::size_t end = s.find('\n', i);
    if (end == std::string::npos) end = s.size();
    // Measure the line, then lay it out.
    float width = 0.0f;
    const UIFont::Glyph* previous = nullptr;
    // This pass must add kerning and advances exactly as the drawing pass does, or centred and
    // right-aligned lines would drift.
    for (std::size_t j = i; j < end;) {
      const UIFont::Glyph& g = _font->Get(NextCodepoint(s, j));
      if (previous != nullptr) width += _font->Kerning(*previous, g) * k.x;
      width += g.advance * k.x;
      previous = &g;
    }
    float pen = column == 0 ? rect.Min().x : column == 1 ? rect.Center().x - 0.5f * width : rect.Max().x - width;
    previous = nullptr;
    for (std::size_t j = i; j < end;) {
      const UIFont::Glyph& g = _font->Get(NextCodepoint(s, j));
      if (previous != nullptr) pen += _font->Kerning(*previous, g) * k.x;
      if (g.region.size.x > 0) {
        // Glyph offsets run downwards while canvas y runs up, hence the subtraction. With offset.y
        // -40, height 52 and k 0.5, the quad reaches from 6 below the baseline to 20 above it.
        const glm::vec2 p0{pen + g.offset.x * k.x, baseline - (g.offset.y + static_cast<float>(g.region.size.y)) * k.y};
        const glm::vec2 p1{p0.x + static_cast<float>(g.region.size.x) * k.x, baseline - g.offset.y * k.y};
        // The glyph's own box serves as the clip, so text longer than its rect runs past the edge
        // uncut.
        const Rect whole{p0, p1 - p0};
        EmitClipped(p0, p1, {0, 0}, {1, 1}, whole, whole, &g.region, color, fill);
      }
      pen += g.advance * k.x;
      previous = &g;
    }
    baseline -= lineHeight;
    i = end + 1;
  }
}

void UIRenderer::Flush(const glm::mat4& matrix, bool depthTested) {
  // Set before the early return, so an empty batch reports 0 quads.
  _lastQuads = _vertices.size() / 6;
  if (_vertices.empty()) return;
  const std::size_t bytes = _vertices.size() * sizeof(Vertex);
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
  // Growing to at least double keeps reallocation rare: from 100 kB, a need of 110 kB gives 200
  // kB.
  if (bytes > _capacity) _capacity = std::max(bytes, _capacity * 2);
  // Orphaning the old storage spares the driver a wait for last frame's draw.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());

  const GlProgram& program = _radialFill ? *_program : *_plainProgram;
  glUseProgram(program.Id());
  glUniformMatrix4fv(_radialFill ? _matrixUniform : _plainMatrixUniform, 1, GL_FALSE, glm::value_ptr(matrix));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _atlas->Texture());
  glUniform1i(_radialFill ? _atlasUniform : _plainAtlasUniform, 0);
  // World-space canvases can be seen from behind and scales can mirror a quad, so neither winding
  // may be culled.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  if (depthTested) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 drawn over an opaque pixel stays 1.0,
  // where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(_vao);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // Depth writes have to come back on, since glClear leaves the depth buffer untouched while the
  // mask is off. Depth test and culling stay as set above.
  glDepthMask(GL_TRUE);
}

}  // namespace cs
