// UIRenderer: draws the UI model's canvases with OpenGL ES 3.0.
//
// Screen-overlay canvases (DrawOverlay) go over the finished picture, in pixels with the origin at
// the bottom left, ordered as the UISystem hit-tests them: lower sortingOrder first, equal ones in
// the order they were enabled. World-space canvases (DrawWorldSpace) go into a camera's scene
// after its transparent objects: depth-tested against the scene but not writing depth, farthest
// canvas first, skipped when the camera's culling mask leaves out the canvas node's layer. Inside
// a canvas, a node draws before its children and earlier siblings before later ones, so later
// siblings are on top — the order of the hit test. Inactive nodes, disabled graphics and graphics
// of zero alpha draw nothing.
//
// Image: the sprite (rasterised once per sprite handle into the UI atlas by SpriteRaster) or a
// plain rectangle, multiplied by `color`; rounded shapes nine-sliced so their corners stay round.
// Horizontal and Vertical fills cut the geometry to Image::FilledRect; Radial360 cuts per pixel
// in the shader. Text: UIFont's distance-field glyphs at `fontSize` canvas units (times the node's
// scale), lines split at '\n' (no wrapping), placed in the rect by `alignment`. Colours are
// display colours: what a graphic's `color` says is what the screen shows.
//
// Everything of one call goes into one vertex buffer and one draw. The sprite and glyph caches
// grow when a new sprite or code point first shows; after that a frame allocates nothing.
// Needs a current GL context for its whole life.
#pragma once
#include <GLES3/gl3.h>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/desktop/GlProgram.h"
#include "app/desktop/UIAtlas.h"
#include "app/desktop/UIFont.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIFrame.h"

namespace cs {

class Canvas;
class Image;
class Node;
class Text;
class World;

class UIRenderer {
 public:
  /// nullptr and a message when the shaders do not build or the font cannot be read.
  static std::unique_ptr<UIRenderer> Create(std::string& error, const std::string& fontPath = UIFont::kDefaultPath);
  ~UIRenderer();
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;

  /// Into the bound framebuffer, whose viewport is the whole screen.
  void DrawOverlay(const World& world);
  void DrawWorldSpace(const World& world, const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                      int cullingMask);

  /// Quads drawn by the last call (statistics and tests).
  std::size_t LastQuadCount() const { return _lastQuads; }

 private:
  struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec2 local;  ///< 0..1 across the image's rect, for radial fills
    std::uint32_t color;
    glm::vec4 fill;  ///< x: 0 plain, 1 radial, 2 distance-field text; y amount; z start angle; w direction
  };
  struct SpriteEntry {
    std::shared_ptr<const Sprite> sprite;  // keeps the key's address from being reused
    AtlasRegion region;
    float border = 0.0f;
    bool inAtlas = false;
  };

  UIRenderer() = default;
  const std::vector<Canvas*>* LiveCanvases(const World& world) const;
  void EmitTree(const Node& node, const UIFrame& frame);
  void EmitImage(const Image& image, const UIFrame& frame);
  void EmitText(const Text& text, const UIFrame& frame);
  void EmitClipped(glm::vec2 p0, glm::vec2 p1, glm::vec2 s0, glm::vec2 s1, const Rect& clip, const Rect& whole,
                   const AtlasRegion* region, std::uint32_t color, const glm::vec4& fill);
  void Push(glm::vec2 p, glm::vec2 uv, glm::vec2 local, std::uint32_t color, const glm::vec4& fill);
  const SpriteEntry& EntryOf(const std::shared_ptr<const Sprite>& sprite);
  void Flush(const glm::mat4& matrix, bool depthTested);

  std::unique_ptr<GlProgram> _program;       ///< every kind of quad
  std::unique_ptr<GlProgram> _plainProgram;  ///< the same without radial fills, for batches that have none
  GLint _matrixUniform = -1, _atlasUniform = -1;
  GLint _plainMatrixUniform = -1, _plainAtlasUniform = -1;
  bool _radialFill = false;  ///< a quad in _vertices has a radial fill
  std::unique_ptr<UIAtlas> _atlas;
  std::unique_ptr<UIFont> _font;
  std::unordered_map<const Sprite*, SpriteEntry> _sprites;
  std::vector<std::uint8_t> _scratch;
  std::vector<Vertex> _vertices;
  std::vector<std::pair<float, Canvas*>> _order;
  glm::mat4 _toWorld{1.0f};
  bool _transform = false;
  GLuint _vao = 0, _buffer = 0;
  std::size_t _capacity = 0;
  std::size_t _lastQuads = 0;
};

}  // namespace cs
