#pragma once
// The game's window: an SDL window with an OpenGL ES 3.0 context, portrait
// 540 x 960 unless told otherwise, resizable, with the 9:16 picture
// letterboxed inside. It keeps fl::Screen at the picture's size and the
// display's density, and shows the renderer's offscreen frame each frame.

#include <memory>
#include <string>
#include <string_view>

#include <SDL.h>

#include "engine/platform/Letterbox.h"
#include "engine/render/RenderTarget.h"

namespace fl {

struct WindowOptions {
  std::string title = "Fall Line";
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool visible = true;
  bool vsync = true;
};

class Window {
 public:
  // Null, with the reason logged, when no window or GL context can be had.
  static std::unique_ptr<Window> Create(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Call after the window changed size (the event loop does on SDL's resize
  // events): recomputes the letterbox and fl::Screen.
  void UpdateScreen();
  // Shows `frame` in the letterbox, black bars around it, and swaps.
  void Present(const RenderTarget& frame);
  // Present without the swap: the window's back buffer holds the picture.
  void Compose(const RenderTarget& frame);

  void SetFullscreen(bool on);
  const Letterbox& letterbox() const { return letterbox_; }
  glm::ivec2 windowSize() const;
  glm::ivec2 drawableSize() const;
  // Dots per inch of the display; 0 when it reports none.
  float displayDpi() const;
  bool vsync() const { return vsync_; }
  SDL_Window* sdl() const { return window_; }

  // Whether a GL_RENDERER string names Mesa's software renderer (llvmpipe or softpipe), whose LLVM the window
  // releases from memory once the context is made (engine/platform/LoadedCode.h).
  static bool SoftwareRenderer(std::string_view renderer);

 private:
  Window();
  struct Presenter;
  std::unique_ptr<Presenter> presenter_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  Letterbox letterbox_;
  bool vsync_ = false;
};

}  // namespace fl
