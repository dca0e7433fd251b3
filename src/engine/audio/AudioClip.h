#pragma once
// A sound the game can play: mono float samples in [-1, 1] at the engine's
// rate, with a name for the sound catalogue. Clips are made once (synthesised
// in code) and never change afterwards, so voices on the audio thread can read
// them while the game holds them through shared pointers.
//
// A clip may also be promised: named now, its samples made by a recipe later,
// on a helper thread or on the first look at them, whichever comes first. Any
// look (samples, frames, length, data) waits for the recipe, so the game hears
// and counts the same clip either way; the mixer looks when a voice starts, on
// the game's thread, so the audio thread never waits.
//
// Mono is enough: the game has no panning, and the mixer sends every voice to
// both output channels.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fl {

class AudioClip {
 public:
  // The engine's one sample rate: clips, the mixer and the device all run at it.
  static constexpr int SAMPLE_RATE = 48000;

  using Recipe = std::function<std::vector<float>()>;

  AudioClip(std::string name, std::vector<float> samples, int sampleRate = SAMPLE_RATE);
  // A promised clip: the recipe runs once, on the first EnsureMade() or look at the samples.
  AudioClip(std::string name, Recipe recipe, int sampleRate = SAMPLE_RATE);

  // A clip whose samples lie in memory someone else keeps (a mapped cache file), held by `owner` for as
  // long as the clip lives. Playing it reads them in place; samples() makes a copy the first time.
  AudioClip(std::string name, const float* samples, size_t frames, std::shared_ptr<const void> owner,
            int sampleRate = SAMPLE_RATE);
  // Convenience for the catalogue: clips are shared, immutable.
  static std::shared_ptr<const AudioClip> Make(std::string name, std::vector<float> samples,
                                               int sampleRate = SAMPLE_RATE);
  static std::shared_ptr<const AudioClip> Promise(std::string name, Recipe recipe,
                                                  int sampleRate = SAMPLE_RATE);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const {
    if (external_ != nullptr) CopyExternal();
    EnsureMade();
    return samples_;
  }
  const float* data() const { return external_ != nullptr ? external_ : samples().data(); }
  size_t frames() const { return external_ != nullptr ? externalFrames_ : samples().size(); }
  int sampleRate() const { return sampleRate_; }
  // Length in seconds.
  float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }

  // Runs the recipe of a promised clip that is not made yet (another thread making it is waited for).
  void EnsureMade() const {
    if (!made_.load(std::memory_order_acquire)) MakeSlow();
  }
  bool made() const { return made_.load(std::memory_order_acquire); }

 private:
  void MakeSlow() const;
  void CopyExternal() const;

  std::string name_;
  mutable std::vector<float> samples_;
  mutable Recipe recipe_;
  mutable std::mutex making_;
  mutable std::atomic<bool> made_{true};
  const float* external_ = nullptr;
  size_t externalFrames_ = 0;
  std::shared_ptr<const void> owner_;
  mutable std::once_flag copied_;
  int sampleRate_;
};

}  // namespace fl
