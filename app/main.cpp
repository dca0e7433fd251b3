// Fall Line: the game's executable. With a window it runs the engine at the
// display's 60 frames a second through the GLES renderer; with --headless it
// runs the same frames with no window, no GL and SDL's dummy drivers.
//
// --run N --mountain story|challenge plays run N of that mountain the way
// the map opens it; --run test plays the test course. Headless, a run is a
// single try with frames of exactly 1/60 s: it ends at the finish, a missed
// gate or a crash (or after --max-seconds of game time) with one RESULT line
// on stdout, and the same arguments always give the same line.
//
// --dump-course lays the run and prints it, one object a line, and exits.
//
// With none of these the game starts as a player opens it on a phone: the splash, the steering chooser on
// a first start, then the map. --map [--mountain story|challenge|endless] [--at N] opens the mountain map
// at once (centred on run N). SCREEN lines on stdout say which screen is shown; --script FILE plays
// scripted taps, drags and keys through the mouse's input path, headless or in a window.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <SDL.h>
#include <CLI/CLI.hpp>

#include "SaveCommands.h"
#include "content/GameScene.h"
#include "content/GhostTrack.h"
#include "demo/DemoScene.h"
#include "engine/core/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/GamepadInput.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "foundation/ComfortSettings.h"
#include "frontend/ScreenReport.h"
#include "online/BoardClient.h"
#include "online/ServiceReport.h"
#include "session/ActorSpawn.h"
#include "session/CourseDump.h"
#include "session/GhostRuns.h"
#include "session/MapSession.h"
#include "session/RaceSession.h"
#include "session/ScriptRunner.h"
#include "story/EndingManager.h"
#include "story/StoryReport.h"

