// Fall Line: the game's executable. With a window it runs the engine at the
// display's 60 frames a second through the GLES renderer; with --headless it
// runs the same frames with no window, no GL and SDL's dummy drivers.
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <SDL.h>
#include <CLI/CLI.hpp>

#include "demo/DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"

namespace {

struct Options {
  int frames = -1;  // -1: until the window is closed (300 headless)
  bool headless = false;
  bool demo = false;
  bool fullscreen = false;
  bool fixedStep = false;
  std::string size;
  std::string screenshot;
  std::string dataDir;
};

// "540x960" -> (540, 960); nothing when it does not read as a size.
std::optional<glm::ivec2> ParseSize(const std::string& text) {
  int w = 0, h = 0;
  char x = 0;
  std::istringstream in(text);
  if (!(in >> w >> x >> h) || (x != 'x' && x != 'X') || w <= 0 || h <= 0 || !in.eof()) return std::nullopt;
  return glm::ivec2(w, h);
}

void BuildScene(fl::Engine& engine, fl::Renderer& renderer, const Options& o) {
  if (o.demo) {
    fl::demo::DemoScene::Build(engine.scene(), renderer);
    return;
  }
  // The slope itself is built by the game's content; until then an empty
  // camera shows plain snow.
  fl::SceneObject& cameraObject = engine.scene().CreateObject("Main Camera");
  cameraObject.tag = "MainCamera";
  auto& camera = cameraObject.AddComponent<fl::Camera>();
  camera.orthographicSize = 14.0f;
  camera.backgroundColor = fl::demo::DemoScene::BACKGROUND;
}

int RunHeadless(const Options& o) {
  // Nothing may open a window or an audio device.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  fl::Engine engine;
  fl::Renderer renderer(fl::Renderer::Mode::Headless);
  engine.SetRenderer(&renderer);
  BuildScene(engine, renderer, o);
  int frames = o.frames < 0 ? 300 : o.frames;
  engine.RunFrames(frames);
  fl::Log::MessageF("Ran {} frames headless ({:.2f} s of game time); last frame {} draw calls, {} quads.",
                    frames, fl::Time::time(), renderer.stats().drawCalls, renderer.stats().quads);
  if (!o.screenshot.empty()) fl::Log::Warning("No screenshot without a window (--headless)");
  return 0;
}

int RunWindowed(const Options& o) {
  fl::WindowOptions wo;
  if (!o.size.empty()) {
    auto size = ParseSize(o.size);
    if (!size) {
      fl::Log::ErrorF("--size \"{}\" is not WIDTHxHEIGHT", o.size);
      return 2;
    }
    wo.width = size->x;
    wo.height = size->y;
  }
  wo.fullscreen = o.fullscreen;
  std::unique_ptr<fl::Window> window = fl::Window::Create(wo);
  if (!window) {
    fl::Log::Error("Could not open the game's window; --headless runs without one");
    return 1;
  }
  {
    fl::Engine engine;
    fl::Renderer renderer(fl::Renderer::Mode::Gl);
    engine.SetRenderer(&renderer);
    fl::SdlInput input;
    input.SetLetterbox(window->letterbox());
    BuildScene(engine, renderer, o);

    fl::FramePacer pacer(60.0);
    double dt = pacer.targetSeconds();
    for (int frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
          window->UpdateScreen();
          input.SetLetterbox(window->letterbox());
        }
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
          window->SetFullscreen(!(SDL_GetWindowFlags(window->sdl()) & SDL_WINDOW_FULLSCREEN_DESKTOP));
          input.SetLetterbox(window->letterbox());
        }
        input.Handle(e);
      }
      if (input.quitRequested()) break;
      engine.Frame(o.fixedStep ? static_cast<float>(pacer.targetSeconds()) : static_cast<float>(dt));
      window->Present(renderer.frame());
      dt = pacer.EndFrame();
    }
    if (!o.screenshot.empty()) {
      if (fl::Screenshot::WritePng(o.screenshot, renderer.ReadFrame()))
        fl::Log::MessageF("Screenshot written to {}", o.screenshot);
      else
        return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Fall Line - downhill skiing against the clock"};
  Options o;
  app.add_flag("--headless", o.headless, "Run without a window, with SDL's dummy drivers");
  app.add_option("--frames", o.frames, "Stop after this many frames (default: until closed; 300 headless)")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--data-dir", o.dataDir, "Folder for the saved preferences and the log");
  app.add_flag("--demo", o.demo, "Show the renderer's demonstration slope");
  app.add_flag("--fullscreen", o.fullscreen, "Fill the screen (F11 switches while running)");
  app.add_option("--size", o.size, "Window size as WIDTHxHEIGHT (default 540x960)");
  app.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file");
  app.add_flag("--fixed-step", o.fixedStep, "Advance every frame by exactly 1/60 s (reproducible pictures)");
  CLI11_PARSE(app, argc, argv);
  return o.headless ? RunHeadless(o) : RunWindowed(o);
}
