/*
 * Builds each voice as a three-second buffer of made-up syllables from a row of timbre numbers.
 * Babble walks a time cursor along the buffer, drawing lengths and gaps from a seeded generator,
 * and Syllable shapes each sound from a pitched source and noise passed through vowel filters.
 * Both draw from the same generator, so adding, removing or reordering a draw changes everything
 * after it in that voice. The handset effect is applied to the whole buffer, before the final
 * levelling.
 */
#include "audio/BabbleVoices.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundShaping.h"

namespace fl {

using namespace sound;

namespace {

// The voices at the end fill this by position, so a reordered field would silently shift their
// numbers.
struct Timbre {
  float pitch;                     // Hz of the voice's middle
  float spread;                    // how far a syllable's pitch wanders, as a fraction
  float syllableMin, syllableMax;  // seconds
  float gapMin, gapMax;            // seconds between syllables
  Waveform source;
  float breath;    // noise mixed into the source
  float formants;  // vowel formants scaled: 1 a man's, about 1.2 a woman's
  float nasal;     // a narrow resonance near 1 kHz, 0 for none
  bool radio;      // through a handset
  uint32_t seed;
};

struct Vowel {
  float f1, f2, f3;
};
constexpr Vowel VOWELS[] = {{780, 1250, 2600}, {500, 1850, 2550}, {320, 2250, 2900},
                            {520, 900, 2450},  {360, 820, 2350},  {650, 1550, 2500}};

// A xorshift generator: the same seed repeats the same babble. The seed must not be zero, as a
// zero state stays zero.
struct Dice {
  uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The top 24 bits fit a float exactly, so the result runs from 0 to just under 1.
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
  float Between(float a, float b) { return a + (b - a) * Next(); }
};

constexpr float LOOP_SECONDS = 3.0f;
constexpr float VOICE_PEAK = 0.4f;

Samples Syllable(const Timbre& t, Dice& dice, float seconds, uint32_t seed) {
  // A spread of 0.15 around 135 Hz gives about 125 to 145 Hz.
  const float f0 = t.pitch * (1.0f + t.spread * dice.Between(-0.5f, 0.5f));
  // Syllables fall a little, and every fourth or so lifts like a question.
  const float end = dice.Next() < 0.25f ? f0 * 1.12f : f0 * 0.9f;
  Samples src = Synth::Sweep(t.source, f0, end, seconds);
  Synth::MixInto(src, Synth::WhiteNoise(seconds, seed), 0.0f, t.breath);
  // The product stays below 6, so the index is 0 to 5; a draw of 0.5 gives 2.
  const Vowel& v = VOWELS[static_cast<int>(dice.Next() * 5.999f)];
  Samples a = src, b = src, c = src;
  Filter(a, FilterKind::BandPass, v.f1 * t.formants, 5.0f);
  Filter(b, FilterKind::BandPass, v.f2 * t.formants, 8.0f);
  Filter(c, FilterKind::BandPass, v.f3 * t.formants, 10.0f);
  Samples s = Synth::Mix(a, b, 1.0f, 0.6f);
  Synth::MixInto(s, c, 0.0f, 0.25f);
  if (t.nasal > 0.0f) Filter(s, FilterKind::Peak, 1050.0f, 6.0f, 9.0f * t.nasal);
  // Syllables under 0.125 s get a shorter release: 0.05 s long gives 0.02 s.
  Synth::ApplyAdsr(s, Adsr{0.018f, 0.04f, 0.8f, std::min(0.05f, seconds * 0.4f)});
  // Now and then a consonant: a short breath of high noise before the vowel.
  if (dice.Next() < 0.5f) {
    Samples k = NoiseBurst(0.03f, seed + 7, 2500.0f, 8000.0f, 0.002f, 0.008f);
    Samples out;
    Synth::MixInto(out, k, 0.0f, 0.15f);
    Synth::MixInto(out, s, 0.02f);
    return out;
  }
  return s;
}

Samples Babble(const Timbre& t) {
  Dice dice{t.seed};
  const int frames = Synth::FramesFor(LOOP_SECONDS);
  Samples s(static_cast<size_t>(frames), 0.0f);
  float at = dice.Between(t.gapMin, t.gapMax) * 0.5f;
  uint32_t n = 0;
  for (;;) {
    const float length = dice.Between(t.syllableMin, t.syllableMax);
    // Drawn before the fit test, which needs half of it as closing silence; the 0.02 s there
    // covers a consonant's delay of the vowel.
    const float gap = dice.Between(t.gapMin, t.gapMax);
    // The loop ends in a pause, like it begins.
    if (at + length + 0.02f + gap * 0.5f > LOOP_SECONDS) break;
    Samples syl = Syllable(t, dice, length, t.seed * 31u + n++);
    const size_t offset = static_cast<size_t>(Synth::FramesFor(at));
    for (size_t i = 0; i < syl.size() && offset + i < s.size(); ++i) s[offset + i] += syl[i];
    at += length + gap;
  }
  if (t.radio) {
    Filter(s, FilterKind::HighPass, 500.0f, 0.7f);
    Filter(s, FilterKind::LowPass, 2800.0f, 0.9f);
    Synth::Normalise(s, 1.0f);
    // Squashes loud peaks while lifting quiet parts up to 2.5 times; normalising first makes the
    // drive equal for any input level.
    for (float& v : s) v = std::tanh(2.5f * v);
    // Added after the distortion so it isn't boosted, and it fills the pauses too.
    Samples hiss = Synth::WhiteNoise(LOOP_SECONDS, t.seed + 99, 0.03f);
    Synth::BandPass(hiss, 800.0f, 3000.0f);
    for (size_t i = 0; i < s.size(); ++i) s[i] += hiss[i];
  }
  FinishOneShot(s, VOICE_PEAK, 0.005f, 0.005f);
  return s;
}

}  // namespace

Samples BabbleVoices::Guide() {
  return Babble({135, 0.15f, 0.09f, 0.16f, 0.03f, 0.10f, Waveform::Triangle, 0.03f, 1.0f, 0, false, 11});
}
Samples BabbleVoices::Gary() {
  return Babble({95, 0.12f, 0.10f, 0.18f, 0.04f, 0.12f, Waveform::Saw, 0.10f, 0.92f, 0, false, 23});
}
Samples BabbleVoices::Angela() {
  return Babble({235, 0.22f, 0.08f, 0.14f, 0.03f, 0.09f, Waveform::Triangle, 0.05f, 1.2f, 0, false, 37});
}
Samples BabbleVoices::ChitChat() {
  return Babble({290, 0.35f, 0.05f, 0.09f, 0.02f, 0.06f, Waveform::Saw, 0.04f, 1.3f, 0, false, 41});
}
Samples BabbleVoices::Chuck() {
  return Babble({165, 0.25f, 0.07f, 0.12f, 0.02f, 0.07f, Waveform::Square, 0.02f, 1.05f, 0, false, 53});
}
Samples BabbleVoices::Snob() {
  return Babble({190, 0.10f, 0.16f, 0.26f, 0.06f, 0.14f, Waveform::Saw, 0.02f, 1.1f, 1.0f, false, 67});
}
Samples BabbleVoices::WalkieTalkie() {
  return Babble({145, 0.2f, 0.08f, 0.14f, 0.03f, 0.09f, Waveform::Saw, 0.06f, 1.0f, 0, true, 79});
}

}  // namespace fl
