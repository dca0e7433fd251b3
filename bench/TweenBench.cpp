// What a busy screen of tweens costs a frame: the map's buttons, the dialogue, the camera and the birds
// all animate through timed sequences, so ten thousand running tweens must advance by one frame in well
// under a millisecond.
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/Auto.h"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

// Every heap allocation of the program passes here, so the benchmark can show that a running tween
// allocates nothing per frame. (GCC cannot see that these replacements pair malloc with free themselves,
// hence the silenced warning.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return ::operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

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
  const long long before = allocations.load();
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  const long long made = allocations.load() - before;
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
  state.counters["running"] = static_cast<double>(scene.runningSequenceCount());
  state.SetItemsProcessed(state.iterations() * count);
  fl::Log::SetConsole(true);
}
BENCHMARK(BM_AdvanceRunningTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
