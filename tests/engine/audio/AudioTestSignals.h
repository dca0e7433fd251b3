#pragma once
// Small signals and measurements shared by the audio tests: clips whose
// samples say where they were read from, and ways to read a mixed buffer.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace fl::testing {

// Mixes frames and returns the left channel, checking that right matches it.
inline std::vector<float> MixMono(AudioMixer& mixer, int frames) {
  std::vector<float> stereo(static_cast<size_t>(frames) * 2);
  mixer.Mix(stereo.data(), frames);
  std::vector<float> left(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) left[i] = stereo[2 * i];
  for (int i = 0; i < frames; ++i) {
    if (stereo[2 * i] != stereo[2 * i + 1]) {
      ADD_FAILURE() << "left and right differ at frame " << i;
      break;
    }
  }
  return left;
}

// The value of a ramp clip at sample i: each position has its own level.
inline float RampValue(double i, int frames) {
  return 0.1f + 0.8f * static_cast<float>(i / frames);
}

inline std::shared_ptr<const AudioClip> RampClip(int frames) {
  std::vector<float> s(frames);
  for (int i = 0; i < frames; ++i) s[i] = RampValue(i, frames);
  return AudioClip::Make("ramp", std::move(s));
}

// A constant level reached through a short built-in attack: the harshest
// thing to cut, since any hard stop jumps the full level.
inline std::shared_ptr<const AudioClip> LevelClip(float level, int frames, int attackFrames = 240) {
  std::vector<float> s(frames, level);
  for (int i = 0; i < std::min(attackFrames, frames); ++i) s[i] = level * i / attackFrames;
  return AudioClip::Make("level", std::move(s));
}

inline float MaxJump(const std::vector<float>& s) {
  float m = 0.0f;
  for (size_t i = 1; i < s.size(); ++i) m = std::max(m, std::fabs(s[i] - s[i - 1]));
  return m;
}

inline float PeakOf(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float m = 0.0f;
  for (size_t i = from; i < std::min(to, s.size()); ++i) m = std::max(m, std::fabs(s[i]));
  return m;
}

inline int CountNonZero(const std::vector<float>& s) {
  return static_cast<int>(std::count_if(s.begin(), s.end(), [](float v) { return v != 0.0f; }));
}

inline int ZeroCrossings(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  int n = 0;
  to = std::min(to, s.size());
  for (size_t i = std::max<size_t>(from, 1); i < to; ++i)
    if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++n;
  return n;
}

}  // namespace fl::testing
