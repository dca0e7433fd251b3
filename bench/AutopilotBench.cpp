// What the autopilot costs.
//
//   BM_SkierMotionStep: one step of the skier's slide (SkierMotion::Advance), the unit the autopilot's
//   foresight is made of.
#include <benchmark/benchmark.h>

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

}  // namespace
}  // namespace fl

BENCHMARK_MAIN();
