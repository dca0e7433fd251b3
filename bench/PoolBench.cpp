// What recycling costs the player: gate flags, trees, snow patches and trail marks come and go from their
// pools every few frames, so a warm spawn and recycle must cost well under a microsecond and never touch
// the heap (an allocation in the middle of a run is a hitch waiting to happen on a phone).

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/ObjectPool.h"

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
  const long long before = fl::bench::AllocationCount();
  for (auto _ : state) {
    fl::SceneObject* flag = fl::ObjectPool::Spawn(&original, &course.transform(), {0.0f, y, 0.0f}, upright);
    y -= 1.0f;
    fl::ObjectPool::Recycle(*flag);
  }
  const long long made = fl::bench::AllocationCount() - before;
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
