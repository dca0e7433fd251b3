#pragma once
// Building blocks for the game's sounds, all made in code at start-up: noise,
// tones, sweeps, envelopes, simple filters and ways to put pieces together.
// Every helper works on plain sample buffers at AudioClip::SAMPLE_RATE, so a
// sound is written as a short recipe:
//
//   auto hiss = Synth::PinkNoise(2.0f, seed);
//   Synth::BandPass(hiss, 600.0f, 5000.0f);
//   Synth::MakeLoopable(hiss, 0.05f);
//
// Everything is deterministic: noise comes from the synth's own small
// generator seeded by the caller, never from the game's course generator,
// whose sequence must not be disturbed by sound design.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace fl {

using Samples = std::vector<float>;

enum class Waveform { Sine, Square, Triangle, Saw };
enum class SweepShape { Linear, Exponential };

// Attack, decay and release in seconds; sustain is a level (0..1). The
// release ends with the buffer: sustain holds from the end of the decay until
// release seconds before the end.
struct Adsr {
  float attack = 0.01f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.1f;
};

class Synth {
 public:
  static constexpr uint32_t DEFAULT_SEED = 0x5EED5A1Du;

  static int FramesFor(float seconds);
  static Samples Silence(float seconds);

  // Noise in [-amplitude, amplitude]. The same seed gives the same samples.
  static Samples WhiteNoise(float seconds, uint32_t seed = DEFAULT_SEED, float amplitude = 1.0f);
  // Noise with equal energy per octave (falls 3 dB per octave), the rush of
  // snow under skis and of rain. Normalised to the given peak.
  static Samples PinkNoise(float seconds, uint32_t seed = DEFAULT_SEED, float amplitude = 1.0f);
  // Noise that falls 6 dB per octave: a rumble.
  static Samples BrownNoise(float seconds, uint32_t seed = DEFAULT_SEED, float amplitude = 1.0f);

  // A steady tone starting at phase 0 (so it starts on a zero crossing for
  // sine, triangle and saw).
  static Samples Tone(Waveform wave, float frequency, float seconds, float amplitude = 1.0f);
  // A tone gliding from startHz to endHz, continuous in phase.
  static Samples Sweep(Waveform wave, float startHz, float endHz, float seconds, float amplitude = 1.0f,
                       SweepShape shape = SweepShape::Exponential);

  // Envelopes multiply the buffer in place.
  static void ApplyAdsr(Samples& s, const Adsr& envelope);
  // A linear rise over attack seconds, then exp(-t / decay): bells, thuds, plucks.
  static void ApplyExpDecay(Samples& s, float attackSeconds, float decaySeconds);
  // Linear fades at both ends, so a clip starts and ends on silence.
  static void Fade(Samples& s, float inSeconds, float outSeconds);
  // Amplitude wobble: 1 - depth * (0.5 - 0.5 cos(2 pi rate t)); a growl's pulse, rotor chop.
  static void Tremolo(Samples& s, float rateHz, float depth);

  // One-pole filters (6 dB per octave), in place.
  static void LowPass(Samples& s, float cutoffHz);
  static void HighPass(Samples& s, float cutoffHz);
  // A high-pass at lowHz followed by a low-pass at highHz.
  static void BandPass(Samples& s, float lowHz, float highHz);

  static void Gain(Samples& s, float gain);
  // Scales so the largest magnitude equals peak (silence stays silence).
  static void Normalise(Samples& s, float peak = 0.9f);
  // Adds src * gain into dst starting offsetSeconds in, growing dst as needed.
  static void MixInto(Samples& dst, const Samples& src, float offsetSeconds = 0.0f, float gain = 1.0f);
  static Samples Mix(const Samples& a, const Samples& b, float gainA = 1.0f, float gainB = 1.0f);
  static Samples Concat(std::initializer_list<Samples> parts);

  // Turns a buffer into a seamless loop: its last crossfadeSeconds are faded
  // into its first ones and cut off, so the end flows into the start.
  static void MakeLoopable(Samples& s, float crossfadeSeconds);

  static float Peak(const Samples& s);
  static float Rms(const Samples& s);
};

}  // namespace fl
