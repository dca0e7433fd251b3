#pragma once
// The silent device: used headless and wherever no sound device can be
// opened. It mixes into nothing at the pace of real time, so every voice
// advances and ends exactly as it would with sound.

#include <vector>

#include "engine/audio/AudioDevice.h"

namespace fl {

class NullAudioDevice final : public AudioDevice {
 public:
  explicit NullAudioDevice(AudioMixer& mixer);

  bool isNull() const override { return true; }
  const std::string& driverName() const override { return name_; }
  // Stalls longer than MAX_CATCH_UP_SECONDS count as that long.
  void Update(float realDeltaSeconds) override;
  uint64_t framesMixed() const override { return framesMixed_; }

  static constexpr float MAX_CATCH_UP_SECONDS = 0.5f;

 private:
  AudioMixer& mixer_;
  std::string name_ = "null";
  std::vector<float> sink_;
  double owed_ = 0.0;  // frames of time not yet mixed
  uint64_t framesMixed_ = 0;
};

}  // namespace fl
