/*
 * Plays an AudioSource into an AudioMixer with no sound device and checks the exact samples that
 * come out. The tests set the source's fields, call its playback methods, then mix a chosen number
 * of frames, so time passes only through Mix. Ramp clips show which position was read, because
 * each sample has its own level, and level clips show which gains were applied and how many voices
 * add up. Field changes on a playing clip need EndFrame before they are heard, while Play and
 * PlayOneShot read the volume at once. Checks for silence skip the mixer's fade-out.
 */
#include "engine/audio/AudioSource.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioTestSignals.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace fl {
namespace {

using testing::LevelClip;
using testing::MixMono;
using testing::PeakOf;
using testing::RampClip;
using testing::RampValue;

constexpr int RATE = AudioClip::SAMPLE_RATE;

// One speaker in a scene, its sound mixed offline.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() : speaker(scene.CreateObject("Speaker")), source(speaker.AddComponent<AudioSource>()) {}

  // Each call moves the mixer on, so consecutive calls hear consecutive stretches of sound. The
  // helper behind it also fails the test if left and right differ.
  std::vector<float> Mix(int frames) { return MixMono(mixer, frames); }
  // The end of a frame, when a playing clip takes up the fields' new values.
  void EndFrame() {
    scene.RunStarts();
    scene.RunLateUpdate();
  }
  // Length of the mixer's fade in frames. Checks begin at this index, since earlier samples may
  // still hold the tail of a sound just stopped, paused or restarted.
  int Ramp() const { return mixer.rampFrames(); }

  // Declared before the scene so that it is destroyed after it: sources in the scene still have a
  // mixer while they are torn down. The two references come last because they are bound to objects
  // the scene creates.
  AudioMixer mixer;
  Scene scene;
  SceneObject& speaker;
  AudioSource& source;
};

TEST_F(AudioSourceTest, PlayStartsTheClipFromTheBeginningEveryTime) {
  source.clip = RampClip(RATE);
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  Mix(2000);
  EXPECT_NEAR(source.time(), 2000.0f / RATE, 1e-6);

  source.Play();
  EXPECT_NEAR(source.time(), 0.0f, 1e-6);
  const std::vector<float> out = Mix(1000);
  // The old sound has faded out under the new one, which reads from sample 0.
  for (int k = Ramp(); k < 1000; ++k) ASSERT_NEAR(out[k], RampValue(k, RATE), 1e-6) << k;
}

// How a paused source is brought back.
struct ResumeCase {
  std::string name;
  void (*resume)(AudioSource&);
};

// WithParamInterface adds just the parameter, as the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class AudioSourceResume : public AudioSourceTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(AudioSourceResume, CarriesOnWhereThePauseLeftIt) {
  // A dialogue voice is paused between lines and picks up mid-babble.
  source.clip = RampClip(RATE);
  source.loop = true;
  source.Play();
  Mix(1000);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  EXPECT_NEAR(source.time(), 1000.0f / RATE, 1e-6);
  // The position must stand still through these 3000 silent frames, and the fade-out must not use
  // any of it up: the resumed sound below is expected from sample 1000, not 4000.
  EXPECT_EQ(PeakOf(Mix(3000), Ramp()), 0.0f);

  GetParam().resume(source);
  EXPECT_TRUE(source.isPlaying());
  const std::vector<float> out = Mix(1000);
  for (int k = Ramp(); k < 1000; ++k) ASSERT_NEAR(out[k], RampValue(1000 + k, RATE), 1e-6) << k;
}

