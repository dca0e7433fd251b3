#include "session/GhostRuns.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "content/GameScene.h"
#include "content/GhostSkier.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "frontend/SceneManager.h"
#include "race/GM.h"
#include "skier/InputButton.h"
#include "skier/Player.h"
#include "world/MapSpawner.h"

extern char** environ;

namespace fl {

namespace {

std::string& ExecutablePath() {
  static std::string path;
  return path;
}

// No finger on the screen and no steering key down: a try's tape begins only then, since a replay starts
// with nothing held (a finger put down before the try could not start it, but would steer it).
bool NothingHeld() {
  return Input::touchCount() == 0 && !Input::GetKey(KeyCode::LeftArrow) &&
         !Input::GetKey(KeyCode::RightArrow) && !Input::GetKey(KeyCode::DownArrow) &&
         !Input::GetKey(KeyCode::UpArrow);
}

GhostStore::Kind StoreKind(ComfortSettings::Ghost kind) {
  return kind == ComfortSettings::Ghost::gold ? GhostStore::Kind::gold : GhostStore::Kind::best;
}

// A file of our own in the temporary folder, made by mkstemp; empty when none could be made.
std::string TempFile(const char* what) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
  if (ec) dir = "/tmp";
  std::string name = (dir / fmt::format("fallline-ghost-{}-XXXXXX", what)).string();
  const int fd = mkstemp(name.data());
  if (fd < 0) return {};
  close(fd);
  return name;
}

// Replays `tapeText` in a child game and reads the line it writes; nothing when the child fails, takes
// longer than the deadline or is stopped.
std::optional<GhostTrack> ReplayInChild(const std::string& exe, const std::string& mountain, int run,
                                        const std::string& tapeText, bool leftHanded,
                                        const std::atomic<bool>& stop) {
  const std::string tapePath = TempFile("tape");
  const std::string trackPath = TempFile("track");
  auto cleanUp = [&] {
    std::error_code ec;
    if (!tapePath.empty()) std::filesystem::remove(tapePath, ec);
    if (!trackPath.empty()) std::filesystem::remove(trackPath, ec);
  };
  if (tapePath.empty() || trackPath.empty()) {
    cleanUp();
    return std::nullopt;
  }
  {
    std::ofstream out(tapePath, std::ios::binary | std::ios::trunc);
    out << tapeText;
    if (!out) {
      cleanUp();
      return std::nullopt;
    }
  }
  const std::string runText = std::to_string(run);
  std::vector<std::string> args{
      exe,        "--headless", "--mountain",    mountain,  "--run",  runText,
      "--replay", tapePath,     "--ghost-track", trackPath, "--hand", leftHanded ? "left" : "right"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, exe.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) {
    cleanUp();
    return std::nullopt;
  }

  // The child is ours alone: it is waited for here, and killed here when the game goes or it overruns.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(GhostRuns::REPLAY_DEADLINE_SECONDS);
  int status = 0;
  bool ended = false;
  while (!ended) {
    const pid_t got = waitpid(pid, &status, WNOHANG);
    if (got == pid) {
      ended = true;
      break;
    }
    if (got < 0) break;
    if (stop.load() || std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      cleanUp();
      return std::nullopt;
    }
    usleep(10'000);
  }
  std::optional<GhostTrack> track;
  if (ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    std::ifstream in(trackPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    track = GhostTrack::Parse(text.str());
  }
  cleanUp();
  return track;
}

}  // namespace

int GhostRuns::GameClockFrames(double& owed, float seconds) {
  constexpr double FRAME = 1.0 / 60.0;
  constexpr int MOST_FRAMES = 5;  // a stall is dropped, as the engine drops its steps
  // A display frame a little short of a whole number of game frames still plays them (the rest is owed
  // back), so a display at 60 whose frames jitter plays exactly one game frame each, never none then two.
  constexpr double SHORT = 0.2;
  owed = std::min(owed + static_cast<double>(std::max(seconds, 0.0f)), MOST_FRAMES * FRAME);
  const double frames = std::floor(owed / FRAME + SHORT);
  owed -= frames * FRAME;
  return static_cast<int>(frames);
}

void GhostRuns::SetExecutable(std::string path) {
  ExecutablePath() = std::move(path);
}

const std::string& GhostRuns::Executable() {
  return ExecutablePath();
}

GhostRuns::~GhostRuns() {
  StopReplay();
}

void GhostRuns::OnDestroy() {
  StopReplay();
  if (recording_) InputTape::StopRecording();
  recording_ = false;
}

std::optional<GhostRuns::Key> GhostRuns::CurrentRun() const {
  const GM* gm = game != nullptr ? game->gm : nullptr;
  if (gm == nullptr) return std::nullopt;
  const Mountain mountain = MapSpawner::Current();
  if (mountain == Mountain::endless || gm->currentLevel < 0) return std::nullopt;
  Key key;
  key.mountain = mountain == Mountain::challenge ? "challenge" : "story";
  key.run = gm->currentLevel;
  key.kind = ComfortSettings::GhostShown();
  return key;
}

void GhostRuns::BeginFirstTry() {
  BeginTry(false);
}

void GhostRuns::StartRecording(bool resetPhase) {
  tape_ = InputTape();
  tape_.swipeMode = InputButton::StoredSwipeMode();
  tape_.steerSensitivity = ComfortSettings::SteerSensitivityPercent();
  tape_.leftHanded = ComfortSettings::LeftHanded();
  tape_.screenWidth = Screen::width();
  tape_.screenHeight = Screen::height();
  tape_.screenDpi = Screen::dpi();
  tape_.frameTime = 1.0f / 60.0f;
  tape_.entries.reserve(8192);
  // The try's frames count from the next one, whose physics steps fall as in a fresh session's first
  // frame.
  firstFrame_ = resetPhase ? Time::frameCount() + 1 : 0;
  if (resetPhase) {
    if (Engine* engine = Engine::Current()) engine->ResetStepPhase();
  }
  leftHanded_ = ComfortSettings::LeftHanded();
  tape_.StartRecording();
  if (game->ghostRecorder != nullptr) game->ghostRecorder->Begin();
  recording_ = true;
}

void GhostRuns::CancelRecording() {
  if (!recording_) return;
  recording_ = false;
  InputTape::StopRecording();
  if (game->ghostRecorder != nullptr) game->ghostRecorder->Stop();
}

bool GhostRuns::RecordsNow() const {
  if (!recordTries || game == nullptr || ComfortSettings::GhostShown() == ComfortSettings::Ghost::off)
    return false;
  // The daily race's tape belongs to the race board: it keeps no ghost.
  if (const SceneManager* flow = SceneManager::Instance(); flow != nullptr && flow->dailyRaceActive())
    return false;
  return MapSpawner::Current() != Mountain::endless;
}

void GhostRuns::RaceShown() {
  // The run is being opened (it is laid next): the skier may set off in the very next step, so its try
  // is recorded from the next frame on; which run it is and its ghost are settled at the frame's end.
  if (inTry_ || recording_ || game == nullptr || game->player == nullptr || !game->player->canStart ||
      !NothingHeld())
    return;
  if (RecordsNow()) StartRecording(true);
}

void GhostRuns::BeginTry(bool resetPhase) {
  inTry_ = true;
  tryShown_ = false;
  GhostSkier* ghost = game != nullptr ? game->ghost : nullptr;
  const std::optional<Key> key = CurrentRun();
  const bool daily = game != nullptr && game->gm != nullptr && game->gm->dailyChallengeMode;
  if (ghost != nullptr) ghost->SetTrack(nullptr, {});
  if (!key || key->kind == ComfortSettings::Ghost::off || daily || !RecordsNow()) {
    CancelRecording();
  } else if (!recording_) {
    StartRecording(resetPhase);
  }
  if (!key || key->kind == ComfortSettings::Ghost::off) return;
  tryKey_ = *key;
  if (!showGhosts || (daily && !ComfortSettings::GhostOnDaily())) return;
  tryShown_ = true;
  ShowGhost(*key);
}

void GhostRuns::ShowGhost(const Key& key) {
  GhostSkier* ghost = game != nullptr ? game->ghost : nullptr;
  if (ghost == nullptr || game->gm == nullptr) return;
  if (cached_ && cachedKey_ == key) {
    ghost->SetTrack(cached_, game->gm->currentLevelStartPoint);
    return;
  }
  if (job_ && job_->key == key) return;  // on its way
  GhostStore store = GhostStore::ForDataFolder();
  std::optional<GhostStore::Ghost> stored = store.Load(key.mountain, key.run, StoreKind(key.kind));
  if (!stored) return;
  if (Executable().empty()) {
    Log::Warning("The ghost cannot be replayed: the game's executable is not known");
    return;
  }
  StartReplay(key, stored->tape, stored->leftHanded);
}

void GhostRuns::StartReplay(const Key& key, const InputTape& tape, bool leftHanded) {
  StopReplay();
  job_ = std::make_unique<Job>();
  job_->key = key;
  Job* job = job_.get();
  job->thread = std::thread([job, exe = Executable(), text = tape.Serialise(), leftHanded] {
    job->track = ReplayInChild(exe, job->key.mountain, job->key.run, text, leftHanded, job->stop);
    job->done.store(true);
  });
}

bool GhostRuns::WaitForReplay(double seconds) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (job_ && !job_->done.load()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void GhostRuns::StopReplay() {
  if (!job_) return;
  job_->stop.store(true);
  if (job_->thread.joinable()) job_->thread.join();
  job_.reset();
}

void GhostRuns::PollReplay() {
  if (!job_ || !job_->done.load()) return;
  if (job_->thread.joinable()) job_->thread.join();
  const Key key = job_->key;
  if (job_->track) {
    cached_ = std::make_shared<const GhostTrack>(std::move(*job_->track));
    cachedKey_ = key;
    Log::MessageF("The ghost of {} run {} is ready: {} steps", key.mountain, key.run, cached_->steps.size());
  } else {
    Log::WarningF("The ghost of {} run {} could not be replayed", key.mountain, key.run);
  }
  job_.reset();
  // It joins the try under way at the step the race has reached.
  if (inTry_ && tryShown_ && cached_ && cachedKey_ == tryKey_ && game != nullptr && game->ghost != nullptr)
    game->ghost->SetTrack(cached_, game->gm->currentLevelStartPoint);
}

void GhostRuns::EndTry() {
  inTry_ = false;
  if (!recording_) return;
  recording_ = false;
  InputTape::StopRecording();
  GhostTrackRecorder* recorder = game->ghostRecorder;
  const GM& gm = *game->gm;
  const Player* player = game->player;
  const bool finished = recorder != nullptr && gm.raceComplete && player != nullptr && !player->hitObstacle &&
                        !player->missedFlag && !recorder->spoiled() && !recorder->track().steps.empty();
  if (recorder != nullptr) recorder->Stop();
  lastKept_ = {};
  if (!finished) return;
  for (InputTape::Entry& e : tape_.entries) e.frame = std::max<int64_t>(0, e.frame - firstFrame_);
  const bool tutorial = tryKey_.mountain == "story" && tryKey_.run <= GM::LAST_TUTORIAL_LEVEL;
  const bool gold = tutorial || gm.raceTime <= gm.timeRequired;
  GhostStore store = GhostStore::ForDataFolder();
  lastKept_ = store.Offer(tryKey_.mountain, tryKey_.run, gm.raceTime, gold, tape_, leftHanded_);
  if (lastKept_.best || lastKept_.gold)
    Log::MessageF("Ghost of {} run {} kept:{}{}", tryKey_.mountain, tryKey_.run,
                  lastKept_.best ? " best" : "", lastKept_.gold ? " gold" : "");
  // The line just skied is the ghost the next try shows, when it took the place the setting shows. With
  // nowhere to store ghosts (no data folder) the session keeps the best, or the first gold, itself.
  bool take = false;
  if (store.usable()) {
    take = tryKey_.kind == ComfortSettings::Ghost::gold ? lastKept_.gold : lastKept_.best;
  } else {
    const bool held = cached_ && cachedKey_ == tryKey_;
    take = tryKey_.kind == ComfortSettings::Ghost::gold ? gold && !held : !held || gm.raceTime < cachedTime_;
  }
  if (take) {
    cached_ = std::make_shared<const GhostTrack>(recorder->Take());
    cachedKey_ = tryKey_;
    cachedTime_ = gm.raceTime;
  }
}

void GhostRuns::LateUpdate() {
  PollReplay();
  if (game == nullptr || game->gm == nullptr || game->player == nullptr) return;
  const GM& gm = *game->gm;
  const bool shown = game->gameRoot->activeInHierarchy();
  const bool ready = shown && !gm.raceStarted && !gm.raceComplete && game->player->canStart;
  // A try is begun only with nothing held (see NothingHeld); until then it is waited for.
  const bool clean = NothingHeld();
  const bool racing = shown && gm.raceStarted && !gm.raceComplete;
  if (inTry_ && !ready && !racing) EndTry();
  if (!inTry_) {
    if ((ready && (clean || recording_)) || (racing && recording_)) {
      BeginTry(true);
    } else if (recording_ && !ready) {
      // Opened, then held (a story event before the run): the try begins when the skier may set off.
      CancelRecording();
    }
  }
}

// Tells the ghost runs when the race is switched on (a run opened from the map).
class GhostRunsWatch : public Component {
 public:
  GhostRuns* owner = nullptr;
  void OnEnable() override {
    if (owner != nullptr) owner->RaceShown();
  }
};

void GhostRuns::Watch(Transform& gameRoot) {
  SceneObject& o = gameObject().scene().CreateObject("Ghost Watch", &gameRoot);
  o.AddComponent<GhostRunsWatch>().owner = this;
}

}  // namespace fl
