// The menu screens' CPU cost per frame (goal under 1 ms on top of what they draw): a whole headless frame
// of the game with one screen up, the widgets laid out and their quads gathered (our CPU work; there is no
// GL headless, so the GPU's share is not in it).
//
//   BM_MenuFrame/0  the map at rest with its tabs, counters and shortcuts
//   BM_MenuFrame/1  the splash over the map
//   BM_MenuFrame/2  the steering chooser
//   BM_MenuFrame/3  the settings on their first page
//   BM_MenuFrame/4  the settings' strip gliding to the credits (the snap and the page dots at work)
//   BM_MenuFrame/5  a prompt over the map
#include <benchmark/benchmark.h>

#include <memory>

#include "content/FrontEndScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScrollRect.h"
#include "frontend/Prompt.h"
#include "frontend/SceneManager.h"
#include "frontend/ScrollRectSnap.h"
#include "session/MapSession.h"

namespace fl {
namespace {

constexpr float STEP = 1.0f / 60.0f;

void BM_MenuFrame(benchmark::State& state) {
  Log::SetConsole(false);
  Prefs::DeleteAll();
  Prefs::SetInt("SwipeMode", 1);
  Screen::Set(540, 960);
  Renderer renderer(Renderer::Mode::Headless);
  const int screen = static_cast<int>(state.range(0));
  MapSessionOptions options;
  options.splash = screen == 1;
  MapSession session(options, &renderer);
  SceneManager& flow = *SceneManager::Instance();
  for (int i = 0; i < 10; ++i) session.Frame(STEP);
  if (screen == 2) flow.ShowControlOptions();
  if (screen == 3 || screen == 4) flow.ShowSettings(false);
  if (screen == 5) Prompt::Instance()->DisplayPrompt(SceneManager::TEXT_CHALLENGE_LOCKED);
  for (int i = 0; i < 10; ++i) session.Frame(STEP);
  FrontEndScene& fe = session.frontEnd();
  int frame = 0;
  for (auto _ : state) {
    if (screen == 4 && frame % 60 == 0) {
      state.PauseTiming();
      // Back to the first page's edge, then a glide to the next page.
      fe.strip->SetHorizontalNormalizedPosition(0.05f);
      fe.snap->SetPos(frame % 120 == 0 ? 1 : 0);
      state.ResumeTiming();
    }
    session.Frame(STEP);
    ++frame;
  }
  state.counters["drawCalls"] = renderer.stats().drawCalls;
  state.counters["quads"] = renderer.stats().quads;
}
BENCHMARK(BM_MenuFrame)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fl

BENCHMARK_MAIN();
