#pragma once
// One game of the race modes of the executable, also run in-process by tests and benchmarks: the engine
// with its physics world and renderer, the game scene built for the screen, the test course laid and the
// race set up, then frames run one at a time with the player's input, a replayed tape or the autopilot.
//
// Headless sessions run frames of exactly 1/60 s with no window and stop when the try ends (finish, miss
// or crash) or when the game-time limit is reached; the result is the RESULT line. The same options give
// the same line on every run.

#include <memory>
#include <optional>
#include <string>

#include "content/InputTape.h"
#include "content/RunResult.h"

namespace fl {

class Autopilot;
class Engine;
class GameScene;
class PhysicsWorld;
class Renderer;

struct RaceSessionOptions {
  std::string run = "test";       // which course: only the test course for now
  std::optional<bool> swipeMode;  // --controls; unset keeps the saved preference
  bool autopilot = false;
  std::string recordPath;   // --record FILE
  std::string replayPath;   // --replay FILE
  float maxSeconds = 0.0f;  // game time after which a headless run gives up; 0: no limit
  bool headless = true;
  // The story run the test course stands for (from run 10 on the gates have their normal look and the
  // race shows its clock from the start).
  int level = 10;
};

class RaceSession {
 public:
  // Builds everything; on failure (a tape that cannot be read, an unknown run) `ok()` is false and the
  // reason has been logged.
  RaceSession(const RaceSessionOptions& options, Renderer* renderer);
  ~RaceSession();
  RaceSession(const RaceSession&) = delete;
  RaceSession& operator=(const RaceSession&) = delete;

  bool ok() const { return ok_; }
  Engine& engine() { return *engine_; }
  GameScene& game() { return *game_; }
  Autopilot* autopilot() { return autopilot_.get(); }

  // One frame of `seconds` (1/60 headless): the autopilot's or the tape's input, then the engine.
  void Frame(float seconds);
  // Frames of 1/60 s until the try ends or the game-time limit is reached; the result.
  RunResult RunHeadless();
  // The try has ended, or the time limit was reached.
  bool done() const;
  RunResult result() const;

  // Writes the recorded tape (when recording); false when it cannot be written.
  bool SaveRecording() const;

  static constexpr float FRAME_SECONDS = 1.0f / 60.0f;

 private:
  RaceSessionOptions options_;
  bool ok_ = false;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<GameScene> game_;
  std::unique_ptr<Autopilot> autopilot_;
  std::unique_ptr<InputTape> recording_;
  std::optional<InputTape> replay_;
  ScriptedInput replayScript_;
};

}  // namespace fl
