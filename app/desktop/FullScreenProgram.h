// FullScreenProgram: one pass of a full-screen shader — a fragment stage run over the whole
// target, with the shared vertex stage that draws one screen-covering triangle.
//
// The fragment source is GLSL ES 3.00 with `in vec2 uv;` (0..1 across the target, origin at the
// bottom left) and an `out vec4` colour. Its uniforms are its properties: after linking, every
// active int, float and sampler2D uniform is listed under its property id
// (Shader::PropertyToID of the uniform's name), so a material sets them by the names the shader
// declares ("type", "_MainTex") with no table to keep in step. Needs a current GL context.
#pragma once
#include <GLES3/gl3.h>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/GlProgram.h"

namespace cs {

class FullScreenProgram {
 public:
  struct Property {
    int id;       ///< Shader::PropertyToID(name)
    GLenum type;  ///< GL_INT, GL_FLOAT or GL_SAMPLER_2D
    GLint location;
  };

  /// `name` is for messages (the file or shader name).
  static std::unique_ptr<FullScreenProgram> Compile(const std::string& name, const std::string& fragmentSource,
                                                    std::string& error);

  GLuint Id() const { return _program->Id(); }
  const std::vector<Property>& Properties() const { return _properties; }
  /// Draws the triangle (bind the program, its uniforms and the target first).
  static void DrawTriangle();

 private:
  FullScreenProgram() = default;
  std::unique_ptr<GlProgram> _program;
  std::vector<Property> _properties;
};

}  // namespace cs
