// What the autopilot costs.
//
//   BM_SkierMotionStep: one step of the skier's slide (SkierMotion::Advance), its heading a rotation.
//   BM_ForesightMotionStep: the same step with its heading in degrees, the unit the autopilot's foresight
//   is made of.
//   BM_AutopilotFrame/<run>: the autopilot's own work in one frame of a headless run (looking at the
//   screen, planning, steering), the engine's frame left out of the timing; the counters say how many
//   planned per frame and how many heap allocations it made per racing frame, which must be none: the
//   benchmark fails if it allocates while racing. (The engine empties its input queue by a swap every
//   frame, so the queue the autopilot pushes its events into grows again each frame: allocations the size
//   of whole input events are the engine's and are left out.)
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "content/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/render/Renderer.h"
#include "race/GM.h"
#include "session/Autopilot.h"
#include "session/RaceSession.h"
#include "skier/Heading.h"
#include "skier/SkierMotion.h"

namespace fl {
namespace {

void BM_SkierMotionStep(benchmark::State& state) {
  SkierMotion::State s;
  s.velocity = {3.0f, -12.0f};
  s.angle = Heading::FromAngle(200.0f);
  SkierMotion::Input in;
  in.acceleration = 20.0f;
  in.dt = 0.02f;
  const glm::quat left = Heading::FromAngle(150.0f), right = Heading::FromAngle(230.0f);
  int i = 0;
  for (auto _ : state) {
    in.targetAngle = (++i & 64) ? left : right;
    s = SkierMotion::Advance(s, in).state;
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_SkierMotionStep);

// The same step as the foresight takes it, its heading in degrees.
void BM_ForesightMotionStep(benchmark::State& state) {
  SkierMotion::DegreesState s;
  s.velocity = {3.0f, -12.0f};
  s.angle = SkierMotion::Degrees::Of(200.0f);
  SkierMotion::DegreesInput in;
  in.acceleration = 20.0f;
  in.dt = 0.02f;
  const SkierMotion::Degrees::Angle left = SkierMotion::Degrees::Of(150.0f);
  const SkierMotion::Degrees::Angle right = SkierMotion::Degrees::Of(230.0f);
  int i = 0;
  for (auto _ : state) {
    in.targetAngle = (++i & 64) ? left : right;
    s = SkierMotion::Advance(s, in).state;
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_ForesightMotionStep);

std::unique_ptr<RaceSession> PilotedSession(Renderer& renderer, const std::string& mountain,
                                            const std::string& run) {
  Prefs::DeleteAll();
  Screen::Set(540, 960);
  RaceSessionOptions options;
  options.autopilot = true;
  options.swipeMode = false;
  options.mountain = mountain;
  options.run = run;
  options.maxSeconds = 300.0f;
  return std::make_unique<RaceSession>(options, &renderer);
}

void BM_AutopilotFrame(benchmark::State& state, const std::string& mountain, const std::string& run) {
  Log::SetConsole(false);
  Renderer renderer(Renderer::Mode::Headless);
  std::unique_ptr<RaceSession> session = PilotedSession(renderer, mountain, run);
  bench::SetSetAsideSize(sizeof(InputEvent));
  long long racingFrames = 0, racingAllocations = 0, frames = 0;
  int plans = 0;
  for (auto _ : state) {
    if (session->done()) {
      state.PauseTiming();
      plans += session->autopilot()->plans();
      session.reset();
      session = PilotedSession(renderer, mountain, run);
      state.ResumeTiming();
    }
    const GM& gm = *session->game().gm;
    const bool racing = gm.raceStarted && !gm.raceComplete;
    const long long before = bench::AllocationCount() - bench::SetAsideCount();
    session->autopilot()->BeforeFrame(session->engine());
    const long long made = bench::AllocationCount() - bench::SetAsideCount() - before;
    state.PauseTiming();
    session->engine().Frame(RaceSession::FRAME_SECONDS);
    ++frames;
    if (racing) ++racingFrames, racingAllocations += made;
    state.ResumeTiming();
  }
  plans += session->autopilot()->plans();
  bench::SetSetAsideSize(0);
  state.counters["plans_per_frame"] = static_cast<double>(plans) / static_cast<double>(frames);
  state.counters["allocs_per_racing_frame"] =
      racingFrames > 0 ? static_cast<double>(racingAllocations) / static_cast<double>(racingFrames) : 0.0;
  if (racingAllocations > 0) state.SkipWithError("the autopilot allocated while racing");
}
BENCHMARK_CAPTURE(BM_AutopilotFrame, story800, std::string("story"), std::string("800"))
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);
BENCHMARK_CAPTURE(BM_AutopilotFrame, challenge39, std::string("challenge"), std::string("39"))
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);
BENCHMARK_CAPTURE(BM_AutopilotFrame, testCourse, std::string("story"), std::string("test"))
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

}  // namespace
}  // namespace fl

BENCHMARK_MAIN();
