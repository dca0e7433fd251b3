#pragma once
// SDL's audio device: float32 stereo at the mixer's rate (SDL converts if the
// hardware wants something else). The callback runs on SDL's audio thread
// and does nothing but pull a block from the mixer.

#include <atomic>
#include <memory>
#include <string>

#include <SDL2/SDL_audio.h>

#include "engine/audio/AudioDevice.h"

namespace fl {

class SdlAudioDevice final : public AudioDevice {
 public:
  // Null with the reason in error when SDL has no audio or the device fails to open.
  static std::unique_ptr<SdlAudioDevice> TryOpen(AudioMixer& mixer, const AudioDeviceOptions& options,
                                                 std::string& error);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  bool isNull() const override { return false; }
  const std::string& driverName() const override { return driver_; }
  void Update(float /*realDeltaSeconds*/) override {}
  uint64_t framesMixed() const override { return framesMixed_.load(std::memory_order_relaxed); }

 private:
  SdlAudioDevice(AudioMixer& mixer, bool ownsSubsystem);
  static void Callback(void* self, Uint8* stream, int bytes);

  AudioMixer& mixer_;
  SDL_AudioDeviceID device_ = 0;
  bool ownsSubsystem_;
  std::string driver_;
  std::atomic<uint64_t> framesMixed_{0};
};

}  // namespace fl