INSTANTIATE_TEST_SUITE_P(Ways, AudioSourceResume,
                         ::testing::Values(ResumeCase{"Play", [](AudioSource& s) { s.Play(); }},
                                           ResumeCase{"UnPause", [](AudioSource& s) { s.UnPause(); }}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AudioSourceTest, PlayAfterPauseWithANewClipStartsTheNewClip) {
  source.clip = RampClip(RATE);
  source.Play();
  Mix(1000);
  source.Pause();
  // Play resumes a paused source only while its clip is the same. With another clip assigned, the
  // pause is dropped and time returns to 0.
  source.clip = LevelClip(0.3f, RATE, 0);
  source.Play();
  EXPECT_NEAR(source.time(), 0.0f, 1e-6);
  EXPECT_NEAR(Mix(1000).back(), 0.3f, 1e-6);
}

TEST_F(AudioSourceTest, UnPauseWithoutAPauseDoesNothing) {
  source.clip = LevelClip(0.3f, RATE, 0);
  source.UnPause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(PeakOf(Mix(500)), 0.0f);

  // Stop differs from Pause here: it leaves nothing for UnPause to resume.
  source.Play();
  source.Stop();
  source.UnPause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(PeakOf(Mix(2000), Ramp()), 0.0f);
}

TEST_F(AudioSourceTest, StopSilencesTheClipAndTheOneShots) {
  source.clip = LevelClip(0.2f, RATE, 0);
  source.loop = true;
  source.Play();
  source.PlayOneShot(LevelClip(0.1f, RATE, 0));
  source.PlayOneShot(LevelClip(0.1f, RATE, 0));
  // With an attack of 0 the clips are at full level from their first sample, so the three voices
  // add up to 0.2 + 0.1 + 0.1.
  EXPECT_NEAR(Mix(100).back(), 0.4f, 1e-6);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  const std::vector<float> out = Mix(1000);
  EXPECT_EQ(PeakOf(out, Ramp()), 0.0f);
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, ANonLoopingClipStopsPlayingWhenItEnds) {
  source.clip = LevelClip(0.2f, 1000, 0);
  source.Play();
  Mix(900);
  EXPECT_TRUE(source.isPlaying());
  // 900 of the clip's 1000 frames are used, so this mix runs 100 frames past the end.
  Mix(200);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FALSE(source.isPaused());
}

// What the game writes into a playing source's volume, and what is heard.
struct VolumeCase {
  float set;
  float heard;
};

class AudioSourceVolume : public AudioSourceTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(AudioSourceVolume, IsTakenUpAtTheEndOfTheFrameClampedToZeroToOne) {
  source.clip = LevelClip(0.5f, RATE, 0);
  source.loop = true;
  source.Play();
  source.volume = GetParam().set;
  EXPECT_NEAR(Mix(500).back(), 0.5f, 1e-6);  // not yet
  EndFrame();
  // A set value of 1.75 counts as 1 and gives 0.5, -2 counts as 0 and gives silence, and 0.3 gives
  // 0.15.
  EXPECT_NEAR(Mix(500).back(), 0.5f * GetParam().heard, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Volumes, AudioSourceVolume,
                         ::testing::Values(VolumeCase{0.3f, 0.3f}, VolumeCase{0.0f, 0.0f},
                                           VolumeCase{1.0f, 1.0f}, VolumeCase{1.75f, 1.0f},
                                           VolumeCase{-2.0f, 0.0f}));

TEST_F(AudioSourceTest, VolumeAtPlayIsClampedToo) {
  source.clip = LevelClip(0.5f, RATE, 0);
  source.volume = 3.0f;
  // No EndFrame is needed: Play itself reads the volume, and 3 is clamped to 1.
  source.Play();
  EXPECT_NEAR(Mix(100).back(), 0.5f, 1e-6);
}

TEST_F(AudioSourceTest, PitchAndLoopFollowTheFields) {
  // The skier's speed sets the pitch of the skiing loop each step.
  source.clip = RampClip(RATE / 10);
  source.loop = true;
  source.Play();
  Mix(1000);
  source.pitch = 2.0f;
  EndFrame();
  Mix(1000);
  // 1000 frames at pitch 1 and 1000 at pitch 2 advance the clip by 1000 + 2000 samples.
  EXPECT_NEAR(source.time(), 3000.0f / RATE, 1e-6);

  // Loop off: the clip plays on to its end and stops.
  source.loop = false;
  EndFrame();
  // At pitch 2 this covers two clip lengths, enough to reach the end from any position.
  Mix(RATE / 10);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAtTheSourceVolumeTimesTheirScale) {
  source.volume = 0.5f;
  const auto shot = LevelClip(0.2f, 2000, 0);
  source.PlayOneShot(shot, 1.75f);  // a scale may go above 1
  // 0.5 source volume * 0.2 level * 1.75 scale = 0.175. The scale of 0.5 below adds 0.05 in the
  // same way.
  EXPECT_NEAR(Mix(100).back(), 0.175f, 1e-6);
  source.PlayOneShot(shot, 1.75f);
  source.PlayOneShot(shot, 0.5f);
  EXPECT_NEAR(Mix(100).back(), 0.175f * 2 + 0.05f, 1e-6);
  // One-shots are not the source's clip: it is not "playing", and pausing
  // it leaves them sounding.
  EXPECT_FALSE(source.isPlaying());
  source.Pause();
  EXPECT_NEAR(Mix(100).back(), 0.175f * 2 + 0.05f, 1e-6);
  Mix(2000);
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, SwitchingOffSilencesAndPlayOnAwakeStartsAgain) {
  source.clip = LevelClip(0.2f, RATE, 0);
  source.loop = true;
  source.Play();
  source.PlayOneShot(LevelClip(0.1f, RATE, 0));
  Mix(500);

  speaker.SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(PeakOf(Mix(1000), Ramp()), 0.0f);

  speaker.SetActive(true);  // playOnAwake is on by default
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.0f, 1e-6);
  // Just the clip's 0.2 is heard; the one-shot does not come back, or this would be 0.3.
  EXPECT_NEAR(Mix(100).back(), 0.2f, 1e-6);

  source.playOnAwake = false;
  source.SetEnabled(false);
  source.SetEnabled(true);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(PeakOf(Mix(1000), Ramp()), 0.0f);
}

TEST_F(AudioSourceTest, DestroyingTheObjectSilencesIt) {
  source.clip = LevelClip(0.2f, RATE, 0);
  source.loop = true;
  source.Play();
  source.PlayOneShot(LevelClip(0.1f, RATE, 0));
  // From here on speaker and source refer to destroyed objects, so the checks ask the mixer alone.
  scene.DestroyImmediate(speaker);
  EXPECT_EQ(PeakOf(Mix(1000), Ramp()), 0.0f);
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, PlayingWhileSwitchedOffIsRefusedWithOneWarning) {
  LogCapture capture;
  source.clip = LevelClip(0.2f, RATE, 0);
  source.SetEnabled(false);
  source.Play();
  source.Play();
  source.PlayOneShot(source.clip);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(PeakOf(Mix(500)), 0.0f);
  EXPECT_EQ(capture.Count("AudioSource Speaker: cannot play while switched off"), 1);
}

TEST_F(AudioSourceTest, SetTimeJumpsWithinTheClip) {
  source.clip = RampClip(RATE);
  source.Play();
  source.SetTime(0.5f);
  EXPECT_NEAR(source.time(), 0.5f, 1e-5);
  const std::vector<float> out = Mix(1000);
  // Half a second is sample RATE / 2, and the last of 1000 frames lies 999 further on. Reading the
  // last frame also leaves the jump time to fade.
  EXPECT_NEAR(out.back(), RampValue(RATE / 2 + 999, RATE), 1e-5);
}

TEST_F(AudioSourceTest, CopiesFromATemplateCarryTheFieldsButNotTheSound) {
  SceneObject& prototype = scene.CreateTemplate("Rain");
  AudioSource& authored = prototype.AddComponent<AudioSource>();
  authored.clip = LevelClip(0.2f, RATE, 0);
  authored.loop = true;
  authored.volume = 0.5f;
  EXPECT_FALSE(authored.isPlaying());  // templates never play

  SceneObject& a = scene.Instantiate(prototype);
  SceneObject& b = scene.Instantiate(prototype);
  AudioSource* first = a.GetComponent<AudioSource>();
  AudioSource* second = b.GetComponent<AudioSource>();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->clip, authored.clip);
  EXPECT_TRUE(first->loop);
  EXPECT_TRUE(first->isPlaying());  // played on waking
  EXPECT_TRUE(second->isPlaying());
  EXPECT_NEAR(Mix(100).back(), 2 * 0.5f * 0.2f, 1e-6);

  // Each copy has a sound of its own.
  first->Stop();
  EXPECT_TRUE(second->isPlaying());
  // Only the second copy's 0.5 * 0.2 = 0.1 remains once the first has faded.
  EXPECT_NEAR(Mix(1000).back(), 0.5f * 0.2f, 1e-6);
}

TEST(AudioSourceWithoutMixer, StaysQuietAndHarmless) {
  // Uses no fixture, whose mixer would become the current one. Without a mixer the calls do
  // nothing and, unlike playing while switched off, log nothing.
  ASSERT_EQ(AudioMixer::Current(), nullptr);
  LogCapture capture;
  Scene scene;
  AudioSource& source = scene.CreateObject("Speaker").AddComponent<AudioSource>();
  source.clip = LevelClip(0.2f, RATE, 0);
  source.Play();
  source.PlayOneShot(source.clip);
  source.Pause();
  source.UnPause();
  source.SetTime(0.5f);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0f);
  source.Stop();
  EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
}  // namespace fl
