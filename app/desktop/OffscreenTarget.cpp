/*
 * Draws a picture of a fixed size away from the window and saves it as a PNG. The expected order
 * is Create, Bind, the draw calls, ReadRgb, then WritePng with the bytes ReadRgb filled in. Create
 * and ReadRgb both leave framebuffer 0 bound, so Bind must come after Create and again before
 * drawing more once a picture has been read. Failures come back as a null pointer or false, with
 * the reason in the caller's error string.
 */
#include "app/desktop/OffscreenTarget.h"

#include <fmt/format.h>
#include <stb_image_write.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace cs {

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(glm::ivec2 size, int samples, std::string& error) {
  GLint maxSamples = 0, maxSize = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  // Checked before any GL object is made. A zero or negative size would also wrap to a huge count
  // when ReadRgb casts it to size_t.
  if (size.x <= 0 || size.y <= 0 || size.x > maxSize || size.y > maxSize) {
    error = fmt::format("a {}x{} picture is outside what the GL driver can render (1..{})", size.x, size.y, maxSize);
    return nullptr;
  }
  std::unique_ptr<OffscreenTarget> t(new OffscreenTarget());
  t->_size = size;
  // Asking for 16 samples on a driver that allows 4 gives 4; a negative request becomes 0.
  samples = std::clamp(samples, 0, static_cast<int>(maxSamples));

  glGenRenderbuffers(1, &t->_colorSamples);
  glBindRenderbuffer(GL_RENDERBUFFER, t->_colorSamples);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
  glGenRenderbuffers(1, &t->_depthSamples);
  glBindRenderbuffer(GL_RENDERBUFFER, t->_depthSamples);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
  glGenFramebuffers(1, &t->_drawFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t->_drawFramebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->_colorSamples);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->_depthSamples);
  const GLenum drawStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);

  // The same RGBA8 format and size as the multisampled colour buffer, because a multisample
  // resolve needs matching formats. No depth is attached since only colour is copied.
  glGenRenderbuffers(1, &t->_resolved);
  glBindRenderbuffer(GL_RENDERBUFFER, t->_resolved);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glGenFramebuffers(1, &t->_resolveFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t->_resolveFramebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->_resolved);
  const GLenum resolveStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (drawStatus != GL_FRAMEBUFFER_COMPLETE || resolveStatus != GL_FRAMEBUFFER_COMPLETE) {
    error = fmt::format("the GL driver cannot make a {}x{} offscreen target (status 0x{:x}, 0x{:x})", size.x, size.y,
                        drawStatus, resolveStatus);
    // Dropping t runs the destructor, which deletes the objects made so far.
    return nullptr;
  }
  return t;
}

OffscreenTarget::~OffscreenTarget() {
  // GL ignores the name 0, so fields that were never filled are harmless here.
  glDeleteFramebuffers(1, &_drawFramebuffer);
  glDeleteFramebuffers(1, &_resolveFramebuffer);
  glDeleteRenderbuffers(1, &_colorSamples);
  glDeleteRenderbuffers(1, &_depthSamples);
  glDeleteRenderbuffers(1, &_resolved);
}

void OffscreenTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer); }

void OffscreenTarget::ReadRgb(std::vector<std::uint8_t>& rgb) const {
  // glReadPixels cannot read a multisampled framebuffer, so the picture is first blitted into the
  // single-sample one, and the read binding then moves there.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _drawFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFramebuffer);
  glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFramebuffer);
  const auto w = static_cast<std::size_t>(_size.x), h = static_cast<std::size_t>(_size.y);
  std::vector<std::uint8_t> rgba(w * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _size.x, _size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL's rows start at the bottom; pictures start at the top.
  rgb.resize(w * h * 3);
  for (std::size_t y = 0; y < h; ++y) {
    // With h = 3, output row 0 comes from GL row 2 and output row 2 from GL row 0.
    const std::uint8_t* src = &rgba[(h - 1 - y) * w * 4];
    std::uint8_t* dst = &rgb[y * w * 3];
    for (std::size_t x = 0; x < w; ++x) {
      dst[3 * x + 0] = src[4 * x + 0];
      dst[3 * x + 1] = src[4 * x + 1];
      dst[3 * x + 2] = src[4 * x + 2];
    }
  }
}

bool WritePng(const std::string& path, glm::ivec2 size, const std::vector<std::uint8_t>& rgb, std::string& error) {
  // A 4x2 picture must have exactly 24 bytes; stb gets only a pointer and would read past a
  // shorter buffer.
  if (rgb.size() != static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 3) {
    error = fmt::format("cannot write {}: the picture has {} bytes, not {}x{}x3", path, rgb.size(), size.x, size.y);
    return false;
  }
  // Cleared so that a value left by an earlier call is not reported as the cause of this failure.
  errno = 0;
  if (stbi_write_png(path.c_str(), size.x, size.y, 3, rgb.data(), size.x * 3) == 0) {
    error = fmt::format("cannot write the screenshot {}{}", path,
                        errno != 0 ? fmt::format(": {}", std::strerror(errno)) : "");
    return false;
  }
  return true;
}

}  // namespace cs
