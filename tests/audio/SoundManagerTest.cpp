// The sound manager heard through a real mixer: clips of known constant levels stand in for the catalogue,
// so what comes out of the mixer says at what volume each sound was played.
#include "audio/SoundManager.h"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestSignals.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "foundation/Ease.h"
#include "frontend/SceneManager.h"
#include "progress/PrefsX.h"

namespace fl {
namespace {

using testing::MixMono;

constexpr int RATE = AudioClip::SAMPLE_RATE;
constexpr float LEVEL = 0.1f;
constexpr float FRAME = 1.0f / 60.0f;

// A clip holding one level for a second (after a short rise, so it starts without a click).
Samples Level(float level) {
  Samples s(RATE, level);
  for (int i = 0; i < 240; ++i) s[i] = level * static_cast<float>(i) / 240.0f;
  return s;
}

ClipLibrary TestClips() {
  ClipLibrary l;
  for (const char* name :
       {"skiingSoft", "skiingDeep", "skiingIce", "aiSkiing", "rainLoop", "helicopter", "dialogueGuide",
        "dialogueGary", "dialogueAngela", "dialogueChitChat", "dialogueChuck", "dialogueSnob",
        "dialogueWalkieTalkie", "skiStop", "passFlag", "failRace", "crash"})
    l.Add(name, Level(LEVEL));
  // Each element of an array at a level of its own, so the one played can be told from the output.
  for (int i = 0; i < 8; ++i)
    l.Add("passFlagSeq" + std::to_string(i), Level(0.01f * static_cast<float>(i + 1)));
  for (int i = 0; i < 3; ++i) {
    for (const char* stem :
         {"roar", "dearGallop", "yetiFootsteps", "thunder", "clipFlag", "fallLanding", "birdFlutter"})
      l.Add(stem + std::to_string(i), Level(0.02f * static_cast<float>(i + 1)));
  }
  return l;
}

class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() {
    Prefs::DeleteAll();
    SceneObject& o = engine.scene().CreateObject("Sound");
    sound = &o.AddComponent<SoundManager>();
    sound->Install(TestClips());
    engine.Frame(FRAME);
  }
  ~SoundManagerTest() override { Prefs::DeleteAll(); }

  // The level the output settles at a little after now (past every ramp and attack).
  float LevelHeard() {
    const std::vector<float> out = MixMono(mixer, 600);
    return std::fabs(out.back());
  }

