// The sound catalogue: every clip the manager looks up exists, and each is clean: no clipping (peak at
// most -1 dBFS), no offset from zero, one-shots that start and end on silence, loops whose seam is no
// bigger a step than any inside them, and lengths that keep each sound short. The seven voices must be
// told apart by ear, so their pitch and pace differ.
#include "audio/GameClips.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestFolder.h"
#include "audio/SoundShaping.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace fl {
namespace {

constexpr float MINUS_1_DBFS = 0.8913f;

float MaxStep(const Samples& s) {
  float m = 0.0f;
  for (size_t i = 1; i < s.size(); ++i) m = std::max(m, std::fabs(s[i] - s[i - 1]));
  return m;
}

TEST(GameClipsTest, EveryClipIsCleanAndShort) {
  for (const GameClips::Entry& e : GameClips::Entries()) {
    const Samples s = e.make();
    const float seconds = static_cast<float>(s.size()) / AudioClip::SAMPLE_RATE;
    SCOPED_TRACE(e.name);
    EXPECT_LE(Synth::Peak(s), MINUS_1_DBFS);
    EXPECT_GT(Synth::Peak(s), 0.2f);  // nothing is left near silent
    EXPECT_LT(std::fabs(sound::DcOffset(s)), 0.001f);
    if (e.loop) {
      EXPECT_GE(seconds, 1.5f);
      EXPECT_LE(seconds, 3.5f);
      EXPECT_LE(std::fabs(s.back() - s.front()), MaxStep(s));
    } else {
      EXPECT_GE(seconds, 0.05f);
      EXPECT_LE(seconds, 3.5f);
      EXPECT_EQ(s.front(), 0.0f);
      EXPECT_EQ(s.back(), 0.0f);
      // Soft ends: the first and last two milliseconds rise from and fall to silence.
      const size_t edge = static_cast<size_t>(AudioClip::SAMPLE_RATE / 1000);
      for (size_t i = 1; i < edge; ++i) {
        ASSERT_LE(std::fabs(s[i]), Synth::Peak(s) * static_cast<float>(i) / static_cast<float>(edge) + 1e-6f)
            << "sample " << i;
      }
    }
  }
}

TEST(GameClipsTest, TheLibraryHoldsEveryClipOnceAndTheSameOnEveryBuild) {
  const ClipLibrary& library = GameClips::Library();
  EXPECT_EQ(library.size(), GameClips::Entries().size());
  struct Array {
    const char* stem;
    int count;
  } arrays[] = {{"passFlagSeq", GameClips::PASS_FLAG_SEQ}, {"clipFlag", GameClips::CLIP_FLAG},
                {"fallLanding", GameClips::FALL_LANDING},  {"roar", GameClips::ROAR},
                {"birdFlutter", GameClips::BIRD_FLUTTER},  {"dearGallop", GameClips::DEAR_GALLOP},
                {"thunder", GameClips::THUNDER},           {"yetiFootsteps", GameClips::YETI_FOOTSTEPS}};
  for (const Array& a : arrays) {
    for (int i = 0; i < a.count; ++i)
      EXPECT_TRUE(library.Contains(a.stem + std::to_string(i))) << a.stem << i;
    EXPECT_FALSE(library.Contains(a.stem + std::to_string(a.count))) << a.stem;
  }
  EXPECT_EQ(&GameClips::Library(), &library);
  const GameClips::Entry& roar = GameClips::Entries()[50];
  EXPECT_EQ(roar.make(), library.Get(roar.name)->samples());
}

// A voice's pitch, from the autocorrelation of its voiced parts, and its pace, in syllables a second.
struct VoiceMeasure {
  float pitch = 0.0f;
  float pace = 0.0f;
};

VoiceMeasure Measure(const Samples& s) {
  const int rate = AudioClip::SAMPLE_RATE;
  // The envelope in 10 ms windows; a syllable is a rise above a third of the loudest window.
  const int window = rate / 100;
  std::vector<float> env;
  for (size_t at = 0; at + window <= s.size(); at += window) {
    double sum = 0.0;
    for (int i = 0; i < window; ++i) sum += s[at + i] * s[at + i];
    env.push_back(static_cast<float>(std::sqrt(sum / window)));
  }
  const float top = *std::max_element(env.begin(), env.end());
  int syllables = 0;
  for (size_t i = 1; i < env.size(); ++i)
    if (env[i] >= top / 3.0f && env[i - 1] < top / 3.0f) ++syllables;
  VoiceMeasure m;
  m.pace = static_cast<float>(syllables) / (static_cast<float>(s.size()) / rate);
  // Pitch: the lag (60-400 Hz) with the best autocorrelation over the loudest quarter second.
  size_t loudest = 0;
  for (size_t i = 0; i < env.size(); ++i)
    if (env[i] > env[loudest]) loudest = i;
  const size_t from = std::min(loudest * window, s.size() - rate / 4 - 1);
  double best = -1.0;
  int bestLag = 0;
  for (int lag = rate / 400; lag <= rate / 60; ++lag) {
    double c = 0.0;
    for (int i = 0; i < rate / 20; ++i) c += s[from + i] * s[from + i + lag];
    if (c > best) best = c, bestLag = lag;
  }
  m.pitch = static_cast<float>(rate) / static_cast<float>(bestLag);
  return m;
}

TEST(GameClipsTest, TheSevenVoicesDifferInPitchOrPace) {
  const char* names[] = {"dialogueGuide", "dialogueGary", "dialogueAngela",      "dialogueChitChat",
                         "dialogueChuck", "dialogueSnob", "dialogueWalkieTalkie"};
  std::vector<VoiceMeasure> m;
  for (const char* n : names) m.push_back(Measure(GameClips::Library().Get(n)->samples()));
  for (size_t a = 0; a < m.size(); ++a) {
    for (size_t b = a + 1; b < m.size(); ++b) {
      const float pitch = std::fabs(m[a].pitch - m[b].pitch) / std::min(m[a].pitch, m[b].pitch);
      const float pace = std::fabs(m[a].pace - m[b].pace) / std::min(m[a].pace, m[b].pace);
      EXPECT_TRUE(pitch > 0.08f || pace > 0.15f)
          << names[a] << " (" << m[a].pitch << " Hz, " << m[a].pace << "/s) and " << names[b] << " ("
          << m[b].pitch << " Hz, " << m[b].pace << "/s)";
    }
  }
}

// The made clips are kept in a cache file for the next launch. Whatever happened to the file, the clips a
// launch gets are the recipes' own, bit for bit, and a good file is read back with nothing made again.
struct CacheCase {
  const char* name;
  void (*spoil)(const std::filesystem::path& file);
  bool readBack;        // the second launch takes its clips from the file
  const char* warning;  // what the log says about the file, if anything
  friend void PrintTo(const CacheCase& c, std::ostream* os) { *os << c.name; }
};

class GameClipsCache : public ::testing::TestWithParam<CacheCase> {};

TEST_P(GameClipsCache, GivesTheRecipesClipsAndReadsBackAGoodFile) {
  const CacheCase& c = GetParam();
  test::TestFolder folder;
  const std::filesystem::path file = folder / "clips.cache";
  const auto names = [] {
    std::vector<std::string> n;
    for (const GameClips::Entry& e : GameClips::Entries()) n.push_back(e.name);
    return n;
  }();
  // The first launch makes them all (the file is written once every clip is made).
  const ClipLibrary made = GameClips::Make(file);
  made.MakeAll();
  ASSERT_TRUE(std::filesystem::exists(file));
  c.spoil(file);

  LogCapture log;
  const ClipLibrary second = GameClips::Make(file);
  bool allMadeAtOnce = true;
  for (const std::string& name : names) allMadeAtOnce = allMadeAtOnce && second.Get(name)->made();
  EXPECT_EQ(allMadeAtOnce, c.readBack);
  if (c.warning != nullptr) {
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning)) << c.warning;
  }
  // What the mixer reads (a clip read back is read where it lies in the file) and what samples() gives.
  for (const std::string& name : names) {
    const AudioClip& clip = *second.Get(name);
    const std::vector<float>& want = made.Get(name)->samples();
    ASSERT_EQ(clip.frames(), want.size()) << name;
    ASSERT_TRUE(want.empty() || std::equal(want.begin(), want.end(), clip.data())) << name;
    ASSERT_EQ(clip.samples(), want) << name;
  }
  // A launch that had to make them again wrote the file again, and the next one reads it back.
  second.MakeAll();
  const ClipLibrary third = GameClips::Make(file);
  for (const std::string& name : names) ASSERT_TRUE(third.Get(name)->made()) << name;
  EXPECT_EQ(third.Get("roar1")->samples(), made.Get("roar1")->samples());
}

INSTANTIATE_TEST_SUITE_P(
    Files, GameClipsCache,
    ::testing::Values(CacheCase{"kept", [](const std::filesystem::path&) {}, true, nullptr},
                      CacheCase{"missing", [](const std::filesystem::path& f) { std::filesystem::remove(f); },
                                false, nullptr},
                      CacheCase{"cut_short",
                                [](const std::filesystem::path& f) {
                                  std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
                                },
                                false, "damaged"},
                      CacheCase{"a_sample_changed",
                                [](const std::filesystem::path& f) {
                                  std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
                                  io.seekg(static_cast<std::streamoff>(std::filesystem::file_size(f) / 2));
                                  char byte = 0;
                                  io.get(byte);
                                  io.seekp(static_cast<std::streamoff>(std::filesystem::file_size(f) / 2));
                                  io.put(static_cast<char>(byte ^ 0x5a));
                                },
                                false, "damaged"}),
    [](const ::testing::TestParamInfo<CacheCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fl
