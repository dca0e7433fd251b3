#include "engine/audio/ClipLibrary.h"

#include <string>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace fl
