#include "session/RaceSession.h"

#include <charconv>
#include <cstdio>

#include <fmt/format.h>

#include "audio/GameClips.h"
#include "content/GameArt.h"
#include "content/GameScene.h"
#include "content/GhostTrack.h"
#include "content/TestCourse.h"
#include "course/ProcGen.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Renderer.h"
#include "foundation/ComfortSettings.h"
#include "frontend/SceneManager.h"
#include "hazards/ActorLog.h"
#include "race/GM.h"
#include "race/LevelLoader.h"
#include "session/ActorSpawn.h"
#include "session/Autopilot.h"
#include "session/GameAudio.h"
#include "session/GhostRuns.h"
#include "skier/InputButton.h"
#include "skier/Player.h"
#include "story/CharacterEventManager.h"
#include "world/MapSpawner.h"

namespace fl {

namespace {

std::optional<Mountain> MountainNamed(const std::string& name) {
  if (name == "story") return Mountain::story;
  if (name == "challenge") return Mountain::challenge;
  if (name == "endless") return Mountain::endless;
  return std::nullopt;
}

}  // namespace

std::optional<int> RaceSession::ParseRun(const std::string& run) {
  if (run == "test") return -1;
  int n = 0;
  const char* end = run.data() + run.size();
  const auto [at, ec] = std::from_chars(run.data(), end, n);
  if (run.empty() || ec != std::errc() || at != end || n < 0) return std::nullopt;
  return n;
}

RaceSession::RaceSession(const RaceSessionOptions& options, Renderer* renderer) : options_(options) {
  const std::optional<int> run = options_.daily ? std::optional<int>(0) : ParseRun(options_.run);
  if (!run) {
    Log::ErrorF("There is no run \"{}\": --run takes a run number (0 is the first) or test", options_.run);
    return;
  }
  runNumber_ = *run;
  if (!MountainNamed(options_.mountain)) {
    Log::ErrorF("There is no mountain \"{}\": --mountain takes story, challenge or endless",
                options_.mountain);
    return;
  }
  if (options_.replayTape) replay_ = std::move(options_.replayTape);
  if (!options_.replayPath.empty()) replay_ = InputTape::Load(options_.replayPath);
  if (replay_ || !options_.replayPath.empty()) {
    if (!replay_) return;
    if (options_.autopilot) {
      Log::Error("A replayed run plays its own input: --replay and --autopilot do not go together");
      return;
    }
  }

  audio_ = std::make_unique<GameAudio>(GameAudioOptions{options_.headless, options_.audioOut});
  if (!audio_->ok()) return;
  engine_ = std::make_unique<Engine>();
  physics_ = std::make_unique<PhysicsWorld>(engine_->scene());
  engine_->SetPhysics(physics_.get());
  engine_->SetRenderer(renderer);
  engine_->SetNeverDrawn(renderer == nullptr);

  // What the run depends on besides input: the control mode, the touch-and-hold slide's sensitivity and
  // the screen the touches are made on.
  if (replay_) {
    Prefs::SetInt(InputButton::PREF_KEY, replay_->swipeMode ? 1 : 0);
    Prefs::SetInt(ComfortSettings::STEER_SENSITIVITY, replay_->steerSensitivity);
    Prefs::SetInt(ComfortSettings::LEFT_HANDED, replay_->leftHanded ? 1 : 0);
    Screen::Set(replay_->screenWidth, replay_->screenHeight, replay_->screenDpi);
  } else if (options_.swipeMode) {
    Prefs::SetInt(InputButton::PREF_KEY, *options_.swipeMode ? 1 : 0);
  }
  const bool swipe = InputButton::StoredSwipeMode();

  // The sound is made on the other cores while the art loads. Headless, where a whole run takes a blink,
  // this thread lends a hand and has it all now rather than making clips one by one mid-run.
  const ClipLibrary& clips = GameClips::Library();
  ArtLibrary art = GameArt::Load(Screen::height(), options_.pictures);
  if (options_.headless) clips.MakeAll();
  game_ = std::make_unique<GameScene>(
      GameScene::Build(engine_->scene(), renderer, art, [this](Scene& scene, Transform& root) {
        watcher_ = &scene.CreateObject("Run Watcher", &root).AddComponent<RunWatcher>();
      }));

  // An endless tape's course is laid from the seed it was skied on.
  if (ProcGen* course = ProcGen::Instance(); replay_ && replay_->endlessSeed && course != nullptr)
    course->UseEndlessSeed(*replay_->endlessSeed, replay_->endlessStartsGeneric);
  if (!LayRun()) return;
  // The laid course goes into the physics world now, as part of setting the run up, rather than in the
  // race's first step.
  physics_->SyncTransforms();
  GM& gm = *game_->gm;
  if (options_.storm >= 0.0f) game_->player->StartStorm(options_.storm);
  if (!options_.spawn.empty()) {
    spawn_ = &engine_->scene()
                  .CreateObject("Actor Spawn", &game_->gameRoot->transform())
                  .AddComponent<ActorSpawn>();
    if (!spawn_->Place(*game_, options_.spawn)) return;
    // Each notable moment of the actor, for scripts: on stdout in its exact form, at the game's clock.
    if (options_.headless) {
      ActorLog::SetListener([name = options_.spawn](std::string_view, std::string_view event) {
        std::printf("ACTOR %s %.*s t=%.2f\n", name.c_str(), static_cast<int>(event.size()), event.data(),
                    Time::timeAsDouble());
        std::fflush(stdout);
      });
    } else {
      ActorLog::SetListener([name = options_.spawn](std::string_view, std::string_view event) {
        Log::MessageF("ACTOR {} {} t={:.2f}", name, event, Time::timeAsDouble());
      });
    }
  }

  if (!options_.recordPath.empty()) {
    recording_ = std::make_unique<InputTape>();
    recording_->swipeMode = swipe;
    recording_->steerSensitivity = ComfortSettings::SteerSensitivityPercent();
    recording_->leftHanded = ComfortSettings::LeftHanded();
    recording_->screenWidth = Screen::width();
    recording_->screenHeight = Screen::height();
    recording_->screenDpi = Screen::dpi();
    recording_->frameTime = FRAME_SECONDS;
    ProcGen* course = ProcGen::Instance();
    if (runNumber_ >= 0 && !options_.daily && options_.mountain == "endless" && course != nullptr) {
      recording_->endlessSeed = course->endlessRunSeed;
      recording_->endlessStartsGeneric = course->endlessRunStartedGeneric;
    }
    recording_->StartRecording();
  }
  if (replay_) {
    replayScript_ = replay_->ToScript();
    engine_->SetScriptedInput(&replayScript_);
  }
  if (options_.autopilot) autopilot_ = std::make_unique<Autopilot>(swipe);
  // The ghost: a run of a mountain played by the player or the autopilot records its tries and shows the
  // ghost of its best; a replayed tape (a ghost's line being made among them) neither.
  if (options_.ghostTrack) game_->ghostRecorder->Begin();
  if (runNumber_ >= 0 && !replay_ && !recording_) {
    ghosts_ = &engine_->scene()
                   .CreateObject("Ghost Runs", &game_->managersRoot->transform())
                   .AddComponent<GhostRuns>();
    ghosts_->game = game_.get();
    // A story event before the run holds the start; the try then begins when the skier may set off.
    if (game_->player->canStart) ghosts_->BeginFirstTry();
    ghosts_->Watch(game_->gameRoot->transform());
  }
  const std::string course = runNumber_ < 0   ? std::string("Test course")
                             : options_.daily ? fmt::format("Daily race, story run {}", runNumber_)
                                              : fmt::format("{} run {}", options_.mountain, runNumber_);
  Log::MessageF("{}: {} gates, goal {:.2f} s, {} controls{}", course, gm.poleList.size(), gm.timeRequired,
                swipe ? "swipe" : "touch-and-hold",
                autopilot_ ? ", autopilot"
                : replay_  ? ", replay"
                           : "");
  ok_ = true;
}

bool RaceSession::LayRun() {
  GM& gm = *game_->gm;
  // Every run is opened with the skier standing at the origin, as when the player picks it on the map.
  const glm::vec2 start(0.0f, 0.0f);
  gm.currentLevelStartPoint = start;
  if (game_->events != nullptr) game_->events->tellStory = options_.story;
  if (runNumber_ < 0) {
    // The test course is laid by hand and is no part of the story: no event plays before it.
    if (game_->events != nullptr) game_->events->tellStory = false;
    gm.currentLevel = options_.level;
    TestCourse::Lay(game_->gates, gm, start);
    gm.StartGM(options_.level, false);
    return true;
  }

  const Mountain mountain = options_.daily ? Mountain::story : *MountainNamed(options_.mountain);
  if (MapSpawner* map = MapSpawner::Instance()) map->currentMountain = mountain;
  LevelLoader* loader = LevelLoader::Instance();
  if (loader == nullptr) {
    Log::Error("The game has no level table to lay a run from");
    return false;
  }
  if (options_.daily) {
    // As the map's daily button opens it: the day's run, picked from the day number.
    SceneManager* flow = SceneManager::Instance();
    if (flow == nullptr) {
      Log::Error("The game has no screen flow to open the daily race with");
      return false;
    }
    flow->LoadDailyRace();
    runNumber_ = gm.currentLevel;
    return loader->LevelCount() > 0 && loader->RunProblem(runNumber_).empty();
  }
  if (mountain == Mountain::endless) {
    // As the endless panel opens it: 0 the normal run, 1 the hard-core one.
    if (runNumber_ > 1) {
      Log::ErrorF("There is no endless run {}: 0 is the normal endless run, 1 the hard-core one", runNumber_);
      return false;
    }
    loader->LoadEndlessLevel(runNumber_ == 1);
    gm.StartGM(-1, false);
    return true;
  }
  if (loader->LevelCount() == 0) {
    // The loader has named the file already; a broken run is not started, and the race interface tells
    // the player why.
    tableProblem_ = true;
    Log::ErrorF("The {} runs could not be loaded, so run {} cannot be played: {}", options_.mountain,
                runNumber_,
                loader->tableProblem.empty() ? std::string("the table holds no runs") : loader->tableProblem);
    return false;
  }
  if (runNumber_ >= loader->LevelCount()) {
    Log::ErrorF("There is no {} run {}: the table holds runs 0 to {}", options_.mountain, runNumber_,
                loader->LevelCount() - 1);
    return false;
  }
  if (const std::string& problem = loader->RunProblem(runNumber_); !problem.empty()) {
    // The loader has named the file, the row and the column; the race interface tells the player.
    tableProblem_ = true;
    gm.currentLevel = runNumber_;
    Log::ErrorF("The {} run {} cannot be played: its row of the level table is refused ({})",
                options_.mountain, runNumber_, problem);
    return false;
  }
  loader->LoadLevel(runNumber_);
  gm.StartGM(runNumber_, false);
  return true;
}

RaceSession::~RaceSession() {
  if (spawn_ != nullptr) ActorLog::SetListener({});
  if (recording_) InputTape::StopRecording();
  if (engine_) engine_->SetScriptedInput(nullptr);
}

void RaceSession::Frame(float seconds) {
  // A mountain whose table could not be read still shows the race screen with its notice.
  if (!ok_ && !(tableProblem_ && engine_)) return;
  // A try recorded for its ghost runs on the game's own clock, so its tape replays the very same frames.
  if (ghosts_ != nullptr && ghosts_->recording() && seconds != FRAME_SECONDS) {
    for (int n = GhostRuns::GameClockFrames(owed_, seconds); n > 0; --n) OneFrame(FRAME_SECONDS);
    return;
  }
  owed_ = 0.0;
  OneFrame(seconds);
}

void RaceSession::OneFrame(float seconds) {
  if (autopilot_) autopilot_->BeforeFrame(*engine_);
  engine_->Frame(seconds);
  audio_->AfterFrame(seconds);
}

bool RaceSession::done() const {
  if (!ok_) return true;
  if (watcher_->done()) return true;
  return options_.maxSeconds && Time::timeAsDouble() >= static_cast<double>(*options_.maxSeconds);
}

RunResult RaceSession::result() const {
  if (!ok_) return {};
  if (!watcher_->done()) watcher_->GiveUp();
  return watcher_->result();
}

RunResult RaceSession::RunHeadless() {
  while (!done()) Frame(FRAME_SECONDS);
  return result();
}

bool RaceSession::SaveAudio() {
  return audio_ == nullptr || audio_->Close();
}

bool RaceSession::SaveRecording() const {
  if (!recording_) return true;
  return recording_->Save(options_.recordPath);
}

}  // namespace fl
