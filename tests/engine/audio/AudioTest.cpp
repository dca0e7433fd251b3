/*
 * Checks that the master volume acts on whichever AudioMixer is current, and that without one a
 * set value is ignored and 1 is read back.
 */
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioTestSignals.h"

namespace fl {
namespace {

using testing::LevelClip;
using testing::MixMono;

TEST(Audio, MasterVolumeMutesTheCurrentMixerAndBringsItBack) {
  AudioMixer mixer;
  const VoiceId loop =
      mixer.Play(LevelClip(0.5f, AudioClip::SAMPLE_RATE, 0), VoiceSettings{1.0f, 1.0f, true, 0});
  Audio::SetMasterVolume(0.0f);
  EXPECT_EQ(Audio::masterVolume(), 0.0f);
  // Reads the last of 1000 frames, so a gradual change of volume has time to finish.
  EXPECT_EQ(MixMono(mixer, 1000).back(), 0.0f);

  // Muted, the loop ran on underneath; unmuted, it is heard again.
  EXPECT_TRUE(mixer.IsPlaying(loop));
  EXPECT_NEAR(mixer.Position(loop), 1000.0f / AudioClip::SAMPLE_RATE, 1e-6);
  Audio::SetMasterVolume(1.0f);
  EXPECT_EQ(Audio::masterVolume(), 1.0f);
  EXPECT_NEAR(MixMono(mixer, 1000).back(), 0.5f, 1e-6);
}

TEST(Audio, WithoutAMixerThereIsNothingToScale) {
  // A mixer still alive from elsewhere would take the 0.25 and make the check below fail.
  ASSERT_EQ(AudioMixer::Current(), nullptr);
  Audio::SetMasterVolume(0.25f);
  EXPECT_EQ(Audio::masterVolume(), 1.0f);
}

}  // namespace
}  // namespace fl
