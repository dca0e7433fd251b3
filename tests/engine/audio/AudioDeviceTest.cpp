#include "engine/audio/AudioDevice.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/AudioTestSignals.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"

namespace fl {
namespace {

using testing::LevelClip;

// Sets SDL's audio driver for one test and puts the old one back.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (old_) {
      setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }

 private:
  std::optional<std::string> old_;
};

VoiceSettings Once() {
  return VoiceSettings{};
}

TEST(AudioDevice, TheDummyDriverOpensAndItsCallbackDrawsTheMixer) {
  AudioDriver driver("dummy");
  LogCapture capture;
  AudioMixer mixer;
  const VoiceId id = mixer.Play(LevelClip(0.5f, 2400), Once());  // 50 ms
  {
    auto device = AudioDevice::Open(mixer);
    ASSERT_FALSE(device->isNull());
    EXPECT_EQ(device->driverName(), "dummy");
    // SDL's dummy driver calls back in real time on its own thread: wait for it to have mixed the clip
    // and a little more, with a deadline far beyond that on any machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((mixer.IsPlaying(id) || device->framesMixed() < 4800) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(mixer.IsPlaying(id));
    EXPECT_GE(device->framesMixed(), 2400u);
  }
  EXPECT_TRUE(capture.Contains(LogLevel::Message, "dummy"));
  EXPECT_FALSE(capture.Contains(LogLevel::Warning, ""));
  EXPECT_FALSE(capture.Contains(LogLevel::Error, ""));
}

TEST(AudioDevice, WithNoSoundAtAllTheGameGoesOnSilentlyAfterOneWarning) {
  AudioDriver driver("no-such-driver");
  LogCapture capture;
  AudioMixer mixer;
  auto device = AudioDevice::Open(mixer);
  ASSERT_TRUE(device->isNull());
  EXPECT_EQ(device->driverName(), "null");

  // Sounds still start, run their course and end, in step with real time.
  const VoiceId id = mixer.Play(LevelClip(0.5f, AudioClip::SAMPLE_RATE / 2), Once());
  for (int frame = 0; frame < 25; ++frame) device->Update(1.0f / 60.0f);
  EXPECT_TRUE(mixer.IsPlaying(id));
  for (int frame = 0; frame < 10; ++frame) device->Update(1.0f / 60.0f);
  EXPECT_FALSE(mixer.IsPlaying(id));

  EXPECT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.Count("no sound device"), 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "the game goes on without sound"));
  EXPECT_FALSE(capture.Contains(LogLevel::Error, ""));
}

TEST(AudioDevice, HeadlessRunsAreSilentWithoutComplaint) {
  LogCapture capture;
  AudioMixer mixer;
  AudioDeviceOptions options;
  options.headless = true;
  auto device = AudioDevice::Open(mixer, options);
  EXPECT_TRUE(device->isNull());
  EXPECT_TRUE(capture.lines().empty());
}

TEST(NullAudioDevice, KeepsPaceWithRealTimeAndSkipsStalls) {
  AudioMixer mixer;
  NullAudioDevice device(mixer);
  // Sixty frames of a 60 Hz game: one second, to the frame, with no drift
  // from frames that are not a whole number of samples long.
  for (int i = 0; i < 60; ++i) device.Update(1.0f / 60.0f);
  EXPECT_NEAR(static_cast<double>(device.framesMixed()), AudioClip::SAMPLE_RATE, 1.0);
  for (int i = 0; i < 7; ++i) device.Update(1.0f / 7.0f);
  EXPECT_NEAR(static_cast<double>(device.framesMixed()), 2.0 * AudioClip::SAMPLE_RATE, 2.0);

  // A long stall is not caught up in one go.
  const uint64_t before = device.framesMixed();
  device.Update(10.0f);
  EXPECT_EQ(device.framesMixed() - before,
            static_cast<uint64_t>(NullAudioDevice::MAX_CATCH_UP_SECONDS * AudioClip::SAMPLE_RATE));
  device.Update(0.0f);
  device.Update(-1.0f);
  EXPECT_EQ(device.framesMixed() - before,
            static_cast<uint64_t>(NullAudioDevice::MAX_CATCH_UP_SECONDS * AudioClip::SAMPLE_RATE));
}

}  // namespace
}  // namespace fl
