// What recycling costs the player: gate flags, trees, snow patches and trail marks come and go from their
// pools every few frames, so a warm spawn and recycle must cost well under a microsecond and never touch
// the heap (an allocation in the middle of a run is a hitch waiting to happen on a phone).
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/ObjectPool.h"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

// Every heap allocation of the program passes here, so the benchmark can count them. (GCC cannot see that
// these replacements pair malloc with free themselves, hence the silenced warning.)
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

// A pooled thing that resets itself when it comes back into play, as gate flags do.
class Flag : public fl::Component {
 public:
  int passes = 0;
  void OnEnable() override { passes = 0; }
};

// `children` extra objects under the template: a flag with its pole and shadow, say.
void SpawnRecyclePair(benchmark::State& state, int children) {
  fl::Log::SetConsole(false);
  fl::Engine engine;
  fl::Scene& scene = engine.scene();
  fl::SceneObject& original = scene.CreateTemplate("flag");
  original.AddComponent<Flag>();
  for (int i = 0; i < children; ++i) scene.CreateObject("part", &original.transform()).AddComponent<Flag>();
  fl::SceneObject& course = scene.CreateObject("course");
  const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
  fl::ObjectPool::CreatePool(&original, 1);
  // Warm: the first round trip grows the pool's bookkeeping to its working size, and a frame in play lets
  // the instance's components start, as they would in the game.
  fl::SceneObject* warm = fl::ObjectPool::Spawn(&original, &course.transform(), {}, upright);
  engine.RunFrames(1);
  fl::ObjectPool::Recycle(*warm);
  for (int i = 0; i < 4; ++i)
    fl::ObjectPool::Recycle(*fl::ObjectPool::Spawn(&original, &course.transform(), {}, upright));

  float y = 0.0f;
  const long long before = allocations.load();
  for (auto _ : state) {
    fl::SceneObject* flag = fl::ObjectPool::Spawn(&original, &course.transform(), {0.0f, y, 0.0f}, upright);
    y -= 1.0f;
    fl::ObjectPool::Recycle(*flag);
  }
  const long long made = allocations.load() - before;
  state.counters["allocs/pair"] =
      benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations());
  fl::Log::SetConsole(true);
}

void BM_SpawnRecycleWarm(benchmark::State& state) {
  SpawnRecyclePair(state, 0);
}
BENCHMARK(BM_SpawnRecycleWarm)->Unit(benchmark::kNanosecond);

void BM_SpawnRecycleWarmWithChildren(benchmark::State& state) {
  SpawnRecyclePair(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_SpawnRecycleWarmWithChildren)->Arg(2)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
