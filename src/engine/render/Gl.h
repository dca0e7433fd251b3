#pragma once
// OpenGL ES 3.0, the drawing API phones have. Only ES 3.0 calls are used even
// where the desktop driver offers more.
//
// GL objects may only be touched while a context is current. Textures and
// shaders outlive contexts in places (a sprite catalogue built before the
// window, a test that makes a second window), so each GL name remembers the
// context generation it was made in and is dropped, not deleted, once that
// context is gone.

#include <GLES3/gl3.h>

#include <cstdint>
#include <string_view>

namespace fl {

class Gl {
 public:
  // Called by whoever makes a context current / destroys it.
  static void ContextCreated();
  static void ContextDestroyed();
  static bool available() { return generation_ != 0 && alive_; }
  // The generation of the current context; 0 when there is none.
  static uint32_t generation() { return alive_ ? generation_ : 0; }

  // Logs any pending GL errors with where they were noticed; true if there were some.
  static bool CheckErrors(std::string_view where);

 private:
  static inline uint32_t generation_ = 0;
  static inline bool alive_ = false;
};

}  // namespace fl
