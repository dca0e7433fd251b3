#pragma once
// How one try of a headless run ended, and the line that reports it:
//
//   RESULT mountain=story run=10 finished=1 missed=0 crashed=0 time=23.47 goal=26.00
//
// The time is cut to hundredths the way the race shows it (t - 0.005 rounded to two decimals, halves to
// even), so the line agrees with the clock the player saw; the goal is the run's time goal as its panel
// shows it.
//
// `RunWatcher` is a component created before the race's managers, so in each physics step it looks at
// the race before the clock advances: the time it records for a crash is the time of the step that
// crashed, not one step later.

#include <string>

#include "engine/core/Component.h"

namespace fl {

struct RunResult {
  std::string mountain = "story";  // story, challenge or endless
  int run = 0;
  bool finished = false;
  bool missed = false;
  bool crashed = false;
  float time = 0.0f;  // as the clock shows it: cut to hundredths
  float goal = 0.0f;
  // The finished run's result could not be written to the saved progress (not part of the line).
  bool saveFailed = false;

  // The RESULT line, without a line break.
  std::string Format() const;
  // Race times cut to hundredths, as the clock shows them.
  static double CutToHundredths(float seconds);
};

class RunWatcher : public Component {
 public:
  // The try has ended (finish, miss or crash) or was given up.
  bool done() const { return done_; }
  const RunResult& result() const { return result_; }

  // Ends a run that is still going on (the game-time limit), with finished = 0.
  void GiveUp();

  void FixedUpdate() override { Look(); }
  void Update() override { Look(); }

 private:
  void Look();
  RunResult Snapshot() const;

  bool done_ = false;
  RunResult result_;
};

}  // namespace fl
