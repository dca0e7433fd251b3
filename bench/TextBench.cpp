// Laying out text as the interface does when labels change: 200 lines of
// rich text (the results list, a page of dialogue), parsed and laid out in a
// label 900 units wide, wrapping where needed. Font measures are cached after
// the first pass, as they are in a running game. The clock benchmarks count
// the heap allocations of a label laid out again each frame.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawList.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

std::vector<std::string> Lines() {
  std::vector<std::string> lines;
  for (int i = 0; i < 200; ++i) {
    if (i % 3 == 0)
      lines.push_back(fmt::format("RUN <color=#2060C0>{}</color>  <size=40>GOLD</size> in {}.{:02} s", i + 1,
                                  20 + i % 17, (i * 37) % 100));
    else if (i % 3 == 1)
      lines.push_back(
          fmt::format("<size=30>Best time</size> <color=#E04030FF>{}.{:02}</color>\nnext gate in {} m",
                      30 + i % 11, (i * 53) % 100, i * 3));
    else
      lines.push_back(
          "I\xE2\x80\x99ve already collected 25 red skulls and hold all the times on the leaderboards, "
          "so <color=#FFFFFF00>this part is still being typed</color>");
  }
  return lines;
}

void LayOut(benchmark::State& state, fl::FontFace& font) {
  const std::vector<std::string> lines = Lines();
  fl::LayoutSettings s;
  s.size = {900.0f, 400.0f};
  s.baseSize = 36;
  s.pixelScale = 0.5f;
  s.horizontal = fl::HorizontalAlign::Center;
  size_t glyphs = 0;
  for (auto _ : state) {
    glyphs = 0;
    for (const std::string& line : lines) {
      fl::TextLayoutResult r =
          fl::TextLayout::Layout(fl::RichText::Parse(line, {36, glm::vec4(1.0f)}), font, s);
      glyphs += r.glyphs.size();
      benchmark::DoNotOptimize(r);
    }
  }
  state.counters["glyphs"] = static_cast<double>(glyphs);
}

void BM_Layout200RichLinesGameFont(benchmark::State& state) {
  fl::Log::SetConsole(false);
  fl::FontLibrary library;
  fl::FontFace& font = library.Get(fl::FontStyle::Normal);
  if (font.builtIn()) state.SkipWithError("DejaVu Sans is not installed");
  LayOut(state, font);
}
BENCHMARK(BM_Layout200RichLinesGameFont)->Unit(benchmark::kMicrosecond);

void BM_Layout200RichLinesPixelFont(benchmark::State& state) {
  fl::BitmapFont font;
  LayOut(state, font);
}
BENCHMARK(BM_Layout200RichLinesPixelFont)->Unit(benchmark::kMicrosecond);

void BM_Parse200RichLines(benchmark::State& state) {
  const std::vector<std::string> lines = Lines();
  for (auto _ : state)
    for (const std::string& line : lines)
      benchmark::DoNotOptimize(fl::RichText::Parse(line, {36, glm::vec4(1.0f)}));
}
BENCHMARK(BM_Parse200RichLines)->Unit(benchmark::kMicrosecond);

// A screen of the interface as a frame draws it: 40 labels on panels, one of
// them the race clock whose text changes every frame.
void BM_DrawScreenOf40LabelsWithAClock(benchmark::State& state) {
  fl::Log::SetConsole(false);
  fl::Screen::Set(540, 960);
  fl::Engine engine;
  fl::Canvas& canvas = fl::Canvas::Create(engine.scene(), "Canvas");
  std::vector<fl::Text*> labels;
  for (int i = 0; i < 40; ++i) {
    auto& panel = engine.scene().CreateObject("Panel", &canvas.transform()).AddComponent<fl::RectTransform>();
    panel.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    panel.anchoredPosition = {0.0f, -40.0f - 45.0f * i};
    panel.sizeDelta = {900.0f, 40.0f};
    panel.gameObject().AddComponent<fl::ui::Image>();
    auto& r = engine.scene().CreateObject("Label", &panel.transform()).AddComponent<fl::RectTransform>();
    r.Stretch();
    labels.push_back(&r.gameObject().AddComponent<fl::Text>(
        fmt::format("RUN <color=#2060C0>{}</color>  best <size=40>{}.{:02}</size>", i + 1, 20 + i,
                    i * 7 % 100),
        36));
  }
  fl::DrawList list;
  int frame = 0;
  const auto draw = [&] {
    labels[0]->text = fmt::format("{}.{:02}", frame / 100, frame % 100);
    ++frame;
    list.Clear();
    canvas.Populate(list);
  };
  // Ten seconds of the clock first: every digit and pair of digits measured, as after a race's first seconds.
  for (int i = 0; i < 1000; ++i) draw();
  long long allocations = 0, frames = 0;
  for (auto _ : state) {
    const long long before = fl::bench::AllocationCount();
    draw();
    allocations += fl::bench::AllocationCount() - before;
    ++frames;
    benchmark::DoNotOptimize(list.quadCount());
  }
  state.counters["quads"] = static_cast<double>(list.quadCount());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_DrawScreenOf40LabelsWithAClock)->Unit(benchmark::kMicrosecond);

// The race clock alone, laid out again with a new time each iteration in the game's font, as a window
// draws it every frame; allocs_per_layout is the heap allocations a layout makes once warm (goal 0), for
// the clock as the game shows it and in a colour tag.
void BM_ClockLabelLaidOutAgain(benchmark::State& state) {
  fl::Log::SetConsole(false);
  fl::Engine engine;
  fl::FontLibrary library;
  fl::FontFace& font = library.Get(fl::FontStyle::Normal);
  if (font.builtIn()) state.SkipWithError("DejaVu Sans is not installed");
  auto& r = engine.scene().CreateObject("Clock").AddComponent<fl::RectTransform>();
  r.sizeDelta = {300.0f, 80.0f};
  fl::Text& clock = r.gameObject().AddComponent<fl::Text>("0.00", 60);
  clock.font = &font;
  const bool tagged = state.range(0) != 0;
  state.SetLabel(tagged ? "in a colour tag" : "plain");
  int centis = 0;
  const auto next = [&] {
    const std::string time = fmt::format("{}.{:02}", centis / 100, centis % 100);
    clock.text = tagged ? "<color=#FFCC00>" + time + "</color>" : time;
    centis = (centis + 1) % 100000;
  };
  for (int i = 0; i < 1000; ++i) {  // ten seconds of the clock: every digit and pair of digits measured
    next();
    benchmark::DoNotOptimize(clock.layout().glyphs.size());
  }
  long long allocations = 0, layouts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    next();
    state.ResumeTiming();
    const long long before = fl::bench::AllocationCount();
    benchmark::DoNotOptimize(clock.layout().glyphs.size());
    allocations += fl::bench::AllocationCount() - before;
    ++layouts;
  }
  state.counters["allocs_per_layout"] = static_cast<double>(allocations) / static_cast<double>(layouts);
}
BENCHMARK(BM_ClockLabelLaidOutAgain)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
