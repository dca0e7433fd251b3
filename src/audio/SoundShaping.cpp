/*
 * Builds sample buffers from the synth's tones and noise, and shapes them with second-order
 * filters. Pluck, Bell, NoiseBurst, Thump and Sequence return a new buffer, while Filter,
 * SweepBand and the two finishing calls change the one they are given. Finishing belongs last,
 * since later mixing or filtering would move the peak it sets. No filter state outlives a call.
 */
#include "audio/SoundShaping.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"

namespace fl::sound {

namespace {

constexpr double RATE = AudioClip::SAMPLE_RATE;
constexpr double TWO_PI = 2.0 * std::numbers::pi;

// Each output depends on the last two inputs and outputs held here, so one Biquad serves one
// buffer, run in order from its first sample.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  // Replaces the coefficients but keeps the history, so SweepBand can retune mid-buffer without
  // restarting the filter. The frequency is held between 10 Hz and 0.45 of the sample rate, and q
  // at 0.05 or more, so alpha stays finite and positive.
  void Set(FilterKind kind, double hz, double q, double gainDb) {
    const double f = std::clamp(hz, 10.0, RATE * 0.45);
    const double w = TWO_PI * f / RATE;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * std::max(0.05, q));
    double a0 = 1;
    switch (kind) {
      case FilterKind::LowPass:
        b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        break;
      case FilterKind::HighPass:
        b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        break;
      case FilterKind::BandPass:  // unit gain at the centre
        b0 = alpha, b1 = 0, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        break;
      case FilterKind::Peak: {
        // The centre is amplified by A squared: 6 dB gives A of about 1.41 and a gain of about 2.
        const double A = std::pow(10.0, gainDb / 40.0);
        b0 = 1 + alpha * A, b1 = -2 * cw, b2 = 1 - alpha * A;
        a0 = 1 + alpha / A, a1 = -2 * cw, a2 = 1 - alpha / A;
        break;
      }
    }
    b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0;
  }
  float Run(float x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return static_cast<float>(y);
  }
};

}  // namespace

void Filter(Samples& s, FilterKind kind, float hz, float q, float gainDb) {
  Biquad f;
  f.Set(kind, hz, q, gainDb);
  for (float& v : s) v = f.Run(v);
}

void SweepBand(Samples& s, float startHz, float endHz, float q) {
  Biquad f;
  const double n = std::max<double>(1.0, static_cast<double>(s.size()));
  for (size_t i = 0; i < s.size(); ++i) {
    // Retuning once per 32 samples saves the trigonometry on the rest. The centre moves by equal
    // ratios, so 200 to 800 Hz passes 400 halfway; both ends must be above zero.
    if (i % 32 == 0) {
      const double t = static_cast<double>(i) / n;
      f.Set(FilterKind::BandPass, startHz * std::pow(endHz / startHz, t), q, 0.0);
    }
    s[i] = f.Run(s[i]);
  }
}

Samples Pluck(float hz, float seconds, float decaySeconds, float bright) {
  Samples s = Synth::Tone(Waveform::Sine, hz, seconds);
  Synth::ApplyExpDecay(s, 0.002f, decaySeconds);
  const float partials[] = {2.0f, 3.0f, 4.0f};
  // bright scales the overtones' loudness, not their number: at 0.5 they enter at 0.25, 0.125 and
  // 0.0625, and at 0 only the sine is heard.
  float gain = 0.5f * bright;
  for (float p : partials) {
    Samples o = Synth::Tone(Waveform::Sine, hz * p, seconds);
    Synth::ApplyExpDecay(o, 0.001f, decaySeconds / (p * 0.9f));
    Synth::MixInto(s, o, 0.0f, gain);
    gain *= 0.5f;
  }
  return s;
}

Samples Bell(float hz, float seconds, float decaySeconds) {
  Samples s;
  const float ratios[] = {1.0f, 2.0f, 2.76f, 5.40f};
  const float gains[] = {1.0f, 0.35f, 0.3f, 0.12f};
  for (int i = 0; i < 4; ++i) {
    Samples o = Synth::Tone(Waveform::Sine, hz * ratios[i], seconds);
    Synth::ApplyExpDecay(o, 0.0015f, decaySeconds / (1.0f + 0.6f * static_cast<float>(i)));
    Synth::MixInto(s, o, 0.0f, gains[i]);
  }
  return s;
}

Samples NoiseBurst(float seconds, uint32_t seed, float lowHz, float highHz, float attack, float decay) {
  Samples s = Synth::WhiteNoise(seconds, seed);
  Filter(s, FilterKind::HighPass, lowHz, 0.7f);
  Filter(s, FilterKind::LowPass, highHz, 0.7f);
  Synth::ApplyExpDecay(s, attack, decay);
  return s;
}

Samples Thump(float startHz, float endHz, float seconds, float decay) {
  Samples s = Synth::Sweep(Waveform::Sine, startHz, endHz, seconds);
  Synth::ApplyExpDecay(s, 0.003f, decay);
  return s;
}

Samples Sequence(std::initializer_list<Samples> parts, float gap) {
  Samples out;
  float at = 0.0f;
  for (const Samples& p : parts) {
    Synth::MixInto(out, p, at);
    at += gap;
  }
  return out;
}

// The peak is set last because the high-pass and the fades can both change it.
void FinishOneShot(Samples& s, float peak, float fadeIn, float fadeOut) {
  Filter(s, FilterKind::HighPass, 30.0f, 0.7f);
  Synth::Fade(s, fadeIn, fadeOut);
  Synth::Normalise(s, peak);
}

void FinishLoop(Samples& s, float peak, float crossfade) {
  Filter(s, FilterKind::HighPass, 30.0f, 0.7f);
  // The filter settles over its first moments; the loop is taken from where it has.
  const size_t settle = std::min<size_t>(s.size() / 4, static_cast<size_t>(Synth::FramesFor(0.05f)));
  s.erase(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(settle));
  Synth::MakeLoopable(s, crossfade);
  // Trimming and crossfading can leave a new offset, and removing it shifts the peak, so this step
  // sits between them and Normalise.
  const float mean = DcOffset(s);
  for (float& v : s) v -= mean;
  Synth::Normalise(s, peak);
}

float DcOffset(const Samples& s) {
  if (s.empty()) return 0.0f;
  double sum = 0.0;
  for (float v : s) sum += v;
  return static_cast<float>(sum / static_cast<double>(s.size()));
}

}  // namespace fl::sound
