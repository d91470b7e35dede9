// GlRenderTarget: a colour texture the renderer draws into and samples from (a camera's colour
// target, a pass's temporary target), with an optional depth buffer and optional multisampling.
//
// Drawing goes to DrawFramebuffer(). A multisampled target draws into sample renderbuffers and
// resolves into its texture on demand: ReadFramebuffer() and Texture() resolve first when
// something was drawn since the last resolve (MarkDrawn), so readers always see the latest picture
// and a frame that nobody reads pays for no resolve. A single-sampled target draws into its
// texture directly. The texture is RGBA8, clamped at the edges, sampled with the given filter.
//
// Wrap makes a target of a framebuffer someone else owns (the window's): drawing goes straight
// into it, and Texture() copies it into a texture of its own first (when drawn since the last copy),
// since a window's pixels cannot be sampled where they are. Needs a current GL context for its
// whole life.
#pragma once
#include <GLES3/gl3.h>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/render/RenderTextureDescriptor.h"

namespace cs {

class GlRenderTarget {
 public:
  /// nullptr and a message when the driver cannot make it.
  static std::unique_ptr<GlRenderTarget> Create(glm::ivec2 size, bool depth, int samples, FilterMode filter,
                                                std::string& error);
  /// A target over `framebuffer` (not owned; single-sampled) of that size.
  static std::unique_ptr<GlRenderTarget> Wrap(GLuint framebuffer, glm::ivec2 size, bool depth);
  ~GlRenderTarget();
  GlRenderTarget(const GlRenderTarget&) = delete;
  GlRenderTarget& operator=(const GlRenderTarget&) = delete;

  glm::ivec2 Size() const { return _size; }
  int Samples() const { return _samples; }
  bool HasDepth() const { return _depth; }
  FilterMode Filter() const { return _filter; }

  GLuint DrawFramebuffer() const { return _wrapped ? _external : _samples > 0 ? _sampleFramebuffer : _framebuffer; }
  bool IsWrapped() const { return _wrapped; }
  GLuint WrappedFramebuffer() const { return _external; }
  /// Binds the draw framebuffer with a viewport over the whole target and marks it drawn.
  void BindForDrawing();
  void MarkDrawn() { _dirty = true; }
  /// A single-sampled framebuffer holding the latest picture (resolved; the wrapped one as it is).
  GLuint ReadFramebuffer();
  /// The colour texture, resolved.
  GLuint Texture();
  /// Exchanges the colour textures of two plain (single-sampled, owned) targets of one size, each
  /// keeping its own depth buffer and filter: a copy of the whole picture for the price of two
  /// attachments, when the giver's old picture is not needed any more. False (nothing changed) when
  /// either target does not qualify.
  bool SwapColor(GlRenderTarget& other);

 private:
  GlRenderTarget() = default;
  void Resolve();

  glm::ivec2 _size{0};
  int _samples = 0;
  bool _depth = false;
  bool _dirty = false;
  bool _wrapped = false;
  GLuint _external = 0;
  FilterMode _filter = FilterMode::Bilinear;
  GLuint _framebuffer = 0, _texture = 0, _depthBuffer = 0;
  GLuint _sampleFramebuffer = 0, _sampleColor = 0;
};

}  // namespace cs
