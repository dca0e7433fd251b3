#include "engine/audio/ClipLibrary.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioTestSignals.h"
#include "engine/core/Log.h"

namespace fl {
namespace {

using testing::MaxJump;
using testing::ZeroCrossings;

constexpr int RATE = AudioClip::SAMPLE_RATE;

// What each example must sound like: how long, and how fast it crosses zero
// (twice its pitch for a tone; high and broad for a hiss).
struct ExampleCase {
  std::string name;
  bool loops;
  float minSeconds;
  float maxSeconds;
  float minCrossingsPerSecond;
  float maxCrossingsPerSecond;
};

class ClipExample : public ::testing::TestWithParam<ExampleCase> {
 protected:
  static const ClipLibrary& Library() {
    static const ClipLibrary library = ClipLibrary::Examples();
    return library;
  }
};

TEST_P(ClipExample, SoundsLikeItsKindAndPlaysCleanly) {
  const ExampleCase& c = GetParam();
  const auto clip = Library().Get(c.name);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), c.name);
  EXPECT_EQ(clip->sampleRate(), RATE);
  EXPECT_GE(clip->length(), c.minSeconds);
  EXPECT_LE(clip->length(), c.maxSeconds);

  const Samples& s = clip->samples();
  EXPECT_LE(Synth::Peak(s), 1.0f);
  EXPECT_GT(Synth::Peak(s), 0.3f);  // made to be heard

  // Measured over the loud part, where the character of the sound is.
  const size_t span = std::min<size_t>(s.size(), RATE / 5);
  const float rate = ZeroCrossings(s, 0, span) / (static_cast<float>(span) / RATE);
  EXPECT_GE(rate, c.minCrossingsPerSecond);
  EXPECT_LE(rate, c.maxCrossingsPerSecond);

