/*
 * Compiles a GLSL program at the first Use and again when the GL context has changed. Use drives
 * Build, which runs Compile for both stages, links them and stores the program. Uniform answers
 * from a cache of locations that Build empties, so it belongs after a successful Use.
 */
#include "engine/render/Shader.h"

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace fl {

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource)
    : name_(std::move(name)),
      vertexSource_(std::move(vertexSource)),
      fragmentSource_(std::move(fragmentSource)) {}

Shader::~Shader() {
  if (program_ != 0 && generation_ == Gl::generation()) glDeleteProgram(program_);
}

namespace {
unsigned Compile(GLenum type, const std::string& source, const std::string& name) {
  unsigned s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    GLsizei len = 0;
    glGetShaderInfoLog(s, sizeof log, &len, log);
    Log::ErrorF("Shader \"{}\" ({}) did not compile: {}", name,
                type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                std::string_view(log, static_cast<size_t>(len)));
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

bool Shader::Build() {
  program_ = 0;
  uniforms_.clear();
  generation_ = Gl::generation();
  unsigned vs = Compile(GL_VERTEX_SHADER, vertexSource_, name_);
  unsigned fs = Compile(GL_FRAGMENT_SHADER, fragmentSource_, name_);
  if (vs == 0 || fs == 0) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    failed_ = true;
    return false;
  }
  unsigned p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Deleting an attached shader only flags it; GL frees it once the program is gone.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    GLsizei len = 0;
    glGetProgramInfoLog(p, sizeof log, &len, log);
    Log::ErrorF("Shader \"{}\" did not link: {}", name_, std::string_view(log, static_cast<size_t>(len)));
    glDeleteProgram(p);
    failed_ = true;
    return false;
  }
  program_ = p;
  failed_ = false;
  return true;
}

bool Shader::Use() {
  if (!Gl::available()) return false;
  // A new context gives a failed shader another chance, and the old program number is dropped
  // without a delete.
  if (generation_ != Gl::generation()) {
    program_ = 0;
    failed_ = false;
  }
  // failed_ stays set after a failed build, so the error is logged once per context and not at
  // each Use.
  if (program_ == 0 && (failed_ || !Build())) return false;
  glUseProgram(program_);
  return true;
}

int Shader::Uniform(const char* name) {
  for (const auto& [n, loc] : uniforms_)
    if (n == name) return loc;
  // Names the program lacks are cached too, as -1, a location that glUniform calls silently
  // ignore.
  int loc = program_ != 0 ? glGetUniformLocation(program_, name) : -1;
  uniforms_.emplace_back(name, loc);
  return loc;
}

}  // namespace fl
