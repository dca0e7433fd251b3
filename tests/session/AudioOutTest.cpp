// --audio-out: a headless autopilot run writes everything it plays to a WAV file at the game's clock. The
// file follows the race: silence before the start, the skiing loops while the skier moves, a gate's note
// just as each gate is passed; and the same run writes the same file.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestFolder.h"
#include "content/GameScene.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/render/Renderer.h"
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

}  // namespace
}  // namespace fl
