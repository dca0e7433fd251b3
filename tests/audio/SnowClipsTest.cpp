#include "audio/SnowClips.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTestSignals.h"

namespace fl {
namespace {

// The skiing hiss plays all run long: it must loop without a click, be a broad high hiss rather than a
// tone, and come out the same on every build.
TEST(SnowClipsTest, TheSkiHissLoopsSeamlesslyAsABroadHiss) {
  const Samples s = SnowClips::SkiHiss();
  const float seconds = static_cast<float>(s.size()) / AudioClip::SAMPLE_RATE;
  EXPECT_GE(seconds, 1.5f);
  EXPECT_LE(seconds, 3.0f);
  EXPECT_LE(Synth::Peak(s), 1.0f);
  EXPECT_GT(Synth::Peak(s), 0.3f);
  EXPECT_LE(std::fabs(s.back() - s.front()), 1.5f * testing::MaxJump(s));
  const size_t span = AudioClip::SAMPLE_RATE / 5;
  const float crossings = testing::ZeroCrossings(s, 0, span) * 5.0f;
  EXPECT_GT(crossings, 2000.0f);
  EXPECT_EQ(SnowClips::SkiHiss(), s);
}

}  // namespace
}  // namespace fl
