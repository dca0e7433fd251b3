// What a busy screen of tweens costs a frame: the map's buttons, the dialogue, the camera and the birds
// all animate through timed sequences, so ten thousand running tweens must advance by one frame in well
// under a millisecond.
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/Auto.h"

namespace {

class Host : public fl::Component {};

void BM_AdvanceRunningTweens(benchmark::State& state) {
  fl::Log::SetConsole(false);
  const int count = static_cast<int>(state.range(0));
  fl::Engine engine;
  fl::Scene& scene = engine.scene();
  Host& host = scene.CreateObject("host").AddComponent<Host>();
  std::vector<fl::SceneObject*> movers;
  movers.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) movers.push_back(&scene.CreateObject("mover"));
  engine.RunFrames(1);
  // Long enough that none ends while the benchmark runs; a mix of curves and properties.
  for (int i = 0; i < count; ++i) {
    fl::Transform& t = movers[static_cast<size_t>(i)]->transform();
    switch (i % 3) {
      case 0:
        host.StartSequence(fl::Auto::MoveTo(t, {100.0f, -100.0f, 0.0f}, 1e6f, fl::EaseType::SineInOut));
        break;
      case 1:
        host.StartSequence(fl::Auto::ScaleTo(t, {2.0f, 2.0f, 1.0f}, 1e6f, fl::EaseType::BackOut));
        break;
      default:
        host.StartSequence(fl::Auto::RotateTo(t, fl::EulerZ(90.0f), 1e6f, fl::EaseType::CubeInOut));
        break;
    }
  }
  engine.RunFrames(2);
  const long long before = fl::bench::AllocationCount();
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  const long long made = fl::bench::AllocationCount() - before;
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
  state.counters["running"] = static_cast<double>(scene.runningSequenceCount());
  state.SetItemsProcessed(state.iterations() * count);
  fl::Log::SetConsole(true);
}
BENCHMARK(BM_AdvanceRunningTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
