// A linked GLSL program with its uniform locations looked up once, so drawing sets uniforms
// without string lookups.
#pragma once

#include <string>

namespace iron {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; false with `error` holding the driver's log.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
  void Use() const;
  // -1 for a uniform the program does not have (GL ignores sets of -1).
  int Uniform(const char* name) const;
  unsigned Id() const { return program_; }

 private:
  unsigned program_ = 0;
};

}  // namespace iron