  if (c.loops) {
    // The end runs into the start like any two neighbouring samples.
    EXPECT_LE(std::fabs(s.back() - s.front()), 1.5f * MaxJump(s));
  } else {
    // Starts and ends on silence, so it never clicks on or off.
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_NEAR(s.back(), 0.0f, 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, ClipExample,
                         ::testing::Values(ExampleCase{"wind", true, 1.5f, 3.0f, 2000.0f, 20000.0f},
                                           ExampleCase{"click", false, 0.01f, 0.05f, 2000.0f, 30000.0f},
                                           ExampleCase{"chime", false, 0.8f, 2.0f, 1900.0f, 2400.0f},
                                           ExampleCase{"thud", false, 0.2f, 0.5f, 80.0f, 400.0f},
                                           ExampleCase{"roar", false, 1.0f, 2.0f, 60.0f, 600.0f},
                                           ExampleCase{"beep", false, 0.08f, 0.2f, 1900.0f, 2100.0f}),
                         [](const auto& info) { return info.param.name; });

TEST(ClipLibrary, ExamplesAreTheSameOnEveryBuild) {
  const ClipLibrary a = ClipLibrary::Examples();
  const ClipLibrary b = ClipLibrary::Examples();
  ASSERT_EQ(a.names(), b.names());
  EXPECT_EQ(a.size(), 6u);
  for (const std::string& name : a.names()) EXPECT_EQ(a.Get(name)->samples(), b.Get(name)->samples()) << name;
}

TEST(ClipLibrary, AnUnknownNameIsNullAndWarnedOnce) {
  LogCapture capture;
  ClipLibrary library = ClipLibrary::Examples();
  EXPECT_EQ(library.Get("yodel"), nullptr);
  EXPECT_EQ(library.Get("yodel"), nullptr);
  EXPECT_EQ(library.Get("kazoo"), nullptr);
  EXPECT_EQ(capture.Count("no clip named \"yodel\""), 1);
  EXPECT_EQ(capture.Count("no clip named \"kazoo\""), 1);
  EXPECT_FALSE(library.Contains("yodel"));
}

TEST(ClipLibrary, AddingUnderATakenNameReplacesTheClip) {
  ClipLibrary library;
  library.Add("beep", Synth::Tone(Waveform::Sine, 440.0f, 0.1f));
  library.Add("beep", Synth::Tone(Waveform::Sine, 880.0f, 0.2f));
  EXPECT_EQ(library.size(), 1u);
  EXPECT_NEAR(library.Get("beep")->length(), 0.2f, 1e-6);
  library.Add(nullptr);
  EXPECT_EQ(library.size(), 1u);
}

// --- Promised clips ----------------------------------------------------------

// The game's clips are promised at start-up and made by helpers or on first use. However they get made, each
// recipe runs once and the clip is the one its recipe makes.
struct PromiseCase {
  const char* name;
  int helpers;      // 0: nothing made in the background
  int lookers;      // threads reading every clip at once
  bool waitForAll;  // MakeAll before looking
  friend void PrintTo(const PromiseCase& c, std::ostream* os) { *os << c.name; }
};

class ClipPromise : public ::testing::TestWithParam<PromiseCase> {};

TEST_P(ClipPromise, EachRecipeRunsOnceAndGivesItsClip) {
  const PromiseCase& c = GetParam();
  using Recipe = Samples (*)();
  const std::vector<std::pair<std::string, Recipe>> recipes = {
      {"wind", &ClipLibrary::Wind}, {"click", &ClipLibrary::Click}, {"chime", &ClipLibrary::Chime},
      {"thud", &ClipLibrary::Thud}, {"roar", &ClipLibrary::Roar},   {"beep", &ClipLibrary::Beep}};
  auto runs = std::make_shared<std::vector<std::atomic<int>>>(recipes.size());
  ClipLibrary library;
  for (size_t i = 0; i < recipes.size(); ++i) {
    library.Promise(recipes[i].first, [runs, i, make = recipes[i].second] {
      (*runs)[i].fetch_add(1);
      return make();
    });
  }
  library.MakeInBackground(c.helpers);
  if (c.waitForAll) library.MakeAll();
  std::vector<std::thread> lookers;
  std::atomic<int> wrong{0};
  for (int t = 0; t < c.lookers; ++t) {
    lookers.emplace_back([&, t] {
      for (size_t k = 0; k < recipes.size(); ++k) {
        const auto& [name, make] = recipes[(k + static_cast<size_t>(t)) % recipes.size()];
        if (library.Get(name)->frames() != make().size()) wrong.fetch_add(1);
      }
    });
  }
  for (std::thread& t : lookers) t.join();
  EXPECT_EQ(wrong.load(), 0);
  // A voice started on a clip reads it whole: the mixer looks at the clip when it starts.
  AudioMixer mixer;
  const VoiceId voice = mixer.Play(library.Get("thud"), VoiceSettings{});
  EXPECT_TRUE(mixer.IsPlaying(voice));
  for (size_t i = 0; i < recipes.size(); ++i) {
    const auto clip = library.Get(recipes[i].first);
    EXPECT_EQ(clip->samples(), recipes[i].second()) << recipes[i].first;
    EXPECT_TRUE(clip->made());
    EXPECT_EQ((*runs)[i].load(), 1) << recipes[i].first;
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, ClipPromise,
                         ::testing::Values(PromiseCase{"on_first_look", 0, 1, false},
                                           PromiseCase{"helpers_and_lookers_at_once", 3, 4, false},
                                           PromiseCase{"more_helpers_than_clips", 9, 2, false},
                                           PromiseCase{"all_waited_for", 2, 1, true}),
                         [](const ::testing::TestParamInfo<PromiseCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ClipLibrary, ALibraryLetGoDoesNotWaitForAClipStillBeingMade) {
  // A recipe that holds its helper until the test lets it go (or a minute passes).
  struct Gate {
    std::atomic<bool> started{false}, open{false}, finished{false};
  };
  auto gate = std::make_shared<Gate>();
  auto library = std::make_unique<ClipLibrary>();
  library->Promise("slow", [gate] {
    gate->started = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!gate->open && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    gate->finished = true;
    return Samples(480, 0.25f);
  });
  library->Promise("quick", [] { return Samples(10, 0.5f); });
  library->MakeInBackground(1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!gate->started && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(gate->started) << "the helper never started";
  library.reset();
  // The library went while its helper was still in the recipe.
  EXPECT_FALSE(gate->finished);
  gate->open = true;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!gate->finished && std::chrono::steady_clock::now() < end) std::this_thread::yield();
  EXPECT_TRUE(gate->finished);
}

// A service forks its replay workers from a process whose library was made in the background: once
// settled, every clip is there, no helper thread is left, and a forked child reads the clips freely.
TEST(ClipLibrary, ASettledLibraryHasItsClipsAndNoThreadsAcrossAFork) {
  ClipLibrary library;
  for (int i = 0; i < 6; ++i)
    library.Promise("clip" + std::to_string(i), [] { return ClipLibrary::Chime(); });
  library.MakeInBackground(3);
  library.Settle();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    bool ok = true;
    for (int i = 0; i < 6; ++i) ok = ok && library.Get("clip" + std::to_string(i))->made();
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  library.Settle();  // a second settle, and the library's end after it, find nothing left to join
}

}  // namespace
}  // namespace fl
