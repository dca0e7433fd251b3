// What laying a run costs: the course generator on the real game scene (its gate, tree, patch, cliff and
// deer templates), the skier standing at the origin as when a run is opened from the map. Each lay
// includes clearing the course before the previous one, as the game does between runs.
//
//   BM_CreateRandomLevel/typical: the story run whose course holds the median number of objects.
//   BM_CreateRandomLevel/densest: the story run whose course holds the most objects.
//   The goal for both is under 2 ms.
//   BM_AllStoryRuns: all 841 story runs laid one after another; the time is the total.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "content/GameArt.h"
#include "content/GameScene.h"
#include "course/ProcGen.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ArtLibrary.h"
#include "race/GM.h"
#include "race/LevelLoader.h"
#include "world/MapSpawner.h"
#include "world/Mountain.h"

namespace fl {
namespace {

std::vector<LevelLoader::Row> StoryRows() {
  std::ifstream in(Assets::Path("levels/story.csv"));
  std::stringstream text;
  text << in.rdbuf();
  std::vector<LevelLoader::Row> rows;
  LevelLoader::ReadTable(text.str(), false, rows, nullptr);
  return rows;
}

int Whole(float v) {
  return static_cast<int>(v);
}

// The game scene, with nothing drawn, ready to lay story runs.
class Slope {
 public:
  Slope() {
    Log::SetConsole(false);
    Prefs::DeleteAll();
    Screen::Set(540, 960);
    physics = std::make_unique<PhysicsWorld>(engine.scene());
    engine.SetPhysics(physics.get());
    ArtLibrary art = GameArt::Load(Screen::height());
    game = GameScene::Build(engine.scene(), nullptr, art);
    if (MapSpawner* map = engine.scene().Find<MapSpawner>()) map->currentMountain = Mountain::story;
    course = ProcGen::Instance();
    rows = StoryRows();
  }

  // Lays story run `run` (0-based) from the skier at the origin, as the level table asks for it.
  void Lay(int run) {
    const LevelLoader::Row& r = rows[static_cast<size_t>(run)];
    game.gm->currentLevel = run;
    course->CreateRandomLevel(
        Whole(r[LevelLoader::SEED]), Whole(r[LevelLoader::NUM_OF_FLAGS]),
        Whole(r[LevelLoader::FLAG_ANGLE_MIN]), Whole(r[LevelLoader::FLAG_ANGLE_MAX]),
        Whole(r[LevelLoader::FLAG_DIST_MIN]), Whole(r[LevelLoader::FLAG_DIST_MAX]), r[LevelLoader::WIDTH_MIN],
        r[LevelLoader::WIDTH_MAX], r[LevelLoader::MIN_OBSTACLE_DIST], r[LevelLoader::MAX_OBSTACLE_DIST],
        Whole(r[LevelLoader::CHANCE_OF_ICE]), Whole(r[LevelLoader::CHANCE_OF_DEEP_SNOW]),
        Whole(r[LevelLoader::CHANCE_OF_TREE]), Whole(r[LevelLoader::CHANCE_OF_CLIFF]));
  }

  // Objects of the course just laid.
  size_t Objects() const {
    return game.gm->poleList.size() + course->leftTreeList.size() + course->rightTreeList.size() +
           course->obstacleList.size() + course->cliffList.size() + course->deerList.size();
  }

  // Objects recycled without a pool are destroyed at the end of the frame.
  void EndFrame() { engine.scene().FlushDestroyed(); }

  Engine engine;
  std::unique_ptr<PhysicsWorld> physics;
  GameScene game;
  ProcGen* course = nullptr;
  std::vector<LevelLoader::Row> rows;
};

// The runs of the typical and the densest course, by the objects they hold.
struct Chosen {
  int typical = 0;
  int densest = 0;
};

Chosen ChooseRuns(Slope& slope) {
  std::vector<std::pair<size_t, int>> sizes;
  for (int run = 0; run < static_cast<int>(slope.rows.size()); ++run) {
    slope.Lay(run);
    sizes.emplace_back(slope.Objects(), run);
    slope.EndFrame();
  }
  std::sort(sizes.begin(), sizes.end());
  Chosen c;
  if (!sizes.empty()) {
    c.typical = sizes[sizes.size() / 2].second;
    c.densest = sizes.back().second;
  }
  return c;
}

void LayOneRun(benchmark::State& state, bool densest) {
  Slope slope;
  if (slope.course == nullptr || slope.rows.empty()) {
    state.SkipWithError("no course generator or no story table");
    return;
  }
  const Chosen chosen = ChooseRuns(slope);
  const int run = densest ? chosen.densest : chosen.typical;
  for (auto _ : state) {
    slope.Lay(run);
    state.PauseTiming();
    slope.EndFrame();
    state.ResumeTiming();
  }
  state.counters["run"] = run;
  state.counters["objects"] = static_cast<double>(slope.Objects());
  state.counters["gates"] = static_cast<double>(slope.game.gm->poleList.size());
}

void BM_CreateRandomLevel_typical(benchmark::State& state) {
  LayOneRun(state, false);
}
BENCHMARK(BM_CreateRandomLevel_typical)->Name("BM_CreateRandomLevel/typical")->Unit(benchmark::kMillisecond);

void BM_CreateRandomLevel_densest(benchmark::State& state) {
  LayOneRun(state, true);
}
BENCHMARK(BM_CreateRandomLevel_densest)->Name("BM_CreateRandomLevel/densest")->Unit(benchmark::kMillisecond);

void BM_AllStoryRuns(benchmark::State& state) {
  Slope slope;
  if (slope.course == nullptr || slope.rows.empty()) {
    state.SkipWithError("no course generator or no story table");
    return;
  }
  size_t objects = 0;
  for (auto _ : state) {
    objects = 0;
    for (int run = 0; run < static_cast<int>(slope.rows.size()); ++run) {
      slope.Lay(run);
      objects += slope.Objects();
      state.PauseTiming();
      slope.EndFrame();
      state.ResumeTiming();
    }
  }
  state.counters["runs"] = static_cast<double>(slope.rows.size());
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_AllStoryRuns)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace fl

BENCHMARK_MAIN();
