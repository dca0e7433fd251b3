#pragma once
// A GL program made from GLSL ES 3.00 vertex and fragment sources. A source
// that does not compile logs the compiler's message and leaves the program
// unusable (draws with it are skipped) rather than stopping the game.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fl {

class Shader {
 public:
  Shader(std::string name, std::string vertexSource, std::string fragmentSource);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // Compiles on first use in the current context; false if it failed.
  bool Use();
  bool valid() const { return program_ != 0; }
  int Uniform(const char* name);
  const std::string& name() const { return name_; }

 private:
  bool Build();
  std::string name_;
  std::string vertexSource_;
  std::string fragmentSource_;
  unsigned program_ = 0;
  uint32_t generation_ = 0;
  bool failed_ = false;
  std::vector<std::pair<std::string, int>> uniforms_;
};

}  // namespace fl