namespace {

// A frame of the game's own clock (--fixed-step, scripts, tapes).
constexpr float FIXED_FRAME_SECONDS = 1.0f / 60.0f;

struct Options {
  int frames = -1;  // -1: until the window is closed (300 headless)
  bool headless = false;
  bool demo = false;
  bool fullscreen = false;
  bool fixedStep = false;
  std::string size;
  std::string screenshot;
  std::string dataDir;
  // The race modes.
  std::string run;
  std::string mountain = "story";
  bool dumpCourse = false;
  std::string controls;
  std::string board;  // --board URL: the race board's address, saved as the "board" setting
  bool autopilot = false;
  std::string record;
  std::string replay;
  std::string ghostTrack;           // --ghost-track FILE: the replayed run's line, for the ghost
  std::string hand;                 // --hand left|right: the "leftHanded" setting
  std::optional<float> maxSeconds;  // none: no limit in a window, HEADLESS_MAX_SECONDS headless
  int level = -1;
  // The map mode, and the game as a player opens it.
  bool map = false;
  int at = -1;
  std::string audioOut;
  float storm = -1.0f;  // -1: none asked for
  std::string spawn;
  bool game = false;
  std::string script;
  // The day clock moved by this many hours (scripts and tests), and the day's daily race.
  double clockOffsetHours = 0.0;
  // The ending played on the final run instead of the stored one (never saved).
  std::string ending;
  bool daily = false;
  // The player's save, from the command line.
  std::string exportFile;
  std::string importFile;
  bool yes = false;
};

// A headless race nobody plays would never end; after ten minutes of game time it gives up.
constexpr float HEADLESS_MAX_SECONDS = 600.0f;
// A headless run that finished but whose result the saved progress could not keep (the store refused it).
constexpr int EXIT_NOT_SAVED = 3;

fl::RaceSessionOptions RaceOptions(const Options& o) {
  fl::RaceSessionOptions r;
  r.run = o.run;
  r.mountain = o.mountain;
  if (o.controls == "swipe") r.swipeMode = true;
  if (o.controls == "hold") r.swipeMode = false;
  r.autopilot = o.autopilot;
  r.recordPath = o.record;
  r.replayPath = o.replay;
  r.headless = o.headless;
  // A course that is only printed needs no pictures.
  r.pictures = !o.dumpCourse;
  if (o.maxSeconds) {
    r.maxSeconds = *o.maxSeconds;
  } else if (o.headless) {
    r.maxSeconds = HEADLESS_MAX_SECONDS;
  }
  if (o.level >= 0) r.level = o.level;
  r.audioOut = o.audioOut;
  r.storm = o.storm;
  r.daily = o.daily;
  r.spawn = o.spawn;
  // A ghost's line is the run alone, as the player skied it once the story had let them go.
  r.ghostTrack = !o.ghostTrack.empty();
  if (r.ghostTrack) r.story = false;
  return r;
}

// Preferences and the log live in the data folder: --data-dir, or the player's own folder when the game
// has a window. A headless run without --data-dir keeps its preferences in memory and never touches the
// player's.
void OpenDataFolder(const Options& o) {
  std::filesystem::path dir;
  if (!o.dataDir.empty()) {
    dir = o.dataDir;
  } else if (!o.headless) {
    dir = fl::Prefs::DefaultDataDir();
  }
  if (!dir.empty()) fl::Prefs::Open(dir);
  // Saved like --controls, so the next plain start sends to the same board.
  if (!o.board.empty()) fl::Prefs::SetString(fl::BoardClient::URL_KEY, o.board);
  // Where the one-sided controls are (a replayed ghost's pause button among them).
  if (!o.hand.empty()) fl::Prefs::SetInt(fl::ComfortSettings::LEFT_HANDED, o.hand == "left" ? 1 : 0);
  if (dir.empty()) return;
  if (!fl::Log::OpenFile((dir / "fallline.log").string()))
    fl::Log::WarningF("Could not open the log file in \"{}\"", dir.string());
}

// The line of a replayed run that finished, for the ghost that skis it again; false when the run did not
// finish or the file could not be written (written beside its place and renamed there).
bool WriteGhostTrack(fl::RaceSession& session, const std::string& path) {
  const fl::GhostTrackRecorder* recorder = session.game().ghostRecorder;
  if (recorder == nullptr || !recorder->finished()) {
    fl::Log::Error("The replayed run did not finish, so it makes no ghost");
    return false;
  }
  const std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << recorder->track().Serialise();
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

int RunRaceHeadless(const Options& o) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  fl::Screen::Set(540, 960);
  // Nothing is drawn: no renderer, so no sprites are gathered or batched and no canvas is drawn. The
  // simulation is the same as in a window (drawing never changes it).
  fl::RaceSession session(RaceOptions(o), nullptr);
  if (!session.ok()) return 2;
  if (o.dumpCourse) {
    std::fputs(fl::CourseDump::Write().c_str(), stdout);
    std::fflush(stdout);
    return 0;
  }
  // The frames alone are timed (start-up is not): what a service replaying tapes pays per run.
  const auto started = std::chrono::steady_clock::now();
  for (int frame = 0; !session.done() && (o.frames < 0 || frame < o.frames); ++frame)
    session.Frame(fl::RaceSession::FRAME_SECONDS);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const double played = fl::Time::timeAsDouble();
  fl::Log::MessageF("Played {:.2f} s of game time in {:.4f} s ({:.0f} times real time)", played, wall,
                    wall > 0.0 ? played / wall : 0.0);
  fl::RunResult result = session.result();
  if (!session.SaveRecording()) return 1;
  if (!o.ghostTrack.empty() && !WriteGhostTrack(session, o.ghostTrack)) return 1;
  if (!session.SaveAudio()) return 1;
  std::printf("%s\n", result.Format().c_str());
  std::fflush(stdout);
  if (result.saveFailed) {
    fl::Log::Error("The finished run could not be saved to the progress");
    return EXIT_NOT_SAVED;
  }
  return 0;
}

fl::MapSessionOptions MapOptions(const Options& o) {
  fl::MapSessionOptions m;
  m.mountain = o.mountain;
  m.at = o.at;
  m.headless = o.headless;
  m.splash = o.game;
  m.autopilot = o.autopilot;
  return m;
}

// The script of --script, read before anything is built; nothing when there is none.
bool LoadScript(const Options& o, std::optional<fl::ScriptRunner>& script) {
  if (o.script.empty()) return true;
  script = fl::ScriptRunner::Load(o.script);
  return script.has_value();
}

int RunMapHeadless(const Options& o) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::optional<fl::ScriptRunner> script;
  if (!LoadScript(o, script)) return 2;
  fl::Renderer renderer(fl::Renderer::Mode::Headless);
  fl::Screen::Set(540, 960);
  fl::MapSession session(MapOptions(o), &renderer);
  if (!session.ok()) return 2;
  // A script runs to its end (one frame more, for its last events to act); otherwise 300 frames.
  const int64_t frames = o.frames >= 0 ? o.frames : script ? script->length() + 1 : 300;
  for (int64_t frame = 0; frame < frames; ++frame) {
    bool quit = false;
    if (script) {
      for (const fl::ScriptRunner::Action& action :
           script->BeforeFrame(frame, {fl::Screen::width(), fl::Screen::height()})) {
        if (action.kind == fl::ScriptRunner::Action::Kind::Quit) quit = true;
        if (action.kind == fl::ScriptRunner::Action::Kind::Shot)
          fl::Log::WarningF("No picture for \"{}\" without a window (--headless)", action.file);
      }
    }
    if (quit) break;
    session.Frame(fl::MapSession::FRAME_SECONDS);
  }
  if (!o.screenshot.empty()) fl::Log::Warning("No screenshot without a window (--headless)");
  return session.mapBuilt() ? 0 : 2;
}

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
  return 0;
}

