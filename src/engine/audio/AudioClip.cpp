#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

namespace fl {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate) {
  if (sampleRate_ <= 0) {
    Log::WarningF("AudioClip {}: sample rate {} is not positive, using {}", name_, sampleRate_, SAMPLE_RATE);
    sampleRate_ = SAMPLE_RATE;
  }
}

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, std::vector<float> samples,
                                                 int sampleRate) {
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples), sampleRate);
}

}  // namespace fl
