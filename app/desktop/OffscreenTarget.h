// OffscreenTarget: a framebuffer of a fixed size to render a screenshot into.
//
// Renders into a multisampled colour + depth target (up to the samples asked for, as the driver
// allows; 0 makes a plain one) and resolves into a plain RGBA8 target for reading back, so a
// picture is the requested size whatever the window is. Needs a current GL context for its whole life.
#pragma once
#include <GLES3/gl3.h>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace cs {

class OffscreenTarget {
 public:
  static std::unique_ptr<OffscreenTarget> Create(glm::ivec2 size, int samples, std::string& error);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  glm::ivec2 Size() const { return _size; }
  /// Makes this the framebuffer draws go to.
  void Bind() const;
  /// The framebuffer draws go to (multisampled unless made with 0 samples).
  GLuint Framebuffer() const { return _drawFramebuffer; }
  /// Resolves the picture and reads it as rows of RGB bytes, top row first.
  void ReadRgb(std::vector<std::uint8_t>& rgb) const;

 private:
  OffscreenTarget() = default;
  glm::ivec2 _size{0};
  GLuint _drawFramebuffer = 0, _resolveFramebuffer = 0;
  GLuint _colorSamples = 0, _depthSamples = 0, _resolved = 0;
};

/// Writes rows of RGB bytes (top row first) as a PNG; false and a message when it cannot.
bool WritePng(const std::string& path, glm::ivec2 size, const std::vector<std::uint8_t>& rgb, std::string& error);

}  // namespace cs
