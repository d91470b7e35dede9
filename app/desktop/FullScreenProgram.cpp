/*
 * Builds a full-screen pass from a fragment source and the shared vertex stage, then asks the
 * linked program which uniforms it kept. Compile() records the int, float and 2D sampler uniforms
 * with id, type and location, so a caller sets values by walking that list. Drawing needs no
 * vertex buffer.
 */
#include "app/desktop/FullScreenProgram.h"

#include "platform/render/Shader.h"

namespace cs {

namespace {
// One triangle twice the target's size covers it without a diagonal seam, from gl_VertexID alone.
const char* const kVertex = R"(#version 300 es
out vec2 uv;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
  uv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";
}  // namespace

std::unique_ptr<FullScreenProgram> FullScreenProgram::Compile(const std::string& name,
                                                              const std::string& fragmentSource, std::string& error) {
  std::unique_ptr<FullScreenProgram> p(new FullScreenProgram());
  p->_program = GlProgram::Compile(name.c_str(), kVertex, fragmentSource.c_str(), error);
  if (!p->_program) return nullptr;
  const GLuint id = p->_program->Id();
  GLint count = 0, longest = 0;
  glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
  glGetProgramiv(id, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
  // The reported length includes the terminating null.
  std::string uniform(static_cast<std::size_t>(longest > 0 ? longest : 1), '\0');
  for (GLint i = 0; i < count; ++i) {
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(id, static_cast<GLuint>(i), static_cast<GLsizei>(uniform.size()), &length, &size, &type,
                       uniform.data());
    if (type != GL_INT && type != GL_FLOAT && type != GL_SAMPLER_2D) continue;
    const std::string_view uniformName(uniform.data(), static_cast<std::size_t>(length));
    p->_properties.push_back(
        {Shader::PropertyToID(uniformName), type, glGetUniformLocation(id, std::string(uniformName).c_str())});
  }
  return p;
}

// Vertex ids 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3); clipping leaves exactly the screen,
// with uv from 0 to 1.
void FullScreenProgram::DrawTriangle() { glDrawArrays(GL_TRIANGLES, 0, 3); }

}  // namespace cs
