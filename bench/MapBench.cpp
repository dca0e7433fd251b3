// What the mountain map costs the game's own code.
//
//   BM_MapFastScrollStep: one physics step of the map flicked fast down (and back up) the story mountain,
//   fast enough that the tree window slides 50 entries a step: the map camera target's inertia, the
//   streaming of all four windows (trees, run buttons renumbered and re-tinted, their lines, cliff tiles),
//   the drag test of the buttons, the colour-grade call, the map rig and the backdrop's parallax. The goal
//   is under 0.5 ms with no heap allocation.
//   BM_MapJumpStep: the same step when the map jumps so far that every window slides at least 50 entries
//   (every button and line renumbered, hundreds of trees and tiles placed anew): the step's worst case.
//   BM_MapFrame: a whole headless frame of fast scrolling, drawing included (our CPU work, no GL), for
//   reference: the run buttons' numbers are laid out again as they change.
//   BM_MapBuild: building the map root at start-up with its art ready: the templates, reading the six
//   mountain files and jittering the trees, and placing the first windows (goal under 50 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "AllocationCounter.h"
#include "cameras/CameraRigMap.h"
#include "cameras/MapCameraTarget.h"
#include "content/GameArt.h"
#include "content/GameScene.h"
#include "content/MapArt.h"
#include "content/MapScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Renderer.h"
#include "session/MapSession.h"
#include "world/MapSpawner.h"
#include "world/MountainController.h"

namespace fl {
namespace {

constexpr float STEP = 0.02f;

// The map of a fresh player, opened on the story mountain and free to scroll its whole length.
struct Map {
  Map() {
    Log::SetConsole(false);
    Prefs::DeleteAll();
    Screen::Set(540, 960);
    session = std::make_unique<MapSession>(MapSessionOptions{"story", 400}, &renderer);
    target = session->map().target;
    spawner = session->map().spawner;
    target->cameraTopLimit = target->actualTop = 10000.0f;
    target->cameraBotLimit = target->actualBot = -100000.0f;
  }
  // The distance spanned by `entries` trees below the window's top.
  float TreeSpan(int entries) const {
    const int top = target->currTreeTop;
    return spawner->GetTreePositionAtIndex(top).y - spawner->GetTreePositionAtIndex(top + entries).y;
  }
  // One step of everything on the map that runs in the physics step.
  void Step() {
    target->Step(STEP);
    session->map().rig->FixedUpdate();
    session->map().mountain->FixedUpdate();
  }

  Renderer renderer{Renderer::Mode::Headless};
  std::unique_ptr<MapSession> session;
  MapCameraTarget* target = nullptr;
  MapSpawner* spawner = nullptr;
};

// Turns back well before either end of the data, so every step streams every window in full.
void KeepInside(Map& map, float& direction, float margin) {
  const float y = map.target->transform().position().y;
  const float last = map.spawner->GetButtonPositionAtIndex(map.spawner->GetButtonPositionsLength() - 1).y;
  if (y < last + margin) direction = -1.0f;
  if (y > -margin) direction = 1.0f;
}

void BM_MapFastScrollStep(benchmark::State& state) {
  Map map;
  float direction = 1.0f;
  long long allocations = 0;
  long long treesSlid = 0, cliffsSlid = 0, buttonsSlid = 0, steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    KeepInside(map, direction, 2000.0f);
    // Coasting at the speed that carries 50 trees past in one step.
    map.target->velocity = direction * map.TreeSpan(50) / STEP / map.target->resistance;
    const int trees = map.target->currTreeTop, cliffs = map.target->currCliffTop,
              buttons = map.target->currButtonTop;
    const long long before = bench::AllocationCount();
    state.ResumeTiming();
    map.Step();
    state.PauseTiming();
    allocations += bench::AllocationCount() - before;
    treesSlid += std::abs(map.target->currTreeTop - trees);
    cliffsSlid += std::abs(map.target->currCliffTop - cliffs);
    buttonsSlid += std::abs(map.target->currButtonTop - buttons);
    ++steps;
    state.ResumeTiming();
  }
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["trees_per_step"] = static_cast<double>(treesSlid) / static_cast<double>(steps);
  state.counters["tiles_per_step"] = static_cast<double>(cliffsSlid) / static_cast<double>(steps);
  state.counters["buttons_per_step"] = static_cast<double>(buttonsSlid) / static_cast<double>(steps);
}
BENCHMARK(BM_MapFastScrollStep)->Unit(benchmark::kMicrosecond);

void BM_MapJumpStep(benchmark::State& state) {
  Map map;
  float direction = 1.0f;
  long long allocations = 0;
  long long fewest = 1 << 30;
  for (auto _ : state) {
    state.PauseTiming();
    KeepInside(map, direction, 8000.0f);
    // Half as far again as 50 buttons, and so past 50 of everything wherever it starts.
    const int top = map.target->currButtonTop;
    const float span =
        map.spawner->GetButtonPositionAtIndex(top).y - map.spawner->GetButtonPositionAtIndex(top + 50).y;
    map.target->velocity = direction * 1.5f * span / STEP / map.target->resistance;
    const int trees = map.target->currTreeTop, cliffs = map.target->currCliffTop;
    const long long before = bench::AllocationCount();
    state.ResumeTiming();
    map.Step();
    state.PauseTiming();
    allocations += bench::AllocationCount() - before;
    fewest = std::min<long long>({fewest, std::abs(map.target->currButtonTop - top),
                                  std::abs(map.target->currTreeTop - trees),
                                  std::abs(map.target->currCliffTop - cliffs)});
    state.ResumeTiming();
  }
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["fewest_entries_slid"] = static_cast<double>(fewest);
}
BENCHMARK(BM_MapJumpStep)->Unit(benchmark::kMicrosecond);

void BM_MapFrame(benchmark::State& state) {
  Map map;
  float direction = 1.0f;
  for (auto _ : state) {
    state.PauseTiming();
    KeepInside(map, direction, 2000.0f);
    map.target->velocity = direction * map.TreeSpan(50) / STEP / map.target->resistance;
    state.ResumeTiming();
    map.session->Frame(STEP);
  }
}
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMicrosecond);

void BM_MapBuild(benchmark::State& state) {
  Log::SetConsole(false);
  Prefs::DeleteAll();
  Screen::Set(540, 960);
  const ArtLibrary gameArt = GameArt::Load(Screen::height());
  const ArtLibrary mapArt = MapArt::Load(Screen::height());
  for (auto _ : state) {
    state.PauseTiming();
    {
      auto engine = std::make_unique<Engine>();
      auto physics = std::make_unique<PhysicsWorld>(engine->scene());
      engine->SetPhysics(physics.get());
      GameScene game = GameScene::Build(engine->scene(), nullptr, gameArt);
      state.ResumeTiming();
      MapScene map = MapScene::Build(engine->scene(), mapArt, game);
      benchmark::DoNotOptimize(map.spawner);
      state.PauseTiming();
      state.counters["built"] = map.spawner != nullptr && map.spawner->built() ? 1.0 : 0.0;
      // As the sessions do: the physics world goes first.
      physics.reset();
      engine.reset();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MapBuild)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace fl

BENCHMARK_MAIN();
