// What one frame of drawing costs the game's own code: 5,000 sprites from an
// atlas of 4 pages, 5 ski trails and 500 snow particles.
//
//   Headless: gathering, culling, depth sorting and building the geometry and
//   batches — everything before the GL driver. The goal is under 2 ms.
//   Gl: the same plus handing it to the driver (buffer upload and draw calls)
//   on Mesa's software renderer; glFinish waits for the pixels, so this also
//   shows the fill cost, which a phone's GPU does in parallel.
//
// Counters: drawCalls and quads of the frame. "InView" puts every sprite on
// screen (the worst case); "Course" spreads them down 20 screens of slope,
// most of them culled, as a long run is laid out.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/TrailRenderer.h"

namespace fl {
namespace {

class Slope {
 public:
  explicit Slope(float height) {
    Log::SetConsole(false);
    Screen::Set(540, 960);
    SceneObject& cam = engine.scene().CreateObject("camera");
    cam.tag = "MainCamera";
    cam.AddComponent<Camera>().orthographicSize = 14.0f;

    // 4 pages of 512 pixels, 16 pieces of 120 x 120 on each.
    TextureAtlas atlas("slope", 512);
    for (int i = 0; i < 64; ++i)
      atlas.Add("piece" + std::to_string(i), Image(120, 120, {0.2f, 0.5f, 0.3f, 1.0f}), {0.5f, 0.1f}, 60.0f);
    atlas.Build();
    pages = atlas.pageCount();

    uint32_t seed = 12345;
    auto next = [&seed] {
      seed ^= seed << 13;
      seed ^= seed >> 17;
      seed ^= seed << 5;
      return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 5000; ++i) {
      SceneObject& o = engine.scene().CreateObject("tree");
      float x = (next() - 0.5f) * 15.0f;
      float y = 14.0f - next() * height;
      o.transform().SetPosition({x, y, y * 0.1f});
      o.AddComponent<SpriteRenderer>(atlas.Get("piece" + std::to_string(i % 64)));
    }
    for (int i = 0; i < 5; ++i) {
      SceneObject& o = engine.scene().CreateObject("skier trail");
      auto& t = o.AddComponent<TrailRenderer>();
      t.time = 2.0f;
      t.minVertexDistance = 0.05f;
      trails.push_back(&o.transform());
    }
    for (int i = 0; i < 5; ++i) {
      SceneObject& o = engine.scene().CreateObject("spray");
      auto& ps = o.AddComponent<ParticleSystem>();
      ps.emissionRate = 0.0f;
      ps.startLifetime = {100.0f, 100.0f};
      ps.spreadAngle = 180.0f;
      ps.startSpeed = {0.0f, 0.0f};
      ps.shapeRadius = 5.0f;
      ps.Emit(100);
    }
    // Two seconds of skiing lay the trails.
    for (int f = 0; f < 120; ++f) {
      for (size_t i = 0; i < trails.size(); ++i)
        trails[i]->SetPosition({std::sin(f * 0.05f + static_cast<float>(i)) * 4.0f, 10.0f - f * 0.15f, 0.0f});
      engine.Frame(1.0f / 60.0f);
    }
  }
  Engine engine;
  std::vector<Transform*> trails;
  int pages = 0;
};

void Report(benchmark::State& state, const Renderer& r, int pages) {
  state.counters["drawCalls"] = r.stats().drawCalls;
  state.counters["quads"] = r.stats().quads;
  state.counters["culled"] = r.stats().culled;
  state.counters["atlasPages"] = pages;
}

void Headless(benchmark::State& state, float height) {
  Slope slope(height);
  Renderer renderer(Renderer::Mode::Headless);
  for (auto _ : state) renderer.Render(slope.engine.scene());
  Report(state, renderer, slope.pages);
}

void WithGl(benchmark::State& state, float height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  WindowOptions o;
  o.visible = false;
  o.vsync = false;
  auto window = Window::Create(o);
  if (!window) {
    state.SkipWithError("no GL context");
    return;
  }
  {
    Slope slope(height);
    Renderer renderer(Renderer::Mode::Gl);
    renderer.Render(slope.engine.scene());  // uploads the atlas once
    glFinish();
    for (auto _ : state) {
      renderer.Render(slope.engine.scene());
      glFinish();
    }
    Report(state, renderer, slope.pages);
  }
}

void BM_RenderHeadlessInView(benchmark::State& s) {
  Headless(s, 28.0f);
}
void BM_RenderHeadlessCourse(benchmark::State& s) {
  Headless(s, 28.0f * 20.0f);
}
void BM_RenderGlInView(benchmark::State& s) {
  WithGl(s, 28.0f);
}
void BM_RenderGlCourse(benchmark::State& s) {
  WithGl(s, 28.0f * 20.0f);
}

BENCHMARK(BM_RenderHeadlessInView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderHeadlessCourse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderGlInView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderGlCourse)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fl

BENCHMARK_MAIN();
