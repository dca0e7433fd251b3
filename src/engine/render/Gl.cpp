/*
 * Tracks whether a GL context is alive, numbers each new one so that names from an earlier context
 * can be told apart, and logs pending GL errors.
 */
#include "engine/render/Gl.h"

#include "engine/core/Log.h"

namespace fl {

void Gl::ContextCreated() {
  ++generation_;
  alive_ = true;
}

void Gl::ContextDestroyed() {
  alive_ = false;
}

bool Gl::CheckErrors(std::string_view where) {
  if (!available()) return false;
  bool any = false;
  // glGetError hands back one recorded error per call, so it is asked until none remain.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    Log::ErrorF("GL error 0x{:04x} in {}", static_cast<unsigned>(e), where);
    any = true;
  }
  return any;
}

}  // namespace fl
