// storypictures: plays three story moments in a window and writes a picture of each into --out:
//   dialogue.png   story run 22: Chuck, skied up beside the skier, his first line half typed in the
//                  dialogue box with his portrait
//   billboard.png  story run 41 with the advice character gone and long since the last advert: the
//                  billboard beside the track
//   carcass.png    story run 87: the yeti's carcass lying ahead as the autopilot skis down to it
// Each moment is a race session of the game in a window of 540 x 960, on the game's own clock, with a
// data folder of its own under --out.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "content/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "progress/PrefsX.h"
#include "session/RaceSession.h"
#include "story/CharacterEventManager.h"

namespace {

struct Moment {
  const char* file;
  int run;
  bool autopilot;
  int frames;
  std::function<void(fl::RaceSession&)> before;  // after the run is set up, before its first frame
  // When given, the picture is taken `frames` frames after this first holds (within a minute).
  std::function<bool(fl::RaceSession&)> from;
};

bool Shoot(const Moment& m, const std::filesystem::path& out, fl::Window& window) {
  const std::filesystem::path data = out / (std::string(m.file) + ".data");
  std::filesystem::create_directories(data);
  if (!fl::Prefs::Open(data)) fl::Log::Warning("The preferences stay in memory");
  fl::Prefs::DeleteAll();
  fl::Renderer renderer(fl::Renderer::Mode::Gl);
  fl::RaceSessionOptions o;
  o.run = std::to_string(m.run);
  o.mountain = "story";
  o.swipeMode = false;
  o.autopilot = m.autopilot;
  o.headless = false;
  auto session = std::make_unique<fl::RaceSession>(o, &renderer);
  if (!session->ok()) return false;
  if (m.before) m.before(*session);
  for (int f = 0; m.from && f < 3600 && !m.from(*session); ++f) {
    session->Frame(fl::RaceSession::FRAME_SECONDS);
    window.Present(renderer.frame());
  }
  for (int f = 0; f < m.frames; ++f) {
    session->Frame(fl::RaceSession::FRAME_SECONDS);
    window.Present(renderer.frame());
  }
  const std::string file = (out / m.file).string();
  if (!fl::Screenshot::WritePng(file, renderer.ReadFrame())) return false;
  std::printf("%s\n", file.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Writes pictures of the story's moments on the slope");
  std::string out = "story-pictures";
  app.add_option("--out", out, "The folder for the pictures");
  CLI11_PARSE(app, argc, argv);
  std::filesystem::create_directories(out);
  fl::WindowOptions wo;
  wo.width = 540;
  wo.height = 960;
  std::unique_ptr<fl::Window> window = fl::Window::Create(wo);
  if (!window) return 1;
  const Moment moments[] = {
      // Chuck skis up; a third of a second after his first line opens it is part typed.
      {"dialogue.png",
       22,
       false,
       20,
       {},
       [](fl::RaceSession& s) { return s.game().events->chatWindowOpen(); }},
      // The billboard event, as it comes once the advice character is gone and 400 racing seconds on.
      {"billboard.png",
       41,
       false,
       20,
       [](fl::RaceSession& s) {
         fl::PrefsX::SetBool("LarryAlive", false);
         fl::CharacterEventManager* events = s.game().events;
         events->SetSecondsSinceAd(500.0f);
         events->PlayEvent(false);
       },
       {}},
      // The carcass lies 30 units below; the roar, then a few seconds of skiing bring it into view.
      {"carcass.png", 87, true, 240, {}, {}},
  };
  bool ok = true;
  for (const Moment& m : moments) ok = Shoot(m, out, *window) && ok;
  return ok ? 0 : 1;
}
