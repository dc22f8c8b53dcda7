/*
 * Compiles a vertex and a fragment source, links them and owns the resulting GL program. Build
 * passes each source through Compile, which first fits its version line to the current context
 * with ForContext, and gathers the driver's text with InfoLog when a step fails. Building, using
 * and destroying all need the GL context to be current.
 */
#include "app/ShaderProgram.h"

#include <epoxy/gl.h>

#include <string_view>
#include <vector>

namespace iron {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // At least one zeroed char is kept, so an object without a log gives an empty string.
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  return text.data();
}

// The shaders are written for desktop 3.3 core; on an ES 3.0 context the same text compiles
// under the ES version line with the precisions ES asks for.
std::string ForContext(const char* source) {
  constexpr std::string_view kDesktop = "#version 330 core\n";
  std::string text(source);
  // GLSL wants the version line first, so it is swapped, not preceded. A source that does not
  // begin with exactly this line is passed on unchanged.
  if (epoxy_is_desktop_gl() || text.compare(0, kDesktop.size(), kDesktop) != 0) return text;
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
         "precision highp sampler2D;\nprecision highp sampler2DShadow;\n" +
         text.substr(kDesktop.size());
}

GLuint Compile(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  const std::string text = ForContext(source);
  const char* textSource = text.c_str();
  glShaderSource(shader, 1, &textSource, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
          InfoLog(shader, false);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource,
                          std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (vs == 0) return false;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (fs == 0) {
    glDeleteShader(vs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // The linked program no longer needs the shader handles. GL only marks an attached shader for
  // deletion and frees it along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = "link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  // The old program goes only once the new one has linked, so a failed Build leaves the previous
  // one usable.
  if (program_ != 0) glDeleteProgram(program_);
  program_ = program;
  return true;
}

void ShaderProgram::Use() const { glUseProgram(program_); }

// Asks the driver on each call, so keep the result for drawing. A location belongs to one linked
// program and must be fetched again after another successful Build.
int ShaderProgram::Uniform(const char* name) const {
  return glGetUniformLocation(program_, name);
}

}  // namespace iron
