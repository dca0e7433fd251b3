/*
 * Makes sounds as plain float buffers: generators fill a new one, and the envelopes, filters and
 * mixing helpers change it in place or join several. Buffer lengths come from FramesFor, so zero,
 * negative or NaN seconds give an empty buffer, which the later steps accept. Calls share no
 * state: a noise generator lives for one call, so a recipe's result does not depend on what ran
 * before. Filters and envelopes change the peak, so a recipe normalises after them.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"

namespace fl {

namespace {

constexpr double RATE = AudioClip::SAMPLE_RATE;
constexpr double TWO_PI = 2.0 * std::numbers::pi;

// xorshift32: tiny, fast and the same everywhere. Private to sound design so
// that no sound ever shifts the game's own random sequence.
class NoiseSource {
 public:
  // Xorshift maps zero to zero, so a zero seed would give a constant stream; it is swapped for a
  // non-zero state.
  explicit NoiseSource(uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {
    // A few rounds so that nearby seeds do not start alike.
    for (int i = 0; i < 8; ++i) Next();
  }
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Uniform in [-1, 1).
  float Bipolar() { return static_cast<float>(Next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }

 private:
  uint32_t state_;
};

// The shapes of one cycle, phase in [0, 1). Triangle and saw start at 0 and
// rise, like the sine.
float Wave(Waveform wave, double phase) {
  switch (wave) {
    case Waveform::Sine:
      return static_cast<float>(std::sin(TWO_PI * phase));
    case Waveform::Square:
      return phase < 0.5 ? 1.0f : -1.0f;
    case Waveform::Triangle:
      if (phase < 0.25) return static_cast<float>(4.0 * phase);
      if (phase < 0.75) return static_cast<float>(2.0 - 4.0 * phase);
      return static_cast<float>(4.0 * phase - 4.0);
    case Waveform::Saw:
      // Rises to 1 at mid-cycle and jumps to -1 there, so the wrap from phase 1 to 0 stays
      // continuous at 0.
      return static_cast<float>(phase < 0.5 ? 2.0 * phase : 2.0 * phase - 2.0);
  }
  return 0.0f;
}

// Gives the share of the distance to the input that a one-pole filter covers per sample. The clamp
// keeps it strictly between 0 and 1, about 0.94 at the upper limit, so the filter cannot
// overshoot.
float OnePoleCoefficient(float cutoffHz) {
  const double fc = std::clamp(static_cast<double>(cutoffHz), 1.0, RATE * 0.45);
  return static_cast<float>(1.0 - std::exp(-TWO_PI * fc / RATE));
}

}  // namespace

int Synth::FramesFor(float seconds) {
  // Written as a negation so that NaN also lands here and never reaches lround.
  if (!(seconds > 0.0f)) return 0;
  return static_cast<int>(std::lround(static_cast<double>(seconds) * RATE));
}

Samples Synth::Silence(float seconds) {
  return Samples(FramesFor(seconds), 0.0f);
}

Samples Synth::WhiteNoise(float seconds, uint32_t seed, float amplitude) {
  Samples s(FramesFor(seconds));
  NoiseSource noise(seed);
  for (float& v : s) v = noise.Bipolar() * amplitude;
  return s;
}

Samples Synth::PinkNoise(float seconds, uint32_t seed, float amplitude) {
  // White noise through a bank of leaky integrators whose sum falls about
  // 3 dB per octave across the audible range.
  Samples s(FramesFor(seconds));
  NoiseSource noise(seed);
  float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
  for (float& v : s) {
    const float w = noise.Bipolar();
    b0 = 0.99886f * b0 + w * 0.0555179f;
    b1 = 0.99332f * b1 + w * 0.0750759f;
    b2 = 0.96900f * b2 + w * 0.1538520f;
    b3 = 0.86650f * b3 + w * 0.3104856f;
    b4 = 0.55000f * b4 + w * 0.5329522f;
    b5 = -0.7616f * b5 - w * 0.0168980f;
    v = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362f;
    // Set after the sum, so b6 adds the previous sample's white noise.
    b6 = w * 0.115926f;
  }
  // The filtered sum has no fixed peak, so it is scaled here; amplitude is the peak reached, not a
  // gain on the noise.
  Normalise(s, amplitude);
  return s;
}

Samples Synth::BrownNoise(float seconds, uint32_t seed, float amplitude) {
  Samples s(FramesFor(seconds));
  NoiseSource noise(seed);
  float y = 0.0f;
  for (float& v : s) {
    // A leaky integral, so it wanders but never drifts off.
    y = 0.996f * y + 0.04f * noise.Bipolar();
    v = y;
  }
  Normalise(s, amplitude);
  return s;
}

Samples Synth::Tone(Waveform wave, float frequency, float seconds, float amplitude) {
  Samples s(FramesFor(seconds));
  const double step = std::max(0.0, static_cast<double>(frequency)) / RATE;
  for (size_t i = 0; i < s.size(); ++i) {
    // Worked out from the index rather than summed, so rounding errors do not build up over a long
    // tone.
    const double cycles = static_cast<double>(i) * step;
    s[i] = Wave(wave, cycles - std::floor(cycles)) * amplitude;
  }
  return s;
}

Samples Synth::Sweep(Waveform wave, float startHz, float endHz, float seconds, float amplitude,
                     SweepShape shape) {
  Samples s(FramesFor(seconds));
  if (s.empty()) return s;
  const double f0 = std::max(0.0f, startHz);
  const double f1 = std::max(0.0f, endHz);
  // The ratio f1 / f0 needs both ends above zero; otherwise the glide is linear. From 130 to 45 Hz
  // the halfway pitch is about 76.5 Hz exponentially and 87.5 Hz linearly.
  const bool exponential = shape == SweepShape::Exponential && f0 > 0.0 && f1 > 0.0;
  const double n = static_cast<double>(s.size());
  double phase = 0.0;
  for (size_t i = 0; i < s.size(); ++i) {
    s[i] = Wave(wave, phase) * amplitude;
    const double t = static_cast<double>(i) / n;
    const double f = exponential ? f0 * std::pow(f1 / f0, t) : f0 + (f1 - f0) * t;
    // Each step adds the current frequency to a running phase, which keeps the wave unbroken while
    // the pitch moves.
    phase += f / RATE;
    phase -= std::floor(phase);
  }
  return s;
}

void Synth::ApplyAdsr(Samples& s, const Adsr& e) {
  const double a = std::max(0.0f, e.attack) * RATE;
  const double d = std::max(0.0f, e.decay) * RATE;
  const double r = std::max(0.0f, e.release) * RATE;
  const double sustain = std::clamp(e.sustain, 0.0f, 1.0f);
  const double n = static_cast<double>(s.size());
  // Counts back from the last sample, so the release reaches zero on it. A release longer than the
  // buffer starts at sample 0.
  const double releaseStart = std::max(0.0, n - 1.0 - r);
  auto level = [&](double i) {
    // With a zero attack or decay its test is never true, so neither division sees a zero.
    if (i < a) return i / a;
    if (i < a + d) return 1.0 - (1.0 - sustain) * (i - a) / d;
    return sustain;
  };
  // The release falls from the level reached at its start, which may still be in the attack or
  // decay, so the curve has no step.
  const double atRelease = level(releaseStart);
  for (size_t k = 0; k < s.size(); ++k) {
    const double i = static_cast<double>(k);
    double env;
    if (r > 0.0 && i >= releaseStart) {
      env = atRelease * std::max(0.0, (n - 1.0 - i) / r);
    } else {
      env = level(i);
    }
    s[k] = static_cast<float>(s[k] * env);
  }
}

void Synth::ApplyExpDecay(Samples& s, float attackSeconds, float decaySeconds) {
  const double a = std::max(0.0f, attackSeconds) * RATE;
  const double tau = std::max(1e-6f, decaySeconds) * RATE;
  for (size_t k = 0; k < s.size(); ++k) {
    const double i = static_cast<double>(k);
    const double env = i < a ? i / a : std::exp(-(i - a) / tau);
    s[k] = static_cast<float>(s[k] * env);
  }
}

void Synth::Fade(Samples& s, float inSeconds, float outSeconds) {
  const size_t n = s.size();
  if (n == 0) return;
  const size_t in = std::min<size_t>(FramesFor(inSeconds), n);
  const size_t out = std::min<size_t>(FramesFor(outSeconds), n);
  for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (size_t k = 0; k < out; ++k) {
    // k counts back from the last sample, which lands on exactly zero.
    s[n - 1 - k] *= static_cast<float>(k) / static_cast<float>(out);
  }
}

void Synth::Tremolo(Samples& s, float rateHz, float depth) {
  const double d = std::clamp(depth, 0.0f, 1.0f);
  const double step = TWO_PI * rateHz / RATE;
  for (size_t i = 0; i < s.size(); ++i) {
    // Runs from 0 to 1 and starts at 0, so the buffer opens at full level; a depth of 0.45 dips to
    // 0.55 half a cycle later.
    const double wobble = 0.5 - 0.5 * std::cos(step * static_cast<double>(i));
    s[i] = static_cast<float>(s[i] * (1.0 - d * wobble));
  }
}

void Synth::LowPass(Samples& s, float cutoffHz) {
  const float a = OnePoleCoefficient(cutoffHz);
  float y = 0.0f;
  for (float& v : s) {
    y += a * (v - y);
    v = y;
  }
}

void Synth::HighPass(Samples& s, float cutoffHz) {
  const float a = OnePoleCoefficient(cutoffHz);
  float low = 0.0f;
  for (float& v : s) {
    low += a * (v - low);
    v -= low;
  }
}

void Synth::BandPass(Samples& s, float lowHz, float highHz) {
  HighPass(s, lowHz);
  LowPass(s, highHz);
}

void Synth::Gain(Samples& s, float gain) {
  for (float& v : s) v *= gain;
}

void Synth::Normalise(Samples& s, float peak) {
  const float p = Peak(s);
  if (p > 0.0f) Gain(s, peak / p);
}

void Synth::MixInto(Samples& dst, const Samples& src, float offsetSeconds, float gain) {
  const size_t offset = static_cast<size_t>(FramesFor(offsetSeconds));
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

Samples Synth::Mix(const Samples& a, const Samples& b, float gainA, float gainB) {
  Samples out;
  // Mixing into an empty buffer makes the result as long as the longer input.
  MixInto(out, a, 0.0f, gainA);
  MixInto(out, b, 0.0f, gainB);
  return out;
}

Samples Synth::Concat(std::initializer_list<Samples> parts) {
  Samples out;
  size_t total = 0;
  for (const Samples& p : parts) total += p.size();
  out.reserve(total);
  for (const Samples& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

void Synth::MakeLoopable(Samples& s, float crossfadeSeconds) {
  const size_t n = s.size();
  // Capped at half the buffer so the head being written never overlaps the tail being read.
  const size_t x = std::min<size_t>(FramesFor(crossfadeSeconds), n / 2);
  if (x == 0) return;
  // Equal-power weights: the loops are noise (snow, rain), whose halves are
  // unrelated, so equal-gain weights would dip in loudness mid-fade.
  for (size_t i = 0; i < x; ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(x);
    const double in = std::sin(0.5 * std::numbers::pi * t);
    const double out = std::cos(0.5 * std::numbers::pi * t);
    // At i = 0 the weights are 0 and 1, so s[0] takes s[n - x], the sample that followed the new
    // last one. With n = 10 and x = 3, s[0] becomes s[7] and the loop ends on s[6].
    s[i] = static_cast<float>(s[i] * in + s[n - x + i] * out);
  }
  s.resize(n - x);
}

float Synth::Peak(const Samples& s) {
  float p = 0.0f;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

float Synth::Rms(const Samples& s) {
  if (s.empty()) return 0.0f;
  double sum = 0.0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

}  // namespace fl