// Options that only mean something with a window, given with --headless: each is told once and the run
// goes on without it, as a headless run always does.
void WarnWindowOnlyOptions(const Options& o) {
  if (!o.headless) return;
  if (!o.screenshot.empty()) fl::Log::Warning("No screenshot without a window (--headless)");
  if (!o.size.empty()) fl::Log::Warning("No window size without a window (--headless): --size is ignored");
  if (o.fullscreen) fl::Log::Warning("No full screen without a window (--headless): --fullscreen is ignored");
}

// Seconds of game time: a finite number, 0 or more ("nan" and "inf" are not).
std::string CheckSeconds(std::string& value) {
  const char* begin = value.c_str();
  char* end = nullptr;
  const double seconds = std::strtod(begin, &end);
  if (value.empty() || end != begin + value.size() || !std::isfinite(seconds) || seconds < 0.0 ||
      seconds > static_cast<double>(std::numeric_limits<float>::max()))
    return "--max-seconds takes seconds of game time: a number, 0 or more";
  return {};
}

int RunWindowed(const Options& o) {
  std::optional<fl::ScriptRunner> script;
  if (!LoadScript(o, script)) return 2;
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
    fl::Renderer renderer(fl::Renderer::Mode::Gl);
    std::unique_ptr<fl::Engine> engine;
    std::unique_ptr<fl::RaceSession> session;
    std::unique_ptr<fl::MapSession> map;
    if (o.map || o.game) {
      map = std::make_unique<fl::MapSession>(MapOptions(o), &renderer);
      if (!map->ok()) return 2;
    } else if (!o.run.empty()) {
      session = std::make_unique<fl::RaceSession>(RaceOptions(o), &renderer);
      // A mountain whose table could not be read shows the player why instead of a run.
      if (!session->ok() && !session->tableProblem()) return 2;
    } else {
      engine = std::make_unique<fl::Engine>();
      engine->SetRenderer(&renderer);
      BuildScene(*engine, renderer, o);
    }
    fl::SdlInput input;
    fl::GamepadInput gamepad;
    gamepad.Open();
    input.SetLetterbox(window->letterbox());
    // A recorded or replayed run must see the same frame times as its replay, and a script runs on the
    // game's own clock.
    const bool fixedStep = o.fixedStep || !o.record.empty() || !o.replay.empty() || script.has_value();
    auto toggleFullscreen = [&] {
      window->SetFullscreen(!(SDL_GetWindowFlags(window->sdl()) & SDL_WINDOW_FULLSCREEN_DESKTOP));
      input.SetLetterbox(window->letterbox());
    };
    bool reported = false;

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
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
        input.Handle(e);
        gamepad.Handle(e);
      }
      if (input.quitRequested()) break;
      bool quit = false;
      if (script) {
        for (const fl::ScriptRunner::Action& action :
             script->BeforeFrame(frame, {fl::Screen::width(), fl::Screen::height()})) {
          if (action.kind == fl::ScriptRunner::Action::Kind::Quit) quit = true;
          if (action.kind == fl::ScriptRunner::Action::Kind::Fullscreen) toggleFullscreen();
          if (action.kind == fl::ScriptRunner::Action::Kind::Shot) {
            if (fl::Screenshot::WritePng(action.file, renderer.ReadFrame()))
              fl::Log::MessageF("Screenshot written to {}", action.file);
            else
              fl::Log::ErrorF("The picture could not be written to {}", action.file);
          }
        }
      }
      if (quit) break;
      // The game's own clock runs 1/60 s a frame whatever the frame cap, so a script or a tape plays the
      // same; otherwise the frame's real time goes in and the physics keeps its fixed step.
      const float seconds = fixedStep ? FIXED_FRAME_SECONDS : static_cast<float>(dt);
      if (session) {
        session->Frame(seconds);
        if (session->ok() && session->done() && !reported) {
          // The player goes on retrying; the line tells how the first try went.
          fl::Log::Message(session->result().Format());
          reported = true;
          if (!o.replay.empty() || o.maxSeconds) break;
        }
      } else if (map) {
        map->Frame(seconds);
      } else {
        engine->Frame(seconds);
      }
      window->Present(renderer.frame());
      // The player's frame cap ("frameCap": 30, 60 or 120 frames a second) decides only how often the
      // picture is drawn.
      pacer.SetTargetFps(fixedStep ? 60.0 : static_cast<double>(fl::ComfortSettings::FrameCap()));
      dt = pacer.EndFrame();
    }
    if (session && !session->SaveRecording()) return 1;
    if (session && session->tableProblem()) return 2;
    if (!o.screenshot.empty()) {
      if (fl::Screenshot::WritePng(o.screenshot, renderer.ReadFrame()))
        fl::Log::MessageF("Screenshot written to {}", o.screenshot);
      else
        return 1;
    }
    // A map whose data could not be read showed the player why; scripts learn it from the status.
    if (map && !map->mapBuilt()) return 2;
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
  app.add_option("--run", o.run,
                 "Play run N of the --mountain (0 is the first run, shown as 1), or \"test\" for the test "
                 "course (the default in a window)")
      ->check(CLI::Validator(
          [](std::string& value) {
            return fl::RaceSession::ParseRun(value) ? std::string()
                                                    : std::string("--run takes a run number or test");
          },
          "N|test"));
  app.add_option("--mountain", o.mountain,
                 "The mountain whose run --run plays: story (default), challenge or endless (--run 0 the "
                 "normal endless run, --run 1 the hard-core one); the mountain --map opens")
      ->check(CLI::IsMember({"story", "challenge", "endless"}));
  app.add_option("--script", o.script,
                 "Play this script of input (tap X Y, drag X1 Y1 X2 Y2 SECONDS, key NAME, wait SECONDS, shot "
                 "FILE.png, quit; pixels of a 540x960 screen from its top-left) on the game's own clock");
  app.add_flag(
      "--map", o.map,
      "Open the mountain map of the --mountain; a tap (a click) on a run button opens that run. Prints "
      "SCREEN map MOUNTAIN RUN when it is shown and SCREEN race MOUNTAIN RUN when a run is opened");
  app.add_option("--at", o.at,
                 "With --map: centre the map on run N (0 is the first), even below the runs reached")
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--dump-course", o.dumpCourse,
               "Lay the --run of the --mountain and print it, one object a line, then exit. Lines, in the "
               "generator's own order: every gate of the chain (gate red|blue X Y), the finish (finish X Y), "
               "the two start trees, the left then the right corridor trees (tree X Y ACTIVE), the "
               "obstacles in placing order (tree, ice X Y, deep X Y), the cliffs (cliff X Y DIR TILES), the "
               "deer (deer X Y), then par APLUSTIME and goal TIMEREQUIRED; coordinates with 4 decimals");
  app.add_option("--board", o.board,
                 "The race board's address (http://HOST:PORT), saved as the \"board\" setting: the daily "
                 "race's times are sent there, verified from their tapes")
      ->check([](const std::string& url) {
        return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0
                   ? std::string()
                   : std::string("--board takes http://HOST:PORT");
      });
  app.add_option("--controls", o.controls,
                 "Steering: swipe (flick) or hold (touch and hold); saved as the setting")
      ->check(CLI::IsMember({"swipe", "hold"}));
  app.add_flag("--autopilot", o.autopilot, "Let the autopilot ski the course through the player's input");
  app.add_option("--record", o.record, "Write every input event of the run to this file");
  app.add_option("--replay", o.replay, "Play the run recorded in this file");
  app.add_option("--ghost-track", o.ghostTrack,
                 "With --replay: write the replayed run's line, step by step, to this file (the ghost's)");
  app.add_option("--hand", o.hand,
                 "The hand the one-sided controls are laid out for, saved as the \"leftHanded\" setting")
      ->check(CLI::IsMember({"left", "right"}));
  app.add_option("--max-seconds", o.maxSeconds,
                 "End the run after this many seconds of game time (0: at once, unfinished)")
      ->check(CLI::Validator(CheckSeconds, "SECONDS"));
  app.add_option("--audio-out", o.audioOut,
                 "With --headless and --run: write everything the game plays to this WAV file (16-bit "
                 "stereo, 48 kHz), at the game's own clock: the same run gives the same file");
  app.add_option("--storm", o.storm,
                 "With --run: a storm of this size over the run (0 to 1; rain, lightning and thunder)")
      ->check(CLI::Range(0.0f, 1.0f));
  app.add_option("--clock-offset", o.clockOffsetHours,
                 "Move the game's clock by this many hours (the day of the daily race, the waits that count "
                 "real days)")
      ->check(CLI::Range(-24.0 * 365 * 100, 24.0 * 365 * 100));
  app.add_option("--ending", o.ending,
                 "Play this ending on the story's final run instead of the stored one (never saved)")
      ->check(CLI::IsMember({"bear", "heli", "yeti"}));
  app.add_flag(
      "--daily", o.daily,
      "Play the day's daily race as the map's daily button opens it (a story run picked from the day "
      "number); headless its RESULT line says mountain=daily");
  app.add_option("--spawn", o.spawn,
                 "With --run on the story or challenge mountain: put an actor on the run (yeti-charge, "
                 "yeti-chase, bear, helicopter-flyover, helicopter-drop, gunship, ai-skier); headless, "
                 "each of its notable moments prints an ACTOR line")
      ->check(CLI::IsMember(
          std::vector<std::string>(std::begin(fl::ActorSpawn::NAMES), std::end(fl::ActorSpawn::NAMES))));
  app.add_option("--level", o.level,
                 "With --run test: the story run the test course stands for (0 is the first)")
      ->check(CLI::Range(0, 840));
  app.add_option(
      "--export", o.exportFile,
      "Write the whole progress, achievements and settings of the data folder to this file, then exit");
  app.add_option("--import", o.importFile,
                 "Replace the data folder's progress with this exported file, after asking (see --yes), then "
                 "exit; a refused file exits with 2")
      ->excludes("--export");
  app.add_flag("--yes", o.yes, "With --import: replace without asking");
  app.set_version_flag("--version", "Fall Line " FL_VERSION);
  CLI11_PARSE(app, argc, argv);
  // Scripts read which screen is shown, and what the story does, from stdout.
  fl::ScreenReport::SetListener([](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  });
  // Achievements and scores the game services were told, for scripts; a printed course holds only the
  // course.
  if (!o.dumpCourse) {
    fl::ServiceReport::SetListener([](const std::string& line) {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    });
  }
  if (!o.ending.empty()) fl::EndingManager::SetForcedEnding(fl::EndingManager::EndingNamed(o.ending));
  fl::Clock::SetOffsetMilliseconds(static_cast<std::int64_t>(std::llround(o.clockOffsetHours * 3600000.0)));
  if (o.daily) {
    if (!o.run.empty() || o.map || o.demo || o.dumpCourse || !o.script.empty() || o.mountain != "story") {
      fl::Log::Error(
          "--daily opens the day's daily race: it does not go with --run, --mountain, --map, --demo, "
          "--dump-course or --script");
      return 2;
    }
    o.run = "daily";
  }
  fl::StoryReport::SetListener([](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  });
  if (!o.exportFile.empty() || !o.importFile.empty()) {
    // The player's own save is the player's own data folder, as a window would open it.
    o.headless = false;
    OpenDataFolder(o);
    return o.exportFile.empty() ? fl::ImportSave(o.importFile, o.yes, std::cin)
                                : fl::ExportSave(o.exportFile);
  }
  if (o.yes) fl::Log::Warning("--yes answers the question of --import; there is none to answer");
  if (o.map && (!o.run.empty() || o.demo || o.dumpCourse)) {
    fl::Log::Error("--map opens the mountain map; it does not go with --run, --demo or --dump-course");
    return 2;
  }
  if (o.mountain == "endless" && o.dumpCourse) {
    // The endless mountain's course is laid batch by batch as the skier goes, never all at once.
    fl::Log::Error("--mountain endless has no course to print: --dump-course prints story or challenge runs");
    return static_cast<int>(CLI::ExitCodes::ValidationError);
  }
  if (o.mountain == "endless" && !o.run.empty() && o.run != "0" && o.run != "1") {
    fl::Log::Error("--mountain endless plays --run 0 (the normal endless run) or --run 1 (hard-core)");
    return static_cast<int>(CLI::ExitCodes::ValidationError);
  }
  if (!o.script.empty() &&
      (!o.run.empty() || o.demo || o.dumpCourse || !o.replay.empty() || !o.record.empty())) {
    fl::Log::Error(
        "--script plays the whole game (or --map): it does not go with --run, --demo, --dump-course, "
        "--record or --replay");
    return 2;
  }
  if (o.at >= 0 && !o.map) {
    fl::Log::Error("--at says where the map opens: give it --map");
    return 2;
  }
  if (!o.audioOut.empty() && (!o.headless || o.run.empty() || o.dumpCourse)) {
    fl::Log::Error("--audio-out writes the sound of a headless run: give it --headless and --run");
    return 2;
  }
  if (!o.run.empty() && o.demo) {
    fl::Log::Error("--run and --demo show different slopes; choose one");
    return 2;
  }
  if (o.dumpCourse) {
    if (o.run.empty() || o.run == "test") {
      fl::Log::Error("--dump-course prints a run of a mountain: give it --run N");
      return 2;
    }
    // The course is laid and printed; nothing is drawn or played.
    o.headless = true;
  }
  if (!o.ghostTrack.empty() && (o.replay.empty() || !o.headless || o.run.empty())) {
    fl::Log::Error("--ghost-track writes the line of a replayed run: give it --headless, --run and --replay");
    return 2;
  }
  // A stored ghost's line is made by this same program, replaying its tape in a child of its own.
  {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) fl::GhostRuns::SetExecutable(self.string());
  }
  if (!o.dumpCourse) WarnWindowOnlyOptions(o);
  fl::Log::MessageF("Fall Line {}, assets from {}", FL_VERSION, fl::Assets::Root().string());
  // A player who just starts the game gets it as on a phone: the splash, then the map.
  if (!o.demo && !o.map && o.run.empty()) o.game = true;
  OpenDataFolder(o);
  if (o.map || o.game) return o.headless ? RunMapHeadless(o) : RunWindowed(o);
  if (o.headless && !o.run.empty()) return RunRaceHeadless(o);
  return o.headless ? RunHeadless(o) : RunWindowed(o);
}
