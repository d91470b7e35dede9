/*
 * Builds colour targets in OpenGL and keeps the readable picture in step with what was drawn. An
 * owned target draws into its texture, or into sample renderbuffers when multisampled; a wrapped
 * one draws into a framebuffer it doesn't own. Binding for drawing sets a dirty flag, and the read
 * accessors go through one resolve step that copies only when that flag or a missing texture
 * demands it. Creating, copying and swapping leave framebuffer 0 bound, so a caller must bind its
 * target again before drawing on.
 */
#include "app/desktop/GlRenderTarget.h"

#include <fmt/format.h>
#include <algorithm>
#include <utility>

namespace cs {

std::unique_ptr<GlRenderTarget> GlRenderTarget::Create(glm::ivec2 size, bool depth, int samples, FilterMode filter,
                                                       std::string& error) {
  GLint maxSamples = 0, maxSize = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  if (size.x <= 0 || size.y <= 0 || size.x > maxSize || size.y > maxSize) {
    error =
        fmt::format("a {}x{} render target is outside what the GL driver can make (1..{})", size.x, size.y, maxSize);
    return nullptr;
  }
  // Owned from here on, so a later failure return frees whatever GL objects exist by then through
  // the destructor.
  std::unique_ptr<GlRenderTarget> t(new GlRenderTarget());
  t->_size = size;
  t->_depth = depth;
  t->_filter = filter;
  // Asking for 4 where the driver's maximum is 2 gives 2, and a negative count gives 0; Samples()
  // reports this result, not the request.
  t->_samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
  if (t->_samples == 1) t->_samples = 0;  // one sample is a plain target that costs a resolve

  const GLint glFilter = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  glGenTextures(1, &t->_texture);
  glBindTexture(GL_TEXTURE_2D, t->_texture);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &t->_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t->_framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->_texture, 0);
  if (depth) {
    glGenRenderbuffers(1, &t->_depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, t->_depthBuffer);
    // With a count of 0 this allocates ordinary single-sampled storage, so one call serves both
    // kinds of target.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, t->_samples, GL_DEPTH_COMPONENT24, size.x, size.y);
  }
  // Depth belongs on the framebuffer that is drawn into. A multisampled depth buffer beside the
  // single-sampled texture would make this framebuffer incomplete.
  if (t->_samples == 0) {
    if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->_depthBuffer);
  }
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // Skipped when the first check failed, so that its status survives to the error message.
  if (status == GL_FRAMEBUFFER_COMPLETE && t->_samples > 0) {
    glGenRenderbuffers(1, &t->_sampleColor);
    glBindRenderbuffer(GL_RENDERBUFFER, t->_sampleColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, t->_samples, GL_RGBA8, size.x, size.y);
    glGenFramebuffers(1, &t->_sampleFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t->_sampleFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->_sampleColor);
    if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->_depthBuffer);
    status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = fmt::format("the GL driver cannot make a {}x{} render target with {} samples (status 0x{:x})", size.x,
                        size.y, t->_samples, status);
    return nullptr;
  }
  return t;
}

// Makes no GL calls: the texture and its framebuffer stay 0 until Resolve first needs them.
std::unique_ptr<GlRenderTarget> GlRenderTarget::Wrap(GLuint framebuffer, glm::ivec2 size, bool depth) {
  std::unique_ptr<GlRenderTarget> t(new GlRenderTarget());
  t->_wrapped = true;
  t->_external = framebuffer;
  t->_size = size;
  t->_depth = depth;
  return t;
}

// GL ignores the name 0 in these calls, so objects that were never made need no test. The wrapped
// framebuffer is left to its owner.
GlRenderTarget::~GlRenderTarget() {
  glDeleteFramebuffers(1, &_framebuffer);
  glDeleteFramebuffers(1, &_sampleFramebuffer);
  glDeleteTextures(1, &_texture);
  glDeleteRenderbuffers(1, &_depthBuffer);
  glDeleteRenderbuffers(1, &_sampleColor);
}

void GlRenderTarget::BindForDrawing() {
  glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
  glViewport(0, 0, _size.x, _size.y);
  _dirty = true;
}

void GlRenderTarget::Resolve() {
  if (_wrapped) {
    // A missing texture forces the first copy even if nothing was marked drawn.
    if (!_dirty && _texture != 0) return;
    if (_texture == 0) {  // made on first use: most frames never sample the window
      glGenTextures(1, &_texture);
      glBindTexture(GL_TEXTURE_2D, _texture);
      glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, _size.x, _size.y);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glBindTexture(GL_TEXTURE_2D, 0);
      glGenFramebuffers(1, &_framebuffer);
      glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _external);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffer);
    glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _dirty = false;
    return;
  }
  if (_samples == 0 || !_dirty) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _sampleFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffer);
  // Multisampled blits in ES 3.0 require identical source and target rectangles, so any scaling
  // has to happen after this.
  glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  _dirty = false;
}

bool GlRenderTarget::SwapColor(GlRenderTarget& other) {
  const auto plain = [](const GlRenderTarget& t) { return !t._wrapped && t._samples == 0 && t._texture != 0; };
  // Sizes must match because each depth buffer stays behind and is paired with the incoming
  // texture.
  if (&other == this || !plain(*this) || !plain(other) || _size != other._size) return false;
  std::swap(_texture, other._texture);
  for (GlRenderTarget* t : {this, &other}) {
    // Filtering is texture state and travels with the swap, so each target sets its own again. The
    // framebuffers also still point at the old textures until reattached: with textures 5 and 8,
    // the first target draws into 8 afterwards.
    const GLint filter = t->_filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glBindTexture(GL_TEXTURE_2D, t->_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindFramebuffer(GL_FRAMEBUFFER, t->_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->_texture, 0);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

GLuint GlRenderTarget::ReadFramebuffer() {
  // Returns before Resolve, leaving the dirty flag set, so a later Texture() still makes its copy.
  if (_wrapped) return _external;
  Resolve();
  return _framebuffer;
}

GLuint GlRenderTarget::Texture() {
  Resolve();
  return _texture;
}

}  // namespace cs
