/*
 * Builds clips whose samples are given outright, made later by a recipe, or borrowed from memory
 * that a shared owner keeps alive. Making and copying each complete at most once per clip, even
 * when several threads ask together.
 */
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

AudioClip::AudioClip(std::string name, Recipe recipe, int sampleRate)
    : AudioClip(std::move(name), std::vector<float>{}, sampleRate) {
  // made_ is cleared only once the recipe is in place, since MakeSlow calls it without checking.
  if (recipe) {
    recipe_ = std::move(recipe);
    made_.store(false, std::memory_order_release);
  }
}

AudioClip::AudioClip(std::string name, const float* samples, size_t frames, std::shared_ptr<const void> owner,
                     int sampleRate)
    : AudioClip(std::move(name), std::vector<float>{}, sampleRate) {
  // Null samples or zero frames leave an empty clip that does not hold on to the owner.
  if (samples == nullptr || frames == 0) return;
  external_ = samples;
  externalFrames_ = frames;
  owner_ = std::move(owner);
}

void AudioClip::CopyExternal() const {
  std::call_once(copied_, [this] { samples_.assign(external_, external_ + externalFrames_); });
}

void AudioClip::MakeSlow() const {
  std::lock_guard lock(making_);
  if (made_.load(std::memory_order_relaxed)) return;  // made by another thread meanwhile
  samples_ = recipe_();
  recipe_ = nullptr;
  // Stored last with release order, so a thread that loads true with acquire also sees the
  // finished samples_.
  made_.store(true, std::memory_order_release);
}

std::shared_ptr<const AudioClip> AudioClip::Promise(std::string name, Recipe recipe, int sampleRate) {
  return std::make_shared<const AudioClip>(std::move(name), std::move(recipe), sampleRate);
}

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, std::vector<float> samples,
                                                 int sampleRate) {
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples), sampleRate);
}

}  // namespace fl
