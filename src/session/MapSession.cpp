#include "session/MapSession.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "cameras/CameraRigMap.h"
#include "cameras/MapCameraTarget.h"
#include "content/FrontEndScene.h"
#include "content/GameArt.h"
#include "content/GameScene.h"
#include "content/MapArt.h"
#include "content/MapScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Renderer.h"
#include "frontend/SceneManager.h"
#include "frontend/ScreenReport.h"
#include "online/BoardLink.h"
#include "race/GM.h"
#include "session/Autopilot.h"
#include "session/DailyTape.h"
#include "session/GameAudio.h"
#include "session/GhostRuns.h"
#include "skier/InputButton.h"
#include "world/MapSpawner.h"

namespace fl {

namespace {

std::optional<Mountain> MountainNamed(const std::string& name) {
  if (name == "story") return Mountain::story;
  if (name == "challenge") return Mountain::challenge;
  if (name == "endless") return Mountain::endless;
  return std::nullopt;
}

double MillisecondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

MapSession::MapSession(const MapSessionOptions& options, Renderer* renderer) {
  const std::optional<Mountain> mountain = MountainNamed(options.mountain);
  if (!mountain) {
    Log::ErrorF("There is no mountain \"{}\": --mountain takes story, challenge or endless",
                options.mountain);
    return;
  }
  audio_ = std::make_unique<GameAudio>(GameAudioOptions{options.headless, {}});
  engine_ = std::make_unique<Engine>();
  physics_ = std::make_unique<PhysicsWorld>(engine_->scene());
  engine_->SetPhysics(physics_.get());
  engine_->SetRenderer(renderer);

  const auto artBegin = std::chrono::steady_clock::now();
  gameArt_ = std::make_unique<ArtLibrary>(GameArt::Load(Screen::height()));
  mapArt_ = std::make_unique<ArtLibrary>(MapArt::Load(Screen::height()));
  Log::MessageF("Art drawn in {:.0f} ms", MillisecondsSince(artBegin));
  game_ = std::make_unique<GameScene>(GameScene::Build(engine_->scene(), renderer, *gameArt_));
  // The daily race opened from the map is recorded for the race board.
  if (BoardLink* link = BoardLink::Instance()) DailyTape::Attach(*link);
  // Each try of a run is recorded for its ghost while the "ghost" setting is on.
  ghosts_ = &engine_->scene()
                 .CreateObject("Ghost Runs", &game_->managersRoot->transform())
                 .AddComponent<GhostRuns>();
  ghosts_->game = game_.get();
  ghosts_->Watch(game_->gameRoot->transform());

  // The mountain and the run to open on are chosen before the map is built around them.
  MapSpawner* spawner = MapSpawner::Instance();
  if (spawner != nullptr) spawner->currentMountain = *mountain;
  SceneManager* scenes = SceneManager::Instance();
  if (scenes != nullptr && options.at >= 0 && *mountain == Mountain::story) {
    scenes->setMenuPos = true;
    scenes->currLevel = options.at;
  }
  map_ = std::make_unique<MapScene>(MapScene::Build(engine_->scene(), *mapArt_, *game_));
  // The map is shown; the race waits for a run to be tapped.
  game_->gameRoot->SetActive(false);
  if (scenes != nullptr) scenes->setMenuPos = false;

  if (spawner != nullptr && spawner->built()) {
    openedOn_ = spawner->targetButton;
    if (options.at >= 0) {
      const int run = std::clamp(options.at, 0, spawner->GetButtonPositionsLength() - 1);
      MapCameraTarget& target = *map_->target;
      const float y = spawner->GetButtonPositionAtIndex(run).y;
      // Streamed there as a long scroll would, and allowed to rest there.
      target.Move(target.transform().position().y - y);
      target.cameraBotLimit = std::min(target.cameraBotLimit, y - 1.0f);
      target.SetLimits();
      map_->rig->ResetLevel();
      openedOn_ = run;
    }
  }
  frontEnd_ = std::make_unique<FrontEndScene>(
      FrontEndScene::Build(engine_->scene(), *gameArt_, *game_, *map_, options.splash));
  // The splash tells its own story; without it the map is what the player sees first.
  if (!options.splash) ScreenReport::Shown("map", *mountain, openedOn_);
  autopilotOn_ = options.autopilot;
  ok_ = true;
}

MapSession::~MapSession() = default;

bool MapSession::mapBuilt() const {
  return map_ && map_->spawner != nullptr && map_->spawner->built();
}

void MapSession::Frame(float seconds) {
  if (!engine_) return;
  // The daily race and a try recorded for its ghost run on the game's own clock, as many frames of 1/60 s
  // as the display's time holds (two a frame at a cap of 30, one at 60), so the race board's replay of the
  // tape, and the ghost's, play the very same frames at any frame cap.
  const SceneManager* flow = SceneManager::Instance();
  const bool daily = flow != nullptr && flow->dailyRaceActive() && game_->gameRoot->activeInHierarchy();
  const bool recordedForGhost = ghosts_ != nullptr && ghosts_->recording();
  if ((daily || recordedForGhost) && seconds != FRAME_SECONDS) {
    for (int n = GhostRuns::GameClockFrames(owed_, seconds); n > 0; --n) OneFrame(FRAME_SECONDS);
    return;
  }
  owed_ = 0.0;
  OneFrame(seconds);
}

void MapSession::OneFrame(float seconds) {
  if (autopilotOn_) {
    // A fresh autopilot for every run opened and every new try; it skis only while the race is shown.
    const GM* gm = game_->gm;
    const bool raceOn = game_->gameRoot->activeInHierarchy();
    const bool over = gm->raceComplete;
    if (raceOn && (!raceWasOn_ || (tryWasOver_ && !over)))
      autopilot_ = std::make_unique<Autopilot>(InputButton::StoredSwipeMode());
    raceWasOn_ = raceOn;
    tryWasOver_ = over;
    if (raceOn && autopilot_) autopilot_->BeforeFrame(*engine_);
  }
  engine_->Frame(seconds);
  if (audio_) audio_->AfterFrame(seconds);
}

}  // namespace fl
