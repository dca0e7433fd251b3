#pragma once
// A sound the game can play: mono float samples in [-1, 1] at the engine's
// rate, with a name for the sound catalogue. Clips are made once at start-up
// (synthesised in code) and never change afterwards, so voices on the audio
// thread can read them while the game holds them through shared pointers.
//
// Mono is enough: the game has no panning, and the mixer sends every voice to
// both output channels.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace fl {

class AudioClip {
 public:
  // The engine's one sample rate: clips, the mixer and the device all run at it.
  static constexpr int SAMPLE_RATE = 48000;

  AudioClip(std::string name, std::vector<float> samples, int sampleRate = SAMPLE_RATE);

  // Convenience for the catalogue: clips are shared, immutable.
  static std::shared_ptr<const AudioClip> Make(std::string name, std::vector<float> samples,
                                               int sampleRate = SAMPLE_RATE);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const { return samples_; }
  const float* data() const { return samples_.data(); }
  size_t frames() const { return samples_.size(); }
  int sampleRate() const { return sampleRate_; }
  // Length in seconds.
  float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }

 private:
  std::string name_;
  std::vector<float> samples_;
  int sampleRate_;
};

}  // namespace fl
