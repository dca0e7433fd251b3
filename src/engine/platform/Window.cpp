#include "engine/platform/Window.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/LoadedCode.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Gl.h"
#include "engine/render/Shader.h"

namespace fl {

// Draws the frame into the window as one textured triangle with a program of our own. (A framebuffer
// blit would do the same, but a software GL driver builds its blit code afresh on every launch, where
// it keeps the code of a program's draws in its shader cache from the launch before.)
struct Window::Presenter {
  Shader shader{"present", BuiltinShaders::PostVertex(), BuiltinShaders::CopyFragment()};
  unsigned vao = 0;
  unsigned linear = 0;  // a sampler for a picture scaled into its letterbox
  uint32_t generation = 0;

  bool Ensure() {
    if (!Gl::available()) return false;
    if (generation == Gl::generation() && vao != 0) return true;
    generation = Gl::generation();
    glGenVertexArrays(1, &vao);
    glGenSamplers(1, &linear);
    glSamplerParameteri(linear, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(linear, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(linear, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(linear, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
  }
  ~Presenter() {
    if (generation != 0 && generation == Gl::generation()) {
      glDeleteVertexArrays(1, &vao);
      glDeleteSamplers(1, &linear);
    }
  }
};

Window::Window() : presenter_(std::make_unique<Presenter>()) {}

bool Window::SoftwareRenderer(std::string_view renderer) {
  return renderer.starts_with("llvmpipe") || renderer.starts_with("softpipe");
}

std::unique_ptr<Window> Window::Create(const WindowOptions& o) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::ErrorF("No video: {}", SDL_GetError());
    return nullptr;
  }
  // The mouse is touch 0 by our own mapping; SDL must not also turn it into touches or back.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (!o.visible) flags |= SDL_WINDOW_HIDDEN;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<Window> w(new Window());
  // The window's driver is loaded from here on (SDL's offscreen driver loads it with the window, others with
  // the context).
  const std::vector<std::string> loadedBefore = LoadedCode::Objects();
  w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(o.width, 1), std::max(o.height, 1), flags);
  if (w->window_ == nullptr) {
    Log::ErrorF("No window: {}", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (w->context_ == nullptr) {
    Log::ErrorF("No OpenGL ES 3.0 context: {}", SDL_GetError());
    return nullptr;  // the destructor closes the window
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  Gl::ContextCreated();
  w->vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Log::MessageF("Window {}x{}, {} on {}", o.width, o.height,
                reinterpret_cast<const char*>(glGetString(GL_VERSION)), renderer);
  // Mesa's software renderer brings in LLVM, whose loading alone leaves some 45 MB of its code in the game's
  // memory; the part the shaders' building uses comes back from the file cache as they are built.
  if (renderer != nullptr && SoftwareRenderer(renderer)) {
    const size_t released = LoadedCode::ReleaseLoadedSince(loadedBefore);
    Log::MessageF("The software renderer's loaded code let go: {} MB of mappings", released >> 20);
  }
  w->UpdateScreen();
  return w;
}

Window::~Window() {
  if (context_ != nullptr) {
    presenter_.reset();
    Gl::ContextDestroyed();
    SDL_GL_DeleteContext(context_);
  }
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return windowSize();
  return {w, h};
}

float Window::displayDpi() const {
  float ddpi = 0.0f;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) return 0.0f;
  return ddpi > 0.0f ? ddpi : 0.0f;
}

void Window::UpdateScreen() {
  letterbox_ = Letterbox(windowSize(), drawableSize());
  glm::ivec2 picture = letterbox_.pictureSize();
  Screen::Set(picture.x, picture.y, displayDpi());
}

void Window::SetFullscreen(bool on) {
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  UpdateScreen();
}

void Window::Present(const RenderTarget& frame) {
  Compose(frame);
  SDL_GL_SwapWindow(window_);
}

void Window::Compose(const RenderTarget& frame) {
  glm::ivec2 d = drawableSize();
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, d.x, d.y);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  if (frame.framebuffer() == 0) return;
  const glm::ivec4 vp = letterbox_.viewport();
  const bool same = frame.width() == vp.z && frame.height() == vp.w;
  if (presenter_->Ensure() && presenter_->shader.Use()) {
    glViewport(vp.x, vp.y, vp.z, vp.w);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame.colourTexture());
    // The frame's own texture samples its nearest pixel, right for a picture shown at its size.
    glBindSampler(0, same ? 0 : presenter_->linear);
    glUniform1i(presenter_->shader.Uniform("uScene"), 0);
    glBindVertexArray(presenter_->vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindSampler(0, 0);
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.framebuffer());
  glBlitFramebuffer(0, 0, frame.width(), frame.height(), vp.x, vp.y, vp.x + vp.z, vp.y + vp.w,
                    GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

}  // namespace fl
