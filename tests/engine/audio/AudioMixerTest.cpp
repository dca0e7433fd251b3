#include "engine/audio/AudioMixer.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/AudioTestSignals.h"
#include "engine/core/Log.h"

namespace fl {
namespace {

using testing::CountNonZero;
using testing::LevelClip;
using testing::MaxJump;
using testing::MixMono;
using testing::PeakOf;
using testing::RampClip;
using testing::RampValue;

constexpr int RATE = AudioClip::SAMPLE_RATE;

VoiceSettings With(float volume, float pitch = 1.0f, bool loop = false, uint32_t group = 0) {
  return VoiceSettings{volume, pitch, loop, group};
}

// --- Pitch --------------------------------------------------------------------

struct PitchCase {
  float pitch;
};

class MixerPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(MixerPitch, ResamplesTheClipAndScalesItsLength) {
  const float pitch = GetParam().pitch;
  const int frames = 4800;
  AudioMixer mixer;
  const VoiceId id = mixer.Play(RampClip(frames), With(1.0f, pitch));
  const std::vector<float> out = MixMono(mixer, 3 * frames);

  // Pitch 2 plays in half the time, pitch 0.5 in twice the time.
  const int expected = static_cast<int>(std::ceil(frames / pitch));
  EXPECT_NEAR(CountNonZero(out), expected, 1);
  EXPECT_FALSE(mixer.IsPlaying(id));

