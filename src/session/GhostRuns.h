#pragma once
// The ghost of your best run, as the sessions play it. While the "ghost" setting is on, every try of a
// story or challenge run is recorded from the moment the skier may set off with nothing held (a run
// opened from the map from the race's first frame): its input tape and, step by step, its line. A try that
// finishes with no gate missed is offered to the ghost store (the run's best, and its first gold), and its
// line becomes at once the ghost of the next try when it was kept.
//
// When a try begins, the ghost the setting asks for (the best, or the first gold) is put on the slope:
// from the line in hand, or else from the stored tape, replayed through the same simulation in a child
// process (`fallline --headless --replay TAPE --ghost-track FILE --hand H`, H the hand it was skied
// with) on a thread of its own, so the race
// never waits; the ghost joins the race when its line comes. A damaged ghost file is ignored.
//
// The daily race keeps no ghost (its tape is the race board's), and shows one only with "ghostDaily".
// The endless runs, the test course and a replayed or --record'ed session keep none either.
//
// A tape replays the run it was recorded in when its frames are the frames the run was skied in: a try
// begins with the engine's step phase reset (as a fresh session's first frame), and a session that
// runs on the display's clock runs the recorded race on the game's own, 1/60 s a frame (`recording()`).

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <glm/glm.hpp>

#include "content/GhostTrack.h"
#include "engine/core/Component.h"
#include "foundation/ComfortSettings.h"
#include "session/GhostStore.h"
#include "session/InputTape.h"

namespace fl {

class GameScene;
class Transform;

class GhostRuns : public Component {
 public:
  // The game's executable, which makes a stored ghost's line (`--ghost-track`); empty: stored ghosts
  // are not replayed, only lines skied in this process are shown.
  static void SetExecutable(std::string path);
  static const std::string& Executable();
  // A child replaying a tape is killed after this many seconds of wall time.
  static constexpr int REPLAY_DEADLINE_SECONDS = 120;

  GameScene* game = nullptr;
  // False: this session records nothing (a replay, --record, the test course).
  bool recordTries = true;
  // False: this session shows no ghost.
  bool showGhosts = true;

  // Begins the first try before the engine's first frame (a session that opens on its run), so the
  // tape's frames count from the session's first.
  void BeginFirstTry();
  // Watches the game root: its switching on (a run opened from the map) begins the try's recording at
  // once, before the race's first step.
  void Watch(Transform& gameRoot);
  void RaceShown();

  // A try is being recorded: the race must run on the game's own clock.
  bool recording() const { return recording_; }
  // A display frame of `seconds` played on the game's clock: this many frames of 1/60 s (two a frame at a
  // cap of 30, none or one at 120, one through a display's jitter at 60); `owed` carries the display time
  // not yet played. Recorded tries and the daily race run on it.
  static int GameClockFrames(double& owed, float seconds);
  // What the last finished try became in the store.
  const GhostStore::Kept& lastKept() const { return lastKept_; }
  // The tape of the try being recorded or last recorded (frames from the try's first).
  const InputTape& tape() const { return tape_; }
  // The line the next try of its run shows (the last ghost shown or kept), if any.
  std::shared_ptr<const GhostTrack> heldTrack() const { return cached_; }
  // A replay of a stored ghost is under way in its child process.
  bool replaying() const { return job_ != nullptr; }
  // Blocks until the replay under way has ended (its line is taken at the next frame) or `seconds` of
  // wall time have passed; true when none is left running. For tests, whose frames must not depend on
  // how long the child takes.
  bool WaitForReplay(double seconds) const;

  void LateUpdate() override;
  void OnDestroy() override;
  ~GhostRuns() override;

 private:
  struct Key {
    std::string mountain;
    int run = -1;
    ComfortSettings::Ghost kind = ComfortSettings::Ghost::off;
    bool operator==(const Key&) const = default;
  };
  struct Job {
    Key key;
    std::thread thread;
    std::atomic<bool> done{false};
    std::atomic<bool> stop{false};
    std::optional<GhostTrack> track;  // written by the thread before `done`
  };

  void BeginTry(bool resetPhase);
  void StartRecording(bool resetPhase);
  void CancelRecording();
  bool RecordsNow() const;
  void EndTry();
  void ShowGhost(const Key& key);
  void StartReplay(const Key& key, const InputTape& tape, bool leftHanded);
  void PollReplay();
  void StopReplay();
  std::optional<Key> CurrentRun() const;

  bool inTry_ = false;
  bool recording_ = false;
  bool tryShown_ = false;
  Key tryKey_;
  int64_t firstFrame_ = 0;
  bool leftHanded_ = false;  // the hand the try is skied with: where its pause button is
  InputTape tape_;
  GhostStore::Kept lastKept_;
  // The line of the last ghost shown or kept, for the retries that follow.
  Key cachedKey_;
  std::shared_ptr<const GhostTrack> cached_;
  float cachedTime_ = 0.0f;  // its run's time, when it was skied here
  std::unique_ptr<Job> job_;
};

}  // namespace fl
