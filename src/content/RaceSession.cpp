/*
 * Sets up one race on the test course and steps it frame by frame to a result. The constructor
 * settles the control mode and screen, builds the scene, lays the gates, starts the race and
 * attaches a tape or the autopilot; ok_ is set only when it reaches its end. Frame, done and
 * result check ok_ first, so a failed session counts as done at once and gives a default
 * RunResult. The scene's watcher decides when the try is over and holds its result.
 */
#include "content/RaceSession.h"

#include <fmt/format.h>

#include "content/Autopilot.h"
#include "content/GameArt.h"
#include "content/GameScene.h"
#include "content/TestCourse.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Renderer.h"
#include "race/GM.h"
#include "skier/InputButton.h"

namespace fl {

RaceSession::RaceSession(const RaceSessionOptions& options, Renderer* renderer) : options_(options) {
  if (options_.run != "test") {
    Log::ErrorF("There is no run \"{}\" to play yet; --run test plays the test course", options_.run);
    return;
  }
  if (!options_.replayPath.empty()) {
    replay_ = InputTape::Load(options_.replayPath);
    if (!replay_) return;
    if (options_.autopilot) {
      Log::Error("A replayed run plays its own input: --replay and --autopilot do not go together");
      return;
    }
  }

  engine_ = std::make_unique<Engine>();
  physics_ = std::make_unique<PhysicsWorld>(engine_->scene());
  engine_->SetPhysics(physics_.get());
  engine_->SetRenderer(renderer);

  // What the run depends on besides input: the control mode and the screen the touches are made on.
  if (replay_) {
    // The tape's control mode must be stored before StoredSwipeMode is read below, and its screen
    // set before the art is loaded for Screen::height() and the scene is built. A tape therefore
    // overrides options_.swipeMode.
    Prefs::SetInt(InputButton::PREF_KEY, replay_->swipeMode ? 1 : 0);
    Screen::Set(replay_->screenWidth, replay_->screenHeight, replay_->screenDpi);
  } else if (options_.swipeMode) {
    Prefs::SetInt(InputButton::PREF_KEY, *options_.swipeMode ? 1 : 0);
  }
  const bool swipe = InputButton::StoredSwipeMode();

  ArtLibrary art = GameArt::Load(Screen::height());
  game_ = std::make_unique<GameScene>(GameScene::Build(engine_->scene(), renderer, art));

  GM& gm = *game_->gm;
  const glm::vec2 start(0.0f, 0.0f);
  gm.currentLevel = options_.level;
  gm.currentLevelStartPoint = start;
  TestCourse::Lay(game_->gates, gm, start);
  gm.StartGM(options_.level, false);

  if (!options_.recordPath.empty()) {
    recording_ = std::make_unique<InputTape>();
    recording_->swipeMode = swipe;
    recording_->screenWidth = Screen::width();
    recording_->screenHeight = Screen::height();
    recording_->screenDpi = Screen::dpi();
    recording_->frameTime = FRAME_SECONDS;
    recording_->StartRecording();
  }
  if (replay_) {
    replayScript_ = replay_->ToScript();
    engine_->SetScriptedInput(&replayScript_);
  }
  if (options_.autopilot) autopilot_ = std::make_unique<Autopilot>(swipe);
  Log::MessageF("Test course: {} gates, goal {:.2f} s, {} controls{}", gm.poleList.size(), gm.timeRequired,
                swipe ? "swipe" : "touch-and-hold",
                autopilot_ ? ", autopilot"
                : replay_  ? ", replay"
                           : "");
  ok_ = true;
}

RaceSession::~RaceSession() {
  if (recording_) InputTape::StopRecording();
  // The engine was given a pointer to replayScript_, which is declared last and so destroyed
  // before engine_; clearing it here keeps the engine from holding a dangling pointer while the
  // members go.
  if (engine_) engine_->SetScriptedInput(nullptr);
}

void RaceSession::Frame(float seconds) {
  if (!ok_) return;
  if (autopilot_) autopilot_->BeforeFrame(*engine_);
  engine_->Frame(seconds);
}

bool RaceSession::done() const {
  if (!ok_) return true;
  if (game_->watcher->done()) return true;
  return options_.maxSeconds > 0.0f && Time::timeAsDouble() >= static_cast<double>(options_.maxSeconds);
}

RunResult RaceSession::result() const {
  if (!ok_) return {};
  // Asking early ends the try: a watcher that is not done is made to give up, even though this
  // method is const.
  if (!game_->watcher->done()) game_->watcher->GiveUp();
  return game_->watcher->result();
}

RunResult RaceSession::RunHeadless() {
  while (!done()) Frame(FRAME_SECONDS);
  return result();
}

bool RaceSession::SaveRecording() const {
  // Not recording counts as success, so false means a failed write.
  if (!recording_) return true;
  return recording_->Save(options_.recordPath);
}

}  // namespace fl
