// What a headless race costs, as `fallline --headless` plays it: the daily board replays every tape it
// is sent, so these figures are what the service pays per run.
//
//   BM_HeadlessAutopilot/<run>: the autopilot skis the whole run (story 800, challenge 39, the test
//   course). game_s_per_real_s is how many seconds of game time pass in one second of our CPU (goal
//   500 or more). The time reported is the frames alone, not building the scene.
//   BM_HeadlessReplay/<run>: a tape the autopilot recorded for that run, replayed with no autopilot
//   (goal 1,000 game seconds per second or more).
//
// Both report heap allocations per frame beside the time (goal 0 while racing):
//   allocs_racing_game   in the engine and the game, per frame between the start and the end of the try
//   allocs_racing_pilot  in the autopilot's decision, per racing frame
//   BM_HeadlessWaiting: story run 800 standing at the start line with nobody touching, after a second
//   of warming up; allocs_waiting is per frame in the engine and the game.
//
// Run `build/release/bench/session_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only`
// for medians of five.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "AllocationCounter.h"
#include "content/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "race/GM.h"
#include "session/Autopilot.h"
#include "session/GameAudio.h"
#include "session/RaceSession.h"

namespace fl {
namespace {

struct Course {
  const char* run;
  const char* mountain;
};
constexpr Course COURSES[] = {{"800", "story"}, {"39", "challenge"}, {"test", "story"}};

// Allocations and frames, split by what the race was doing.
struct Tally {
  long long racingGame = 0, racingPilot = 0;
  long long racingFrames = 0;
  double gameSeconds = 0.0, realSeconds = 0.0;
  bool finished = true;

  void Report(benchmark::State& state) const {
    state.counters["game_s_per_real_s"] = realSeconds > 0.0 ? gameSeconds / realSeconds : 0.0;
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    const auto per = [](long long n, long long frames) {
      return frames > 0 ? static_cast<double>(n) / static_cast<double>(frames) : 0.0;
    };
    state.counters["allocs_racing_game"] = per(racingGame, racingFrames);
    state.counters["allocs_racing_pilot"] = per(racingPilot, racingFrames);
    state.counters["finished"] = finished ? 1.0 : 0.0;
  }
};

RaceSessionOptions Options(const Course& c) {
  RaceSessionOptions o;
  o.run = c.run;
  o.mountain = c.mountain;
  o.swipeMode = false;
  o.maxSeconds = 600.0f;  // as the executable's headless limit
  return o;
}

// Plays one whole headless try as the executable does, timing and counting the frames only.
void Play(const RaceSessionOptions& options, Tally& tally) {
  Prefs::DeleteAll();  // each run is a first try, as on a fresh board
  Screen::Set(540, 960);
  RaceSession session(options, nullptr);
  if (!session.ok()) {
    tally.finished = false;
    return;
  }
  GM& gm = *session.game().gm;
  Engine& engine = session.engine();
  Autopilot* pilot = session.autopilot();
  GameAudio* audio = session.audio();
  const auto start = std::chrono::steady_clock::now();
  const auto underWay = [&gm] { return gm.raceStarted && !gm.raceComplete; };
  while (!session.done()) {
    const bool racingBefore = underWay();
    // The session's own frame (the autopilot, the engine, the sound moving on), taken apart so the
    // autopilot's allocations are told from the game's.
    const long long before = bench::AllocationCount();
    if (pilot != nullptr) pilot->BeforeFrame(engine);
    const long long decided = bench::AllocationCount();
    engine.Frame(RaceSession::FRAME_SECONDS);
    if (audio != nullptr) audio->AfterFrame(RaceSession::FRAME_SECONDS);
    const long long after = bench::AllocationCount();
    // Racing: under way from the frame's start to its end (the frames that start and finish the race
    // set it up and save its result).
    if (racingBefore && underWay()) {
      tally.racingPilot += decided - before;
      tally.racingGame += after - decided;
      ++tally.racingFrames;
    }
  }
  tally.realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  tally.gameSeconds += Time::timeAsDouble();
  tally.finished = tally.finished && session.result().finished;
}

void BM_HeadlessAutopilot(benchmark::State& state) {
  Log::SetConsole(false);
  const Course& course = COURSES[state.range(0)];
  state.SetLabel(std::string(course.mountain) + " " + course.run);
  RaceSessionOptions options = Options(course);
  options.autopilot = true;
  Tally tally;
  for (auto _ : state) {
    const double real = tally.realSeconds;
    Play(options, tally);
    state.SetIterationTime(tally.realSeconds - real);
  }
  tally.Report(state);
}
BENCHMARK(BM_HeadlessAutopilot)
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_HeadlessReplay(benchmark::State& state) {
  Log::SetConsole(false);
  const Course& course = COURSES[state.range(0)];
  state.SetLabel(std::string(course.mountain) + " " + course.run);
  // The tape: the autopilot's run of the course, recorded once.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("fl_session_bench_" + std::to_string(static_cast<long>(::getpid())));
  std::filesystem::create_directories(dir);
  const std::string tape = (dir / "run.tape").string();
  {
    Prefs::DeleteAll();
    Screen::Set(540, 960);
    RaceSessionOptions options = Options(course);
    options.autopilot = true;
    options.recordPath = tape;
    RaceSession session(options, nullptr);
    if (!session.ok()) {
      state.SkipWithError("the run could not be laid");
      return;
    }
    session.RunHeadless();
    if (!session.SaveRecording()) {
      state.SkipWithError("the tape could not be written");
      return;
    }
  }
  RaceSessionOptions options = Options(course);
  options.replayPath = tape;
  Tally tally;
  for (auto _ : state) {
    const double real = tally.realSeconds;
    Play(options, tally);
    state.SetIterationTime(tally.realSeconds - real);
  }
  tally.Report(state);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessReplay)->DenseRange(0, 2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HeadlessWaiting(benchmark::State& state) {
  Log::SetConsole(false);
  constexpr int WARM_FRAMES = 60, FRAMES = 600;
  Prefs::DeleteAll();
  Screen::Set(540, 960);
  RaceSession session(Options(COURSES[0]), nullptr);
  if (!session.ok()) {
    state.SkipWithError("the run could not be laid");
    return;
  }
  session.engine().RunFrames(WARM_FRAMES, RaceSession::FRAME_SECONDS);
  long long allocations = 0, frames = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    const long long before = bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    session.engine().RunFrames(FRAMES, RaceSession::FRAME_SECONDS);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    allocations += bench::AllocationCount() - before;
    frames += FRAMES;
  }
  state.counters["allocs_waiting"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frames);
  state.counters["racing"] = session.game().gm->raceStarted ? 1.0 : 0.0;
}
BENCHMARK(BM_HeadlessWaiting)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fl

BENCHMARK_MAIN();