  AudioMixer mixer;
  Engine engine;
  SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, ASurfaceChangeCrossfadesTheLoopsOverTenFrames) {
  sound->StartSkiing();
  EXPECT_TRUE(sound->skiingSoft->isPlaying() && sound->skiingDeep->isPlaying() &&
              sound->skiingIce->isPlaying());
  sound->soft_softSnowVolume = 0.8f;
  sound->ice_iceSnowVolume = 1.0f;
  engine.Frame(FRAME);
  EXPECT_FLOAT_EQ(sound->skiingSoft->volume, 0.8f);
  EXPECT_FLOAT_EQ(sound->skiingIce->volume, 0.0f);

  sound->OnIce();
  for (int k = 1; k <= 10; ++k) {
    engine.Frame(FRAME);
    const float w = std::fmin(1.0f, 0.1f * static_cast<float>(k));
    EXPECT_NEAR(sound->skiingSoft->volume, 0.8f * (1.0f - w), 1e-5f) << "frame " << k;
    EXPECT_NEAR(sound->skiingIce->volume, w, 1e-5f) << "frame " << k;
  }
  EXPECT_EQ(sound->iceWeight, 1.0f);
  EXPECT_EQ(sound->softWeight, 0.0f);
  // Heard: only the ice loop is left, at full volume.
  EXPECT_NEAR(LevelHeard(), LEVEL, 1e-4f);

  // Stopped and started again, skiing is silent until the skier writes the mixing volumes.
  sound->StopSkiing();
  EXPECT_FALSE(sound->skiingIce->isPlaying());
  sound->StartSkiing();
  for (int k = 0; k < 3; ++k) engine.Frame(FRAME);
  EXPECT_EQ(LevelHeard(), 0.0f);
  sound->ice_iceSnowVolume = 1.0f;
  engine.Frame(FRAME);
  EXPECT_NEAR(LevelHeard(), LEVEL, 1e-4f);
}

TEST_F(SoundManagerTest, OneShotsPlayAtTheSourcesVolumeTimesTheirFactorOrAtAVolumeOfTheirOwn) {
  sound->audioSource->volume = 0.2f;
  engine.Frame(FRAME);
  struct Case {
    const char* what;
    std::function<void(SoundManager&)> play;
    float level;
  } cases[] = {
      {"Crash: the source's volume", [](SoundManager& s) { s.Crash(); }, LEVEL * 0.2f},
      {"FailRace: 1.75 whatever the source", [](SoundManager& s) { s.FailRace(); }, LEVEL * 1.75f},
      {"DearGallop(0.6): 0.6", [](SoundManager& s) { s.DearGallop(0.6f); }, 0.6f},
      {"YetiFootstep(0.3): 0.3", [](SoundManager& s) { s.YetiFootstep(0.3f); }, 0.3f},
      {"Roar(2): the third roar at 0.7", [](SoundManager& s) { s.Roar(2); }, 0.06f * 0.2f * 0.7f},
      {"Thunder(1, 0.9): the second thunder at 0.9", [](SoundManager& s) { s.Thunder(1, 0.9f); },
       0.04f * 0.2f * 0.9f},
  };
  for (const Case& c : cases) {
    mixer.StopAll();
    MixMono(mixer, 400);
    c.play(*sound);
    const float heard = LevelHeard();
    if (std::string(c.what).rfind("Dear", 0) == 0 || std::string(c.what).rfind("Yeti", 0) == 0) {
      // A random one of three clips (levels 0.02, 0.04, 0.06) at the volume given.
      bool one = false;
      for (int i = 1; i <= 3; ++i) one |= std::fabs(heard - 0.02f * static_cast<float>(i) * c.level) < 1e-4f;
      EXPECT_TRUE(one) << c.what << ": heard " << heard;
    } else {
      EXPECT_NEAR(heard, c.level, 1e-4f) << c.what;
    }
  }
}

TEST_F(SoundManagerTest, ARandomRoarIsOneOfTheThree) {
  bool heard[3] = {false, false, false};
  for (int n = 0; n < 40; ++n) {
    mixer.StopAll();
    MixMono(mixer, 400);
    sound->Roar(-1);
    const float level = LevelHeard() / (SoundManager::ONE_SHOT_VOLUME * SoundManager::ROAR_FACTOR);
    const int i = static_cast<int>(std::lround(level / 0.02f)) - 1;
    ASSERT_TRUE(i >= 0 && i < 3) << level;
    heard[i] = true;
  }
  EXPECT_TRUE(heard[0] && heard[1] && heard[2]);
}

TEST_F(SoundManagerTest, VoicesBySpeakerPauseAndResumeWhereTheyWere) {
  struct Case {
    int speaker;
    AudioSource* SoundManager::*voice;
  } cases[] = {
      {0, &SoundManager::dialogueGuide},         {21, &SoundManager::dialogueGuide},
      {2, &SoundManager::dialogueChuck},         {19, &SoundManager::dialogueSnob},
      {5, &SoundManager::dialogueAngela},        {17, &SoundManager::dialogueChitChat},
      {16, &SoundManager::dialogueWalkieTalkie}, {1, &SoundManager::dialogueGary},
      {22, &SoundManager::dialogueGary},         {40, &SoundManager::dialogueGary},
  };
  for (const Case& c : cases) EXPECT_EQ(sound->VoiceOf(c.speaker), sound->*c.voice) << c.speaker;

  sound->StartChatting(17);
  AudioSource& larry = *sound->dialogueChitChat;
  EXPECT_TRUE(larry.isPlaying());
  MixMono(mixer, 4800);
  sound->StopChatting();
  EXPECT_TRUE(larry.isPaused());
  const float pausedAt = larry.time();
  EXPECT_NEAR(pausedAt, 0.1f, 0.001f);
  MixMono(mixer, 4800);
  EXPECT_EQ(LevelHeard(), 0.0f);
  EXPECT_FLOAT_EQ(larry.time(), pausedAt);

  sound->StartChatting(17);
  EXPECT_TRUE(larry.isPlaying());
  EXPECT_FLOAT_EQ(larry.time(), pausedAt);
  EXPECT_NEAR(LevelHeard(), LEVEL * SoundManager::VOICE_VOLUME, 1e-4f);
  // Another speaker's line starts its own voice; the stop pauses every voice.
  sound->StartChatting(3);
  sound->StopChatting();
  EXPECT_TRUE(sound->dialogueSnob->isPaused());
  EXPECT_TRUE(larry.isPaused());
}

TEST_F(SoundManagerTest, TheMuteSettingIsAppliedAtStartAndByTheSwitch) {
  // At start: the screen flow applies what is stored.
  PrefsX::SetBool(SoundManager::MUTE_KEY, true);
  engine.scene().CreateObject("Screens").AddComponent<SceneManager>();
  engine.Frame(FRAME);
  EXPECT_EQ(Audio::masterVolume(), 0.0f);
  sound->Crash();
  EXPECT_EQ(LevelHeard(), 0.0f);
  EXPECT_GT(mixer.activeVoiceCount(), 0);  // it plays, unheard

  // The switch stores the setting and applies it.
  SoundManager::SetMuted(false);
  EXPECT_FALSE(PrefsX::GetBool(SoundManager::MUTE_KEY, true));
  EXPECT_EQ(Audio::masterVolume(), 1.0f);
  EXPECT_NEAR(LevelHeard(), LEVEL * SoundManager::ONE_SHOT_VOLUME, 1e-4f);
  SoundManager::SetMuted(true);
  EXPECT_TRUE(SoundManager::Muted());
  EXPECT_EQ(LevelHeard(), 0.0f);
}

TEST_F(SoundManagerTest, PassingFlagsClimbsTheSequenceAndWrapsAfterItsLast) {
  sound->audioSource->volume = 1.0f;
  engine.Frame(FRAME);
  for (int pass = 0; pass < 10; ++pass) {
    mixer.StopAll();
    MixMono(mixer, 400);
    const int expected = pass % 8;
    EXPECT_EQ(sound->passCounter, expected);
    sound->PassFlag();
    EXPECT_NEAR(LevelHeard(), 0.01f * static_cast<float>(expected + 1), 1e-4f) << "pass " << pass;
    EXPECT_EQ(sound->passCounter, (pass + 1) % 8);
  }
}

TEST_F(SoundManagerTest, TheHelicopterFadesInAndOutOverItsFrames) {
  AudioSource& heli = *sound->helicopter;
  sound->StartHelicopter(0.5f);
  EXPECT_TRUE(heli.isPlaying());
  EXPECT_LT(heli.volume, 0.1f);
  // Each frame the fade adds the frame's time and eases it: the volume rises, slowing near the top.
  float before = heli.volume;
  float rise = 1.0f;
  for (int k = 0; k < 5; ++k) {
    engine.Frame(0.1f);
    EXPECT_GT(heli.volume, before) << k;
    EXPECT_LT(heli.volume - before, rise + 1e-6f) << k;
    rise = heli.volume - before;
    before = heli.volume;
  }
  EXPECT_GT(heli.volume, 0.99f);
  const float top = heli.volume;
  engine.Frame(0.1f);
  EXPECT_EQ(heli.volume, top);  // the fade has ended
  sound->StopHelicopter(0.3f);
  engine.Frame(0.1f);
  EXPECT_LT(heli.volume, 0.9f);
  EXPECT_TRUE(heli.isPlaying());
  for (int k = 0; k < 4; ++k) engine.Frame(0.1f);
  EXPECT_FALSE(heli.isPlaying());

  // A fly-over rises for half its time, falls for the other half and stops.
  sound->HelicopterFlyover(0.6f);
  float highest = 0.0f;
  for (int k = 0; k < 5; ++k) {
    engine.Frame(0.1f);
    highest = std::fmax(highest, heli.volume);
  }
  EXPECT_GT(highest, 0.8f);
  engine.Frame(0.1f);
  engine.Frame(0.1f);
  EXPECT_FALSE(heli.isPlaying());

  sound->StartHelicopter(1.0f);
  sound->CutHelicopter();
  EXPECT_FALSE(heli.isPlaying());
}

}  // namespace
}  // namespace fl
