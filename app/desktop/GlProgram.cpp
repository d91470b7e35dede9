/*
 * Compiles a vertex and a fragment stage and links them into one program. Compile() runs
 * CompileStage() for each, then checks the link; at the first failure it frees what was made so
 * far, puts the driver's log into `error` and returns null.
 */
#include "app/desktop/GlProgram.h"

#include <fmt/format.h>
#include <vector>

namespace cs {

namespace {
std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The length includes the terminating null and is 0 without a log; one zeroed byte then still
  // makes a valid empty string.
  std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return log.data();
}

GLuint CompileStage(GLenum stage, const char* source, const char* name, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = fmt::format("shader {} ({} stage) does not compile: {}", name,
                        stage == GL_VERTEX_SHADER ? "vertex" : "fragment", ShaderLog(shader));
    glDeleteShader(shader);
    // GL gives no shader the name 0, so 0 can stand for failure.
    return 0;
  }
  return shader;
}
}  // namespace

std::unique_ptr<GlProgram> GlProgram::Compile(const char* name, const char* vertexSource, const char* fragmentSource,
                                              std::string& error) {
  const GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, name, error);
  if (vs == 0) return nullptr;
  const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, name, error);
  if (fs == 0) {
    glDeleteShader(vs);
    return nullptr;
  }
  std::unique_ptr<GlProgram> p(new GlProgram());
  p->_program = glCreateProgram();
  glAttachShader(p->_program, vs);
  glAttachShader(p->_program, fs);
  glLinkProgram(p->_program);
  // Attached shaders are only flagged here and go away with the program, so no later path has to
  // free them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(p->_program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(p->_program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(p->_program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = fmt::format("shader {} does not link: {}", name, log.data());
    // `p` already holds the program's id, so its destructor deletes the unlinked program.
    return nullptr;
  }
  return p;
}

GlProgram::~GlProgram() {
  if (_program != 0) glDeleteProgram(_program);
}

}  // namespace cs
