// GlProgram: a linked GLSL ES 3.00 vertex + fragment program.
//
// Compile() returns nullptr and a message naming the stage and the driver's log when compiling or
// linking fails. Attribute locations are fixed by layout qualifiers in the shaders; uniforms are
// looked up once by name (Uniform() returns -1 for a name the program does not use). Needs a
// current GL context for its whole life.
#pragma once
#include <GLES3/gl3.h>
#include <memory>
#include <string>

namespace cs {

class GlProgram {
 public:
  static std::unique_ptr<GlProgram> Compile(const char* name, const char* vertexSource, const char* fragmentSource,
                                            std::string& error);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  GLuint Id() const { return _program; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

 private:
  GlProgram() = default;
  GLuint _program = 0;
};

}  // namespace cs