  // Each output frame reads the clip at frame × pitch, interpolated between
  // neighbouring samples (away from the last ramp, where the clip fades out).
  for (int k = 0; k < expected - 2 * mixer.rampFrames(); k += 97) {
    EXPECT_NEAR(out[k], RampValue(k * static_cast<double>(pitch), frames), 1e-5) << "frame " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Pitches, MixerPitch,
                         ::testing::Values(PitchCase{0.5f}, PitchCase{0.75f}, PitchCase{1.0f},
                                           PitchCase{2.0f}, PitchCase{3.0f}));

// --- Pause --------------------------------------------------------------------

TEST(AudioMixer, PauseKeepsThePositionAndUnPauseCarriesOnFromTheSameSample) {
  const int frames = RATE;
  AudioMixer mixer;
  const VoiceId id = mixer.Play(RampClip(frames), With(1.0f));
  MixMono(mixer, 1000);

  mixer.Pause(id);
  EXPECT_FALSE(mixer.IsPlaying(id));
  EXPECT_TRUE(mixer.IsPaused(id));
  EXPECT_FLOAT_EQ(mixer.Position(id), 1000.0f / RATE);

  const std::vector<float> paused = MixMono(mixer, 2000);
  // A short fade, then silence, and the position has not moved.
  EXPECT_EQ(PeakOf(paused, mixer.rampFrames()), 0.0f);
  EXPECT_GT(paused[0], 0.0f);
  EXPECT_FLOAT_EQ(mixer.Position(id), 1000.0f / RATE);

  mixer.UnPause(id);
  EXPECT_TRUE(mixer.IsPlaying(id));
  const std::vector<float> resumed = MixMono(mixer, 1000);
  // Fades back in from silence and then reads on from sample 1000: no sample
  // skipped, none repeated.
  EXPECT_LT(resumed[0], 0.01f);
  for (int k = mixer.rampFrames(); k < 1000; ++k) {
    ASSERT_NEAR(resumed[k], RampValue(1000 + k, frames), 1e-6) << "frame " << k;
  }
}

TEST(AudioMixer, UnPauseOfAVoiceThatIsNotPausedChangesNothing) {
  AudioMixer mixer;
  const VoiceId id = mixer.Play(RampClip(RATE), With(1.0f));
  MixMono(mixer, 500);
  mixer.UnPause(id);
  const std::vector<float> out = MixMono(mixer, 10);
  EXPECT_NEAR(out[0], RampValue(500, RATE), 1e-6);
}

// --- Master volume --------------------------------------------------------------

struct MasterCase {
  float set;
  float applied;
};

class MixerMaster : public ::testing::TestWithParam<MasterCase> {};

TEST_P(MixerMaster, ScalesEveryVoice) {
  // The same loop and one-shot on two mixers; only the master differs.
  AudioMixer reference;
  AudioMixer scaled;
  for (AudioMixer* m : {&reference, &scaled}) {
    m->Play(RampClip(3000), With(0.3f, 1.3f, true));
    m->Play(LevelClip(0.25f, 6000), With(0.8f));
  }
  scaled.SetMasterVolume(GetParam().set);
  EXPECT_FLOAT_EQ(scaled.masterVolume(), GetParam().applied);

  const std::vector<float> a = MixMono(reference, 8000);
  const std::vector<float> b = MixMono(scaled, 8000);
  ASSERT_GT(PeakOf(a), 0.2f);
  // After the master's short ramp, every frame is the reference scaled.
  for (int k = scaled.rampFrames(); k < 8000; ++k) {
    ASSERT_NEAR(b[k], a[k] * GetParam().applied, 1e-6) << "frame " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Volumes, MixerMaster,
                         ::testing::Values(MasterCase{0.0f, 0.0f}, MasterCase{0.25f, 0.25f},
                                           MasterCase{0.5f, 0.5f}, MasterCase{1.0f, 1.0f},
                                           MasterCase{1.5f, 1.0f}, MasterCase{-1.0f, 0.0f}));

// --- No clicks --------------------------------------------------------------------

// How each case ends a loud, steady sound.
struct EndingCase {
  std::string name;
  float pitch;
  bool loop;
  void (*end)(AudioMixer&, VoiceId);  // null: the clip runs out by itself
  bool keepsPlaying = false;          // silent but still running (a loop at volume 0)
};

class MixerEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(MixerEnding, RampsToSilenceWithoutAJump) {
  const EndingCase& c = GetParam();
  const float level = 0.9f;
  const int frames = 6000;
  AudioMixer mixer;
  const VoiceId id = mixer.Play(LevelClip(level, frames), With(1.0f, c.pitch, c.loop));
  std::vector<float> out = MixMono(mixer, 2000);
  ASSERT_NEAR(out.back(), level, 1e-6);  // full level just before the ending
  if (c.end != nullptr) c.end(mixer, id);
  const std::vector<float> tail = MixMono(mixer, 12000);
  out.insert(out.end(), tail.begin(), tail.end());

  // A hard cut would jump by the whole level; a ramp of a few ms moves by
  // level / ramp frames per frame.
  EXPECT_LT(MaxJump(out), 1.5f * level / mixer.rampFrames());
  EXPECT_EQ(out.back(), 0.0f);
  EXPECT_EQ(mixer.IsPlaying(id), c.keepsPlaying);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, MixerEnding,
    ::testing::Values(EndingCase{"ClipRunsOut", 1.0f, false, nullptr},
                      EndingCase{"ClipRunsOutFast", 2.0f, false, nullptr},
                      EndingCase{"ClipRunsOutSlow", 0.5f, false, nullptr},
                      EndingCase{"Stopped", 1.0f, false, [](AudioMixer& m, VoiceId id) { m.Stop(id); }},
                      EndingCase{"LoopStopped", 1.0f, true, [](AudioMixer& m, VoiceId id) { m.Stop(id); }},
                      EndingCase{"Paused", 1.0f, true, [](AudioMixer& m, VoiceId id) { m.Pause(id); }},
                      EndingCase{"AllStopped", 1.0f, true, [](AudioMixer& m, VoiceId) { m.StopAll(); }},
                      EndingCase{"VolumeToZero", 1.0f, true,
                                 [](AudioMixer& m, VoiceId id) { m.SetVolume(id, 0.0f); }, true},
                      EndingCase{"LoopTurnedOff", 1.0f, true,
                                 [](AudioMixer& m, VoiceId id) { m.SetLoop(id, false); }}),
    [](const auto& info) { return info.param.name; });

TEST(AudioMixer, VolumeChangesGlideInsteadOfStepping) {
  AudioMixer mixer;
  const VoiceId id = mixer.Play(LevelClip(0.8f, RATE), With(1.0f, 1.0f, true));
  std::vector<float> out = MixMono(mixer, 1000);
  mixer.SetVolume(id, 0.25f);
  const std::vector<float> after = MixMono(mixer, 1000);
  out.insert(out.end(), after.begin(), after.end());
  EXPECT_LT(MaxJump(out), 1.5f * 0.8f / mixer.rampFrames());
  EXPECT_NEAR(out.back(), 0.2f, 1e-6);
}

TEST(AudioMixer, SetPositionCrossfadesToTheNewPlace) {
  const int frames = RATE;
  AudioMixer mixer;
  const VoiceId id = mixer.Play(RampClip(frames), With(1.0f));
  std::vector<float> out = MixMono(mixer, 1000);
  mixer.SetPosition(id, 0.8f);  // from level 0.12 to level 0.74
  EXPECT_NEAR(mixer.Position(id), 0.8f, 1e-4);
  const std::vector<float> after = MixMono(mixer, 1000);
  out.insert(out.end(), after.begin(), after.end());
  EXPECT_LT(MaxJump(out), 1.5f * 0.62f / mixer.rampFrames());
  for (int k = mixer.rampFrames(); k < 1000; k += 37) {
    EXPECT_NEAR(after[k], RampValue(0.8 * RATE + k, frames), 1e-5);
  }
}

// --- Loops --------------------------------------------------------------------

class MixerLoop : public ::testing::TestWithParam<float> {};

TEST_P(MixerLoop, WrapsSeamlesslyAtAnyPitch) {
  // 48 whole cycles of 480 Hz: a seamless loop. Played three times over, it
  // must read as one unbroken wave at 480 × pitch Hz. A cosine, so the first
  // sample is the peak and a read across the seam must find it.
  const float pitch = GetParam();
  const int frames = 4800;
  std::vector<float> s(frames);
  for (int i = 0; i < frames; ++i) s[i] = static_cast<float>(std::cos(2.0 * std::numbers::pi * i / 100.0));
  AudioMixer mixer;
  const VoiceId id = mixer.Play(AudioClip::Make("cosine", std::move(s)), With(0.5f, pitch, true));
  const int length = static_cast<int>(3 * frames / pitch);
  const std::vector<float> out = MixMono(mixer, length);
  for (int k = 0; k < length; ++k) {
    const double expected = 0.5 * std::cos(2.0 * std::numbers::pi * pitch * k / 100.0);
    // Linear interpolation of a wave with 100 samples a cycle errs by < 0.001.
    ASSERT_NEAR(out[k], expected, 0.001) << "frame " << k;
  }
  EXPECT_TRUE(mixer.IsPlaying(id));
}

INSTANTIATE_TEST_SUITE_P(Pitches, MixerLoop, ::testing::Values(1.0f, 0.75f, 1.5f, 2.5f));

TEST(AudioMixer, LoopReadsEverySampleOnceAcrossTheWrap) {
  const int frames = 1000;
  AudioMixer mixer;
  mixer.Play(RampClip(frames), With(1.0f, 1.0f, true));
  const std::vector<float> out = MixMono(mixer, 3500);
  for (int k = 0; k < 3500; ++k) ASSERT_FLOAT_EQ(out[k], RampValue(k % frames, frames)) << "frame " << k;
}

// --- Volume -------------------------------------------------------------------

struct VolumeCase {
  float set;
  float heard;
};

class MixerVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(MixerVolume, IsClampedToItsRange) {
  AudioMixer mixer;
  mixer.Play(LevelClip(0.2f, RATE, 0), With(GetParam().set, 1.0f, true));
  const std::vector<float> out = MixMono(mixer, 100);
  EXPECT_NEAR(out[50], 0.2f * GetParam().heard, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Volumes, MixerVolume,
                         ::testing::Values(VolumeCase{-0.5f, 0.0f}, VolumeCase{0.0f, 0.0f},
                                           VolumeCase{0.4f, 0.4f}, VolumeCase{1.0f, 1.0f},
                                           VolumeCase{2.5f, 2.5f},
                                           VolumeCase{AudioMixer::MAX_VOLUME + 3.0f, AudioMixer::MAX_VOLUME},
                                           VolumeCase{std::nanf(""), 0.0f}));

TEST(AudioMixer, TheSumIsClampedAtFullScale) {
  AudioMixer mixer;
  for (int i = 0; i < 4; ++i) mixer.Play(LevelClip(0.5f, RATE, 0), With(1.0f, 1.0f, true));
  const std::vector<float> out = MixMono(mixer, 100);
  EXPECT_EQ(out[50], 1.0f);
}

// --- One-shots and voices -----------------------------------------------------------

TEST(AudioMixer, OneShotsOverlapAndAddUp) {
  AudioMixer mixer;
  const auto clip = LevelClip(0.2f, 1000, 0);
  std::vector<float> out;
  for (int i = 0; i < 3; ++i) {
    mixer.Play(clip, With(1.0f));
    const std::vector<float> part = MixMono(mixer, 300);
    out.insert(out.end(), part.begin(), part.end());
  }
  EXPECT_EQ(mixer.activeVoiceCount(), 3);
  const std::vector<float> rest = MixMono(mixer, 1000);
  out.insert(out.end(), rest.begin(), rest.end());

  EXPECT_NEAR(out[150], 0.2f, 1e-6);   // one
  EXPECT_NEAR(out[450], 0.4f, 1e-6);   // two
  EXPECT_NEAR(out[750], 0.6f, 1e-6);   // three
  EXPECT_NEAR(out[1100], 0.4f, 1e-6);  // the first has ended
  EXPECT_EQ(out.back(), 0.0f);
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

TEST(AudioMixer, AFullPoolGivesUpItsOldestOneShotButNeverALoop) {
  LogCapture capture;
  AudioMixer mixer;
  const auto clip = LevelClip(0.01f, RATE, 0);
  const VoiceId oldest = mixer.Play(clip, With(1.0f));
  const VoiceId second = mixer.Play(clip, With(1.0f));
  for (int i = 2; i < AudioMixer::MAX_VOICES; ++i) mixer.Play(clip, With(1.0f, 1.0f, true));

  const VoiceId taker = mixer.Play(clip, With(1.0f));
  EXPECT_TRUE(mixer.IsPlaying(taker));
  EXPECT_FALSE(mixer.IsPlaying(oldest));
  EXPECT_TRUE(mixer.IsPlaying(second));

  mixer.Play(clip, With(1.0f));  // takes the second one-shot
  EXPECT_FALSE(mixer.IsPlaying(second));
  mixer.Play(clip, With(1.0f));  // takes the taker

  // Only loops left: nothing plays, and that is said once.
  mixer.Stop(mixer.Play(clip, With(1.0f)));
  for (int i = 0; i < AudioMixer::MAX_VOICES; ++i) {
    mixer.Play(clip, With(1.0f, 1.0f, true));
  }
  EXPECT_FALSE(mixer.Play(clip, With(1.0f)));
  EXPECT_FALSE(mixer.Play(clip, With(1.0f)));
  EXPECT_EQ(capture.Count("voices are busy"), 1);
  EXPECT_EQ(mixer.activeVoiceCount(), AudioMixer::MAX_VOICES);
}

TEST(AudioMixer, AnEndedVoicesIdNeverReachesTheVoiceThatTakesItsPlace) {
  AudioMixer mixer;
  const VoiceId first = mixer.Play(LevelClip(0.3f, 100, 0), With(1.0f));
  MixMono(mixer, 200);
  EXPECT_FALSE(mixer.IsPlaying(first));
  const VoiceId next = mixer.Play(LevelClip(0.3f, RATE, 0), With(1.0f, 1.0f, true));
  EXPECT_EQ(next.slot, first.slot);  // the same slot, reused

  mixer.Stop(first);
  mixer.SetVolume(first, 0.0f);
  EXPECT_TRUE(mixer.IsPlaying(next));
  EXPECT_EQ(mixer.Position(first), 0.0f);
  EXPECT_NEAR(MixMono(mixer, 10)[5], 0.3f, 1e-6);
}

TEST(AudioMixer, StopGroupSilencesOnlyThatGroup) {
  AudioMixer mixer;
  const uint32_t a = AudioMixer::NewGroup();
  const uint32_t b = AudioMixer::NewGroup();
  const auto clip = LevelClip(0.1f, RATE, 0);
  const VoiceId a1 = mixer.Play(clip, With(1.0f, 1.0f, true, a));
  const VoiceId a2 = mixer.Play(clip, With(1.0f, 1.0f, false, a));
  const VoiceId b1 = mixer.Play(clip, With(1.0f, 1.0f, true, b));
  mixer.StopGroup(a);
  EXPECT_FALSE(mixer.IsPlaying(a1));
  EXPECT_FALSE(mixer.IsPlaying(a2));
  EXPECT_TRUE(mixer.IsPlaying(b1));
  const std::vector<float> out = MixMono(mixer, 1000);
  EXPECT_NEAR(out.back(), 0.1f, 1e-6);
}

TEST(AudioMixer, AStartPartWayInFadesIn) {
  AudioMixer mixer;
  const VoiceId id = mixer.Play(LevelClip(0.9f, RATE), With(1.0f), 0.5f);
  EXPECT_NEAR(mixer.Position(id), 0.5f, 1e-6);
  const std::vector<float> out = MixMono(mixer, 1000);
  EXPECT_LT(out[0], 0.01f);
  EXPECT_LT(MaxJump(out), 1.5f * 0.9f / mixer.rampFrames());
  EXPECT_NEAR(out.back(), 0.9f, 1e-6);
}

TEST(AudioMixer, NothingToPlayGivesANoneId) {
  AudioMixer mixer;
  EXPECT_FALSE(mixer.Play(nullptr, With(1.0f)));
  EXPECT_FALSE(mixer.Play(AudioClip::Make("empty", {}), With(1.0f)));
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
  EXPECT_EQ(PeakOf(MixMono(mixer, 100)), 0.0f);
}

TEST(AudioMixer, TheLastMixerMadeIsCurrentUntilItGoes) {
  AudioMixer outer;
  EXPECT_EQ(AudioMixer::Current(), &outer);
  {
    AudioMixer inner;
    EXPECT_EQ(AudioMixer::Current(), &inner);
  }
  EXPECT_EQ(AudioMixer::Current(), &outer);
}

// --- Advancing without mixing -------------------------------------------------

// A headless run moves its voices on with Advance instead of Mix. Two mixers get the same calls, one
// mixing and one advancing, in blocks of the sizes given; after every block the game must see the same
// voices, and the first mix after the last block must come out sample for sample the same, which it does
// only when the positions, fades and states all agree.
struct AdvanceCase {
  const char* name;
  std::vector<int> blocks;  // frames per block
  // The game's calls before the given block (block index, the mixer, the voices so far).
  void (*calls)(int block, AudioMixer& mixer, std::vector<VoiceId>& voices);
  friend void PrintTo(const AdvanceCase& c, std::ostream* os) { *os << c.name; }
};

class MixerAdvance : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(MixerAdvance, LeavesTheVoicesAsMixingWould) {
  const AdvanceCase& c = GetParam();
  AudioMixer mixed, advanced;
  std::vector<VoiceId> mixedVoices, advancedVoices;
  std::vector<float> buffer;
  for (size_t b = 0; b < c.blocks.size(); ++b) {
    c.calls(static_cast<int>(b), mixed, mixedVoices);
    c.calls(static_cast<int>(b), advanced, advancedVoices);
    const int frames = c.blocks[b];
    buffer.resize(static_cast<size_t>(frames) * 2 + 2);
    mixed.Mix(buffer.data(), frames);
    advanced.Advance(frames);
    ASSERT_EQ(mixed.activeVoiceCount(), advanced.activeVoiceCount()) << "after block " << b;
    for (size_t i = 0; i < mixedVoices.size(); ++i) {
      EXPECT_EQ(mixed.IsPlaying(mixedVoices[i]), advanced.IsPlaying(advancedVoices[i])) << "block " << b;
      EXPECT_EQ(mixed.IsPaused(mixedVoices[i]), advanced.IsPaused(advancedVoices[i])) << "block " << b;
      EXPECT_EQ(mixed.Position(mixedVoices[i]), advanced.Position(advancedVoices[i])) << "block " << b;
    }
  }
  const std::vector<float> a = MixMono(mixed, 3000), b = MixMono(advanced, 3000);
  ASSERT_EQ(a, b);
  EXPECT_GT(PeakOf(a), 0.0f) << "the case should leave something sounding";
}

// Every case leaves a long loop sounding at the end, so the final mix compares something.
void KeepALoop(int block, AudioMixer& m, std::vector<VoiceId>& v) {
  if (block == 0) v.push_back(m.Play(RampClip(5000), With(0.5f, 1.37f, true)));
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, MixerAdvance,
    ::testing::Values(
        // A one-shot that ends inside a block, and one whose last frame is the block's last frame.
        AdvanceCase{"one_shots_ending",
                    {800, 800, 800},
                    [](int b, AudioMixer& m, std::vector<VoiceId>& v) {
                      KeepALoop(b, m, v);
                      if (b == 0) v.push_back(m.Play(RampClip(1000), With(1.0f)));
                      if (b == 0) v.push_back(m.Play(RampClip(800), With(0.7f)));
                      if (b == 1) v.push_back(m.Play(RampClip(1601), With(0.9f, 2.0f)));
                    }},
        // Odd pitches and blocks, a start part-way in (it fades in), a silent pitch and a long block.
        AdvanceCase{"pitches_and_starts",
                    {1, 7, 1023, 1024, 2500, 333},
                    [](int b, AudioMixer& m, std::vector<VoiceId>& v) {
                      KeepALoop(b, m, v);
                      if (b == 0) v.push_back(m.Play(RampClip(3000), With(1.0f, 0.73f)));
                      if (b == 1) v.push_back(m.Play(RampClip(4000), With(0.8f, 1.0f), 0.02f));
                      if (b == 1) v.push_back(m.Play(RampClip(200), With(0.8f, 0.0f)));
                      if (b == 3) v.push_back(m.Play(RampClip(90), With(1.0f, 3.9f, true)));
                    }},
        // Stopping, pausing and resuming mid-fade, volume glides, a jump and the master volume.
        AdvanceCase{"fades",
                    {50, 100, 60, 800, 90, 800, 800},
                    [](int b, AudioMixer& m, std::vector<VoiceId>& v) {
                      KeepALoop(b, m, v);
                      if (b == 0) {
                        v.push_back(m.Play(LevelClip(0.5f, 20000), With(1.0f)));
                        v.push_back(m.Play(LevelClip(0.3f, 20000), With(1.0f, 1.1f, true)));
                        v.push_back(m.Play(LevelClip(0.2f, 20000), With(1.0f)));
                      }
                      if (b == 1) m.Stop(v[1]);
                      if (b == 1) m.Pause(v[2]);
                      if (b == 2) m.UnPause(v[2]);
                      if (b == 3) m.SetVolume(v[0], 0.2f);
                      if (b == 3) m.SetMasterVolume(0.4f);
                      if (b == 4) m.Pause(v[3]);
                      if (b == 5) m.SetPosition(v[2], 0.1f);
                      if (b == 5) m.SetMasterVolume(1.0f);
                      if (b == 6) m.UnPause(v[3]);
                    }}),
    [](const ::testing::TestParamInfo<AdvanceCase>& info) { return std::string(info.param.name); });

// --- Threads ------------------------------------------------------------------

TEST(AudioMixer, GameThreadCallsWhileTheAudioThreadMixes) {
  AudioMixer mixer;
  std::atomic<bool> done{false};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    std::vector<float> buffer(512 * 2);
    while (!done.load()) {
      mixer.Mix(buffer.data(), 512);
      blocks.fetch_add(1);
      // A device asks for a block every ~10 ms; a short breather is enough
      // to let the game thread in between blocks.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  const auto clip = LevelClip(0.01f, 2000, 0);
  for (int i = 0; i < 2000; ++i) {
    const VoiceId id = mixer.Play(clip, With(0.5f, 0.5f + (i % 7) * 0.25f, i % 3 == 0));
    mixer.SetVolume(id, 0.3f);
    if (i % 2 == 0) mixer.Pause(id);
    if (i % 4 == 0) mixer.UnPause(id);
    if (i % 3 == 0) mixer.Stop(id);
    (void)mixer.IsPlaying(id);
    (void)mixer.Position(id);
  }
  mixer.StopAll();
  // Four more blocks are long enough for every fade to finish; an audio thread that stopped mixing
  // fails the test instead of hanging it.
  const int seen = blocks.load();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (blocks.load() < seen + 4 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  const int mixedAfterStop = blocks.load() - seen;
  done = true;
  audio.join();
  ASSERT_GE(mixedAfterStop, 4) << "the audio thread stopped mixing";
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

}  // namespace
}  // namespace fl
