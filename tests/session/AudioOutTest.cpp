// --audio-out: a headless autopilot run writes everything it plays to a WAV file at the game's clock. The
// file follows the race: silence before the start, the skiing loops while the skier moves, a gate's note
// just as each gate is passed, the snow's sound changing where the skier crosses ice and deep snow, and
// thunder after each flash of a storm; and the same run writes the same file.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestFolder.h"
#include "audio/SoundManager.h"
#include "content/GameScene.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "race/GM.h"
#include "session/GameAudio.h"
#include "session/RaceSession.h"
#include "skier/Player.h"

namespace fl {
namespace {

constexpr int RATE = 48000;
constexpr int PER_FRAME = RATE / 60;

struct Race {
  int startFrame = -1;          // the first frame the race was running
  std::vector<int> gateFrames;  // the frame each gate was passed on
  std::vector<float> speeds;    // the skier's speed each frame
  int frames = 0;
};

Race Play(const std::string& wav) {
  Log::SetConsole(false);
  Prefs::DeleteAll();
  Screen::Set(540, 960);
  Renderer renderer(Renderer::Mode::Headless);
  RaceSessionOptions o;
  o.autopilot = true;
  o.maxSeconds = 90.0f;
  o.audioOut = wav;
  Race race;
  RaceSession session(o, &renderer);
  EXPECT_TRUE(session.ok());
  if (!session.ok()) return race;
  int passed = 0;
  while (!session.done()) {
    session.Frame(RaceSession::FRAME_SECONDS);
    const GM& gm = *session.game().gm;
    if (race.startFrame < 0 && gm.raceStarted) race.startFrame = race.frames;
    if (gm.polePassCount > passed && !gm.raceComplete) race.gateFrames.push_back(race.frames);
    passed = gm.polePassCount;
    race.speeds.push_back(glm::length(session.game().player->velocity));
    ++race.frames;
  }
  EXPECT_TRUE(session.result().finished);
  EXPECT_TRUE(session.SaveAudio());
  return race;
}

// The strength of one frequency over a stretch of the left channel.
double Tone(const WavData& w, size_t from, size_t count, double hz) {
  const double k = 2.0 * std::cos(2.0 * std::numbers::pi * hz / RATE);
  double s1 = 0.0, s2 = 0.0;
  for (size_t i = from; i < from + count && i < w.frames(); ++i) {
    const double s0 = w.samples[2 * i] + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return std::sqrt(s1 * s1 + s2 * s2 - k * s1 * s2);
}

double Rms(const WavData& w, size_t from, size_t count) {
  double sum = 0.0;
  size_t n = 0;
  for (size_t i = from; i < from + count && i < w.frames(); ++i, ++n)
    sum += w.samples[2 * i] * w.samples[2 * i];
  return n > 0 ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

TEST(AudioOutTest, AHeadlessRunsSoundFollowsTheRaceAndComesOutTheSameEveryTime) {
  test::TestFolder folder;
  const std::string first = (folder / "first.wav").string();
  const Race race = Play(first);
  ASSERT_GT(race.startFrame, 0);
  ASSERT_GE(race.gateFrames.size(), 5u);
  const std::optional<WavData> wav = WavFile::Read(first);
  ASSERT_TRUE(wav.has_value());
  EXPECT_EQ(wav->sampleRate, RATE);
  EXPECT_EQ(wav->channels, 2);
  // At the game's clock: 1/60 s of sound for every frame.
  EXPECT_EQ(wav->frames(), static_cast<size_t>(race.frames) * PER_FRAME);

  // Nothing before the start.
  EXPECT_EQ(Rms(*wav, 0, static_cast<size_t>(race.startFrame) * PER_FRAME), 0.0);
  // The skis are heard in every half second the skier moves at speed.
  int moving = 0;
  for (int f = race.startFrame + 30; f + 30 < race.gateFrames.back(); f += 30) {
    if (race.speeds[static_cast<size_t>(f)] < 5.0f) continue;
    ++moving;
    EXPECT_GT(Rms(*wav, static_cast<size_t>(f) * PER_FRAME, RATE / 2), 0.005) << "frame " << f;
  }
  EXPECT_GT(moving, 10);

  // Each gate's note rings out as it is passed, well above the same note between gates.
  const double notes[] = {659.26, 783.99, 880.0, 1046.5, 1174.66, 1318.51, 1567.98, 1760.0};
  const size_t window = RATE / 10;
  for (size_t g = 0; g + 1 < race.gateFrames.size(); ++g) {
    const double hz = notes[g % 8];
    const size_t at = static_cast<size_t>(race.gateFrames[g]) * PER_FRAME;
    const size_t between = (static_cast<size_t>(race.gateFrames[g]) + race.gateFrames[g + 1]) / 2 * PER_FRAME;
    const double near = Tone(*wav, at - PER_FRAME, window, hz);
    const double away = Tone(*wav, between, window, hz);
    EXPECT_GT(near, 4.0 * away) << "gate " << g << " at frame " << race.gateFrames[g];
  }

  // The same run again, the same bytes.
  const std::string second = (folder / "second.wav").string();
  Play(second);
  std::ifstream a(first, std::ios::binary), b(second, std::ios::binary);
  const std::string bytesA((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
  const std::string bytesB((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytesA.size(), bytesB.size());
  EXPECT_TRUE(bytesA == bytesB);
}

TEST(AudioOutTest, AFileThatCannotBeWrittenStopsTheSession) {
  test::TestFolder folder;
  Log::SetConsole(false);
  Renderer renderer(Renderer::Mode::Headless);
  RaceSessionOptions o;
  o.audioOut = (folder / "missing" / "run.wav").string();
  LogCapture capture;
  RaceSession session(o, &renderer);
  EXPECT_FALSE(session.ok());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Could not write the sound file"));
}

// A second-order filter of the cookbook kind, run over one channel.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  static Biquad Make(bool high, double hz) {
    const double w = 2.0 * std::numbers::pi * hz / RATE;
    const double alpha = std::sin(w) / (2.0 * 0.7071);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    Biquad f{};
    const double k = high ? (1.0 + c) / 2.0 : (1.0 - c) / 2.0;
    f.b0 = k / a0;
    f.b1 = (high ? -2.0 * k : 2.0 * k) / a0;
    f.b2 = k / a0;
    f.a1 = -2.0 * c / a0;
    f.a2 = (1.0 - alpha) / a0;
    return f;
  }
  double Step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The energy of each frame's sound below `low` Hz and above `high` Hz (left channel).
struct Bands {
  std::vector<double> low, high;
};
Bands FrameBands(const WavData& w, double low, double high) {
  Biquad lp1 = Biquad::Make(false, low), lp2 = Biquad::Make(false, low);
  Biquad hp1 = Biquad::Make(true, high), hp2 = Biquad::Make(true, high);
  Bands b;
  const size_t frames = w.frames() / PER_FRAME;
  b.low.assign(frames, 0.0);
  b.high.assign(frames, 0.0);
  for (size_t i = 0; i < frames * PER_FRAME; ++i) {
    const double x = w.samples[2 * i];
    const double l = lp2.Step(lp1.Step(x));
    const double h = hp2.Step(hp1.Step(x));
    b.low[i / PER_FRAME] += l * l;
    b.high[i / PER_FRAME] += h * h;
  }
  return b;
}

enum class Surface { soft, ice, deep };

struct SurfaceTrace {
  std::vector<Surface> surface;
  std::vector<float> speed;
  std::vector<bool> skiing;
};

// The skier's snow each frame of an autopilot run, with its sound written to `wav`.
SurfaceTrace PlaySurfaces(int run, const std::string& wav) {
  Log::SetConsole(false);
  Prefs::DeleteAll();
  Screen::Set(540, 960);
  Renderer renderer(Renderer::Mode::Headless);
  RaceSessionOptions o;
  o.run = std::to_string(run);
  o.autopilot = true;
  o.swipeMode = false;
  o.maxSeconds = 120.0f;
  o.audioOut = wav;
  SurfaceTrace t;
  RaceSession session(o, &renderer);
  EXPECT_TRUE(session.ok());
  if (!session.ok()) return t;
  while (!session.done()) {
    session.Frame(RaceSession::FRAME_SECONDS);
    const Player& p = *session.game().player;
    t.surface.push_back(p.onIcyGround ? Surface::ice : p.onDeepSnow ? Surface::deep : Surface::soft);
    t.speed.push_back(glm::length(p.velocity));
    t.skiing.push_back(SoundManager::Instance() != nullptr && SoundManager::Instance()->skiing);
  }
  EXPECT_TRUE(session.result().finished);
  EXPECT_TRUE(session.SaveAudio());
  return t;
}

// Story run 699 puts three ice patches and a patch of deep snow on the autopilot's line.
constexpr int PATCH_RUN = 698;

TEST(AudioOutTest, TheSnowsSoundChangesWhereTheSkierCrossesIceAndDeepSnow) {
  test::TestFolder folder;
  const std::string file = (folder / "patches.wav").string();
  const SurfaceTrace trace = PlaySurfaces(PATCH_RUN, file);
  const std::optional<WavData> wav = WavFile::Read(file);
  ASSERT_TRUE(wav.has_value());
  const Bands bands = FrameBands(*wav, 500.0, 4500.0);
  ASSERT_GE(bands.low.size(), trace.surface.size());
  // How bright the snow sounds over frames [from, to): the share of its energy in the high band.
  auto brightness = [&bands](size_t from, size_t to) {
    double low = 0.0, high = 0.0;
    for (size_t f = from; f < to; ++f) {
      low += bands.low[f];
      high += bands.high[f];
    }
    return high / std::max(low + high, 1e-12);
  };

  // Each crossing: a stretch on one patch, the soft snow just before it and the stretch inside once the
  // loops are well into their crossfade (over half of its ten frames).
  const size_t fade = 6, before = 20, least = 6;
  int ice = 0, deep = 0;
  for (size_t f = before; f < trace.surface.size(); ++f) {
    const Surface s = trace.surface[f];
    if (s == Surface::soft || trace.surface[f - 1] != Surface::soft) continue;
    size_t end = f;
    while (end < trace.surface.size() && trace.surface[end] == s) ++end;
    bool clean = true;
    for (size_t g = f - before; g < end; ++g)
      clean =
          clean && trace.skiing[g] && trace.speed[g] > 3.0f && (g >= f || trace.surface[g] == Surface::soft);
    if (!clean || end < f + fade + least) continue;
    // The soft snow around the patch: two stretches before it and one after it, once the loops have faded
    // back. Turns change how the soft snow sounds; the patch sounds unlike all of them.
    std::vector<double> around{brightness(f - before, f - before / 2), brightness(f - before / 2, f)};
    bool softAfter = end + fade + before / 2 <= trace.surface.size();
    for (size_t g = end; softAfter && g < end + fade + before / 2; ++g)
      softAfter = trace.surface[g] == Surface::soft && trace.skiing[g];
    if (softAfter) around.push_back(brightness(end + fade, end + fade + before / 2));
    const double inside = brightness(f + fade, end);
    if (s == Surface::ice) {
      ++ice;
      // The scrape is far brighter than the hiss.
      EXPECT_GT(inside, 1.5 * *std::max_element(around.begin(), around.end()))
          << "ice at frames " << f << "-" << end;
    } else {
      ++deep;
      // The push through powder is far duller.
      EXPECT_LT(inside, *std::min_element(around.begin(), around.end()) / 1.5)
          << "deep snow at frames " << f << "-" << end;
    }
  }
  EXPECT_GE(ice, 1) << "the autopilot crossed no ice";
  EXPECT_GE(deep, 1) << "the autopilot crossed no deep snow";
}

TEST(AudioOutTest, ThunderRollsThroughTheMixerIntoTheFileAfterEachFlash) {
  test::TestFolder folder;
  const std::string file = (folder / "storm.wav").string();
  Log::SetConsole(false);
  Prefs::DeleteAll();
  Screen::Set(540, 960);
  Renderer renderer(Renderer::Mode::Headless);
  RaceSessionOptions o;
  o.run = std::to_string(PATCH_RUN);
  o.autopilot = true;
  o.swipeMode = false;
  o.maxSeconds = 120.0f;
  o.audioOut = file;
  o.storm = 1.0f;
  std::vector<int> flashes;
  int frames = 0;
  {
    RaceSession session(o, &renderer);
    ASSERT_TRUE(session.ok());
    const ui::Image* flash = session.game().player->flashAnimator->gameObject().GetComponent<ui::Image>();
    ASSERT_NE(flash, nullptr);
    float last = 0.0f;
    while (!session.done()) {
      session.Frame(RaceSession::FRAME_SECONDS);
      // A bolt lights the screen from dark.
      if (flash->color.w > 0.2f && last < 0.05f) flashes.push_back(frames);
      last = flash->color.w;
      ++frames;
    }
    ASSERT_TRUE(session.SaveAudio());
  }
  const std::optional<WavData> wav = WavFile::Read(file);
  ASSERT_TRUE(wav.has_value());
  const Bands bands = FrameBands(*wav, 150.0, 12000.0);
  auto rumble = [&bands](int from, int to) {
    double e = 0.0;
    for (int f = std::max(from, 0); f < to && f < static_cast<int>(bands.low.size()); ++f)
      e += bands.low[static_cast<size_t>(f)];
    return e / std::max(1, to - from);
  };
  ASSERT_GE(flashes.size(), 2u) << "a full storm flashes every one to six seconds";
  int heard = 0;
  for (size_t i = 0; i < flashes.size(); ++i) {
    const int at = flashes[i];
    if (at + 60 > frames) continue;
    // Thunder follows its flash by a fifth of a second at a full storm's size; the low roll is far above
    // what the half second before the flash held.
    EXPECT_GT(rumble(at + 12, at + 42), 4.0 * rumble(at - 30, at)) << "bolt at frame " << at;
    // ...and it is the thunder, not the flash, that brings it.
    EXPECT_LT(rumble(at, at + 8), rumble(at + 12, at + 42)) << "bolt at frame " << at;
    ++heard;
  }
  EXPECT_GE(heard, 2);
}

}  // namespace
}  // namespace fl
