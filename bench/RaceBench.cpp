// What the race costs the game's own code.
//
//   BM_RacePhysicsStep: one physics step of a race on a course of 60 gates: the skier's steering, snow
//   physics and pose, the race clock and gate look-ahead, the race camera, the next-gate arrow and the
//   overlap step. The goal is under 20 microseconds.
//   BM_RaceFrame: a whole frame of the same race with one step and no drawing (the gates' crossing
//   tests, the trail, the interface's layout and the time-scale votes on top of the step).
//   BM_HeadlessTestCourse: the autopilot's whole run of the test course as `fallline --headless --run
//   test --autopilot` plays it, drawing included (headless: our CPU work, no GL); the counter
//   game_s_per_real_s says how many seconds of game time run in one second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "cameras/CameraRig.h"
#include "content/GameArt.h"
#include "content/GameScene.h"
#include "session/RaceSession.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Renderer.h"
#include "foundation/ObjectPoolExtensions.h"
#include "race/GM.h"
#include "race/Pole.h"
#include "skier/Heading.h"
#include "skier/Player.h"

namespace fl {
namespace {

constexpr int GATES = 60;
constexpr float SPACING = 15.0f;
// Steps between the skier's changes of line, so it carves from side to side.
constexpr int CARVE_STEPS = 40;

// A race under way on a column of 60 gates, with nothing drawn.
class Race {
 public:
  Race() {
    Log::SetConsole(false);
    Prefs::DeleteAll();
    Screen::Set(540, 960);
    physics = std::make_unique<PhysicsWorld>(engine.scene());
    engine.SetPhysics(physics.get());
    ArtLibrary art = GameArt::Load(Screen::height());
    game = GameScene::Build(engine.scene(), nullptr, art);
    GM& gm = *game.gm;
    gm.currentLevel = 10;
    for (int i = 0; i < GATES; ++i) {
      SceneObject* original = i % 2 == 0 ? game.gates.redPole : game.gates.bluePole;
      const glm::vec3 at(i % 2 == 0 ? -2.0f : 2.0f, -20.0f - SPACING * static_cast<float>(i), 0.0f);
      SceneObject* gate = ObjectPoolExtensions::Spawn(*original, at);
      gate->GetComponent<Pole>()->Init(0.0f);
    }
    gm.StartGM(10, false);
    // Gates are judged but a miss does not end the race, so the skier races on down the whole column.
    engine.RunFrames(10, Time::kDefaultFixedDeltaTime);
    game.player->flagsMatter = false;
    gm.StartRace();
    engine.RunFrames(2, Time::kDefaultFixedDeltaTime);
  }

  // One physics step, as the frame loop runs it.
  void Step() {
    if (++steps % CARVE_STEPS == 0) {
      carveLeft = !carveLeft;
      game.player->targetAngle = Heading::FromAngle(carveLeft ? 150.0f : 210.0f);
    }
    engine.scene().RunFixedUpdate();
    physics->Step(Time::fixedDeltaTime());
    physics->DispatchContacts();
    engine.scene().ResumeStepSequences();
  }

  // Back to the top once the skier has run out of gates.
  bool NearTheBottom() const {
    return game.player->transform().position().y < -20.0f - SPACING * static_cast<float>(GATES - 3);
  }
  void BackToTheTop() {
    GM& gm = *game.gm;
    game.player->transform().SetPosition({0.0f, 0.0f, 0.0f});
    game.player->velocity = {0.0f, 0.0f};
    for (Pole* p : gm.poleList) p->ResetLevel();
    gm.polePassCount = 0;
    gm.nextPole = gm.poleList.front();
    game.rig->ResetLevel();
  }

  Engine engine;
  std::unique_ptr<PhysicsWorld> physics;
  GameScene game;
  int steps = 0;
  bool carveLeft = false;
};

void BM_RacePhysicsStep(benchmark::State& state) {
  Race race;
  for (auto _ : state) {
    race.Step();
    if (race.NearTheBottom()) {
      state.PauseTiming();
      race.BackToTheTop();
      state.ResumeTiming();
    }
  }
  state.counters["gates"] = static_cast<double>(race.game.gm->poleList.size());
}
BENCHMARK(BM_RacePhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_RaceFrame(benchmark::State& state) {
  Race race;
  for (auto _ : state) {
    race.engine.Frame(Time::kDefaultFixedDeltaTime);
    if (race.NearTheBottom()) {
      state.PauseTiming();
      race.BackToTheTop();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond);

void BM_HeadlessTestCourse(benchmark::State& state) {
  Log::SetConsole(false);
  double gameSeconds = 0.0, realSeconds = 0.0;
  bool finished = true;
  for (auto _ : state) {
    Prefs::DeleteAll();
    Screen::Set(540, 960);
    Renderer renderer(Renderer::Mode::Headless);
    RaceSessionOptions options;
    options.autopilot = true;
    options.swipeMode = false;
    options.maxSeconds = 120.0f;
    RaceSession session(options, &renderer);
    const auto start = std::chrono::steady_clock::now();
    RunResult result = session.RunHeadless();
    realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds += Time::timeAsDouble();
    finished = finished && result.finished;
  }
  state.counters["game_s_per_real_s"] = realSeconds > 0.0 ? gameSeconds / realSeconds : 0.0;
  state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["finished"] = finished ? 1.0 : 0.0;
}
BENCHMARK(BM_HeadlessTestCourse)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace fl

BENCHMARK_MAIN();
