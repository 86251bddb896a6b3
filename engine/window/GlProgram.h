#pragma once
// A linked GL shader program from vertex and fragment sources. Needs a current GL context for its
// whole life. The sources carry no #version line: Build puts the target's in front (kGlslPrelude),
// so one source serves the desktop and WebGL2.

#include <string>

#include "engine/window/GlTarget.h"

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False with the compiler's or linker's message.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
  GLuint Id() const { return id_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void Use() const { glUseProgram(id_); }

 private:
  GLuint id_ = 0;
};

}  // namespace engine
