#pragma once
// Replays submitted tapes with the game's own headless race, side by side.
//
// The game's engine lives in process-wide state (one scene, one clock, one input), so one process plays
// one run at a time. The pool forks its workers when it is made, before the service starts any thread;
// for each tape a worker forks once more and the run is played in that child, which then exits. Every
// replay so starts from the same untouched state, a tape that crashes or hangs the simulation takes only
// its own child with it (a hung one is killed at the wall-clock limit), and the CPU a replay cost is the
// child's own.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fl {

struct ReplayRequest {
  std::string mountain = "story";  // story, challenge or endless
  int run = 0;
  float maxSeconds = 300.0f;  // game time after which the run counts as not finished
  std::string tape;           // the tape's text
};

struct ReplayOutcome {
  // Empty when the tape was played; else why it could not be (unreadable, crashed, too slow).
  std::string problem;
  bool finished = false;
  bool missed = false;
  bool crashed = false;
  float time = 0.0f;          // as the race clock showed it
  std::int64_t distance = 0;  // endless runs: metres skied
  double cpuSeconds = 0.0;    // the replay's own processor time
};

class ReplayPool {
 public:
  // `workers` replays at once; a replay taking longer than `wallLimit` is killed.
  ReplayPool(int workers, std::chrono::milliseconds wallLimit);
  ~ReplayPool();
  ReplayPool(const ReplayPool&) = delete;
  ReplayPool& operator=(const ReplayPool&) = delete;

  // Blocks until a worker is free and has played the tape.
  ReplayOutcome Replay(const ReplayRequest& request);
  int workers() const { return static_cast<int>(workers_.size()); }

  // Plays the tape in this process (what a replay child does).
  static ReplayOutcome PlayHere(const ReplayRequest& request);

 private:
  struct Worker {
    int pid = -1;
    int toWorker = -1;
    int fromWorker = -1;
    bool busy = false;
    bool dead = false;
  };
  static void WorkerLoop(int in, int out, std::chrono::milliseconds wallLimit);

  std::chrono::milliseconds wallLimit_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<Worker> workers_;
};

}  // namespace fl
