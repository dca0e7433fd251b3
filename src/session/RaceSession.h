#pragma once
// One game of the race modes of the executable, also run in-process by tests and benchmarks: the engine
// with its physics world and renderer, the game scene built for the screen, a run laid and the race set
// up, then frames run one at a time with the player's input, a replayed tape or the autopilot.
//
// A run of a mountain is opened the way the map opens it: the mountain made current, the skier standing
// at the origin, the level table lays the run from its row (course and goals) and the race is set up for
// it, tutorial rules and all. The test course is laid by hand instead and stands for a story run.
//
// Headless sessions run frames of exactly 1/60 s with no window and stop when the try ends (finish, miss
// or crash) or when the game-time limit is reached; the result is the RESULT line. The same options give
// the same line on every run.

#include <memory>
#include <optional>
#include <string>

#include "session/InputTape.h"
#include "session/RunResult.h"

namespace fl {

class ActorSpawn;
class Autopilot;
class Engine;
class GameAudio;
class GameScene;
class GhostRuns;
class PhysicsWorld;
class Renderer;

struct RaceSessionOptions {
  // Which course: "test" for the test course, or a run number of the mountain (0 is the first run).
  std::string run = "test";
  std::string mountain = "story";  // story, challenge or endless (run 0 the normal run, 1 hard-core)
  std::optional<bool> swipeMode;   // --controls; unset keeps the saved preference
  bool autopilot = false;
  std::string recordPath;  // --record FILE
  std::string replayPath;  // --replay FILE
  // A tape already read (the board service's replays); played like --replay, which it stands in for.
  std::optional<InputTape> replayTape;
  // Game time after which a headless run gives up (0: at once, before its first frame); none: no limit.
  std::optional<float> maxSeconds;
  bool headless = true;
  // False: no art is drawn or read from the cache, the sprites are blank stand-ins (a run that is only
  // laid and printed, --dump-course).
  bool pictures = true;
  // The story run the test course stands for (from run 10 on the gates have their normal look and the
  // race shows its clock from the start).
  int level = 10;
  // --audio-out FILE: headless, everything the game plays is written to this WAV file.
  std::string audioOut;
  // False: no story event plays before the run (a board's replay of a daily race or a challenge run,
  // which the player raced with none).
  bool story = true;
  // --storm SIZE: a storm of that size (0 to 1) over the run from its start; below 0 none.
  float storm = -1.0f;
  // --daily: the day's daily race, the story run the day number picks (`run` is not read).
  bool daily = false;
  // --spawn NAME: an actor put on the run once it is laid (see ActorSpawn); empty for none.
  std::string spawn;
  // --ghost-track: the skier's line is kept from the start to the finish (a stored ghost replayed).
  bool ghostTrack = false;
};

class RaceSession {
 public:
  // Builds everything; on failure (a tape that cannot be read, an unknown run, a run past its table or a
  // table that could not be read) `ok()` is false and the reason has been logged.
  RaceSession(const RaceSessionOptions& options, Renderer* renderer);
  ~RaceSession();
  RaceSession(const RaceSession&) = delete;
  RaceSession& operator=(const RaceSession&) = delete;

  bool ok() const { return ok_; }
  // The run could not be laid because its mountain's table could not be read or its row was refused: the
  // session still runs frames, showing the player the table's problem instead of a run.
  bool tableProblem() const { return tableProblem_; }
  // The run number asked for, or -1 for the test course.
  int runNumber() const { return runNumber_; }
  // Reads --run: "test" is -1, a whole number is that run; anything else is nothing.
  static std::optional<int> ParseRun(const std::string& run);
  Engine& engine() { return *engine_; }
  GameScene& game() { return *game_; }
  Autopilot* autopilot() { return autopilot_.get(); }
  GameAudio* audio() { return audio_.get(); }
  // The ghost of the run's best (recording each try while the "ghost" setting is on); none for the test
  // course, a replay and a recorded session.
  GhostRuns* ghosts() { return ghosts_; }

  // One frame of `seconds` (1/60 headless): the autopilot's or the tape's input, then the engine.
  void Frame(float seconds);
  // Frames of 1/60 s until the try ends or the game-time limit is reached; the result.
  RunResult RunHeadless();
  // The try has ended, or the time limit was reached.
  bool done() const;
  RunResult result() const;

  // Writes the recorded tape (when recording); false when it cannot be written.
  bool SaveRecording() const;
  // Completes the --audio-out file; false when it could not be written.
  bool SaveAudio();

  static constexpr float FRAME_SECONDS = 1.0f / 60.0f;

 private:
  bool LayRun();
  void OneFrame(float seconds);

  RaceSessionOptions options_;
  bool ok_ = false;
  int runNumber_ = -1;
  bool tableProblem_ = false;
  // Made before the engine and its scene, whose sources play on its mixer, and destroyed after them.
  std::unique_ptr<GameAudio> audio_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<GameScene> game_;
  RunWatcher* watcher_ = nullptr;
  ActorSpawn* spawn_ = nullptr;  // first in the game root, so it sees each step before the race moves on
  GhostRuns* ghosts_ = nullptr;
  double owed_ = 0.0;  // display time not yet played as frames of the game's clock
  std::unique_ptr<Autopilot> autopilot_;
  std::unique_ptr<InputTape> recording_;
  std::optional<InputTape> replay_;
  ScriptedInput replayScript_;
};

}  // namespace fl
