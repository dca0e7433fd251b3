/*
 * Checks the sound generators and in-place effects of Synth by measuring the samples they produce.
 * Frequency is read from zero crossings, level from peak and RMS, and smoothness from the largest
 * jump between neighbouring samples. Envelopes and fades run over a constant 1.0, so the output is
 * the gain curve itself, while filters are judged by how much RMS a sine keeps. Frame numbers
 * written out in the mixing tests, such as 480 for 0.01 s, rest on a rate of 48000.
 */
#include "engine/audio/Synth.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTestSignals.h"

namespace fl {
namespace {

using testing::MaxJump;
using testing::ZeroCrossings;

constexpr int RATE = AudioClip::SAMPLE_RATE;

float Seconds(size_t frames) {
  return static_cast<float>(frames) / RATE;
}

// --- Tones ------------------------------------------------------------------

struct ToneCase {
  Waveform wave;
  float frequency;
  float rmsOverPeak;  // of the ideal waveform
};

class SynthTone : public ::testing::TestWithParam<ToneCase> {};

TEST_P(SynthTone, HasTheFrequencyAndLevelAskedFor) {
  const ToneCase& c = GetParam();
  // One second long, so 440 Hz should give about 880 crossings. With a peak of 0.5 a sine's RMS
  // lands near 0.354 and a triangle's near 0.289.
  const Samples s = Synth::Tone(c.wave, c.frequency, 1.0f, 0.5f);
  ASSERT_EQ(s.size(), static_cast<size_t>(RATE));
  // Every waveform crosses zero twice a cycle.
  EXPECT_NEAR(ZeroCrossings(s), 2.0f * c.frequency, 2.0f);
  EXPECT_NEAR(Synth::Peak(s), 0.5f, 0.01f);
  EXPECT_NEAR(Synth::Rms(s), 0.5f * c.rmsOverPeak, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Waves, SynthTone,
                         ::testing::Values(ToneCase{Waveform::Sine, 440.0f, 1.0f / std::sqrt(2.0f)},
                                           ToneCase{Waveform::Sine, 55.0f, 1.0f / std::sqrt(2.0f)},
                                           ToneCase{Waveform::Square, 200.0f, 1.0f},
                                           ToneCase{Waveform::Triangle, 1000.0f, 1.0f / std::sqrt(3.0f)},
                                           ToneCase{Waveform::Saw, 300.0f, 1.0f / std::sqrt(3.0f)}));

// Square is left out: its ideal form sits at plus or minus the peak and has no zero to start from.
TEST(Synth, SineTriangleAndSawStartOnZero) {
  for (Waveform w : {Waveform::Sine, Waveform::Triangle, Waveform::Saw}) {
    EXPECT_EQ(Synth::Tone(w, 440.0f, 0.01f)[0], 0.0f);
  }
}

struct SweepCase {
  SweepShape shape;
  float from;
  float to;
};

class SynthSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SynthSweep, GlidesThroughTheFrequenciesOfItsShape) {
  const SweepCase& c = GetParam();
  const float seconds = 2.0f;
  const Samples s = Synth::Sweep(Waveform::Sine, c.from, c.to, seconds, 1.0f, c.shape);
  // Over a short window around t the crossing rate is twice the frequency at t.
  for (float t : {0.1f, 0.5f, 1.0f, 1.5f, 1.9f}) {
    // The linear sweep from 200 to 800 Hz has u = 0.25 at t = 0.5, so f = 350 and the window
    // should hold 70 crossings, give or take 4.8. The exponential one from 100 to 1600 Hz passes
    // 400 Hz at u = 0.5.
    const float u = t / seconds;
    const float f =
        c.shape == SweepShape::Linear ? c.from + (c.to - c.from) * u : c.from * std::pow(c.to / c.from, u);
    const size_t centre = static_cast<size_t>(t * RATE);
    const size_t half = RATE / 20;  // a 0.1 s window
    const float expected = 2.0f * f * 0.1f;
    EXPECT_NEAR(ZeroCrossings(s, centre - half, centre + half), expected, 0.04f * expected + 2.0f)
        << "t=" << t;
  }
  // Continuous in phase: no sample-to-sample jump larger than the fastest
  // part of the sweep makes.
  const float fastest = std::max(c.from, c.to);
  // Neighbouring samples of a unit sine at f differ by at most 2 sin(pi f / RATE). A sweep topping
  // out at 1600 Hz may therefore step by about 0.209, plus the 5 percent margin.
  EXPECT_LT(MaxJump(s), 2.0f * std::sin(3.14159f * fastest / RATE) * 1.05f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SynthSweep,
                         ::testing::Values(SweepCase{SweepShape::Linear, 200.0f, 800.0f},
                                           SweepCase{SweepShape::Linear, 900.0f, 100.0f},
                                           SweepCase{SweepShape::Exponential, 100.0f, 1600.0f},
                                           SweepCase{SweepShape::Exponential, 2000.0f, 250.0f}));

// --- Envelopes --------------------------------------------------------------

Samples Ones(float seconds) {
  Samples s = Synth::Silence(seconds);
  for (float& v : s) v = 1.0f;
  return s;
}

float At(const Samples& s, float seconds) {
  // Rounds to the nearest frame, because seconds * RATE in float can fall just under a whole
  // number and a plain cast would take the frame before. Nothing checks the range: 1.0 on a
  // one-second sound is already past the end.
  return s[static_cast<size_t>(std::lround(seconds * RATE))];
}

TEST(Synth, AdsrRisesDecaysHoldsAndReleases) {
  Samples s = Ones(1.0f);
  // Attack 0.1 s, decay 0.2 s, sustain level 0.6, release 0.3 s. On one second the release begins
  // at 0.7, so at 0.85 half of 0.6 is left.
  Synth::ApplyAdsr(s, Adsr{0.1f, 0.2f, 0.6f, 0.3f});
  EXPECT_EQ(s.front(), 0.0f);
  EXPECT_NEAR(At(s, 0.05f), 0.5f, 1e-3);  // halfway up
  EXPECT_NEAR(At(s, 0.1f), 1.0f, 1e-3);   // the peak
  EXPECT_NEAR(At(s, 0.2f), 0.8f, 1e-3);   // halfway down to sustain
  EXPECT_NEAR(At(s, 0.3f), 0.6f, 1e-3);   // sustain
  EXPECT_NEAR(At(s, 0.6f), 0.6f, 1e-3);
  EXPECT_NEAR(At(s, 0.85f), 0.3f, 2e-3);  // halfway through the release
  EXPECT_EQ(s.back(), 0.0f);
  // The spot checks could miss a bump between them, so neighbouring frames are compared too. The
  // 1e-6 allows for rounding while the level holds.
  for (size_t i = 1; i < s.size(); ++i) {
    const float t = Seconds(i);
    if (t <= 0.1f) {
      ASSERT_GE(s[i], s[i - 1]) << t;
    } else {
      ASSERT_LE(s[i], s[i - 1] + 1e-6f) << t;
    }
  }
}

TEST(Synth, AdsrOnAShortSoundReleasesFromWhereItGot) {
  // Too short for the whole shape: the release starts mid-attack and still
  // ends on silence without a jump.
  Samples s = Ones(0.1f);
  Synth::ApplyAdsr(s, Adsr{0.08f, 0.1f, 0.5f, 0.05f});
  EXPECT_EQ(s.back(), 0.0f);
  EXPECT_LT(MaxJump(s), 0.001f);
  // The 0.05 s release has to begin at 0.05 s, when the 0.08 s attack has climbed to 0.625, and
  // that is the highest gain reached.
  EXPECT_NEAR(Synth::Peak(s), 0.05f / 0.08f, 0.01f);
}

TEST(Synth, ExpDecayFallsByEPerTimeConstant) {
  Samples s = Ones(1.0f);
  // The decay is timed from the end of the 0.01 s attack, not from the first frame, which is why
  // the readings are at 0.11, 0.21 and 0.51 s.
  Synth::ApplyExpDecay(s, 0.01f, 0.1f);
  EXPECT_EQ(s.front(), 0.0f);
  EXPECT_NEAR(At(s, 0.01f), 1.0f, 1e-3);
  EXPECT_NEAR(At(s, 0.11f), std::exp(-1.0f), 1e-3);
  EXPECT_NEAR(At(s, 0.21f), std::exp(-2.0f), 1e-3);
  EXPECT_NEAR(At(s, 0.51f), std::exp(-5.0f), 1e-4);
}

TEST(Synth, FadeTouchesOnlyTheEnds) {
  Samples s = Ones(0.5f);
  Synth::Fade(s, 0.01f, 0.02f);
  EXPECT_EQ(s.front(), 0.0f);
  EXPECT_EQ(s.back(), 0.0f);
  EXPECT_NEAR(At(s, 0.005f), 0.5f, 1e-3);
  EXPECT_NEAR(At(s, 0.49f), 0.5f, 2e-3);
  EXPECT_EQ(At(s, 0.25f), 1.0f);
}

TEST(Synth, TremoloPulsesAtItsRate) {
  Samples s = Ones(1.0f);
  // At 5 Hz a wobble lasts 0.2 s, and a depth of 0.4 takes the gain from 1.0 down to 0.6 at its
  // middle.
  Synth::Tremolo(s, 5.0f, 0.4f);
  EXPECT_EQ(s.front(), 1.0f);
  EXPECT_NEAR(At(s, 0.1f), 0.6f, 1e-4);  // the trough of the first wobble
  EXPECT_NEAR(At(s, 0.2f), 1.0f, 1e-4);
  EXPECT_NEAR(*std::min_element(s.begin(), s.end()), 0.6f, 1e-4);
}

// --- Filters ----------------------------------------------------------------

struct FilterCase {
  std::string name;
  void (*filter)(Samples&);
  float frequency;
  // The limits bracket the one-pole response. For 10000 Hz through the 1000 Hz low-pass that is 1
  // / sqrt(1 + 10 * 10), about 0.0995, inside 0.05 to 0.15.
  float minGain;
  float maxGain;
};

class SynthFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(SynthFilter, PassesAndCutsByFrequency) {
  const FilterCase& c = GetParam();
  Samples s = Synth::Tone(Waveform::Sine, c.frequency, 0.5f);
  c.filter(s);
  // Measure once the filter has settled.
  const Samples settled(s.begin() + RATE / 10, s.end());
  // Dividing by the RMS of a unit sine turns the level into the gain at this one frequency.
  const float gain = Synth::Rms(settled) / (1.0f / std::sqrt(2.0f));
  EXPECT_GE(gain, c.minGain);
  EXPECT_LE(gain, c.maxGain);
}

void LowPass1k(Samples& s) {
  Synth::LowPass(s, 1000.0f);
}
void HighPass1k(Samples& s) {
  Synth::HighPass(s, 1000.0f);
}
void Band300To3k(Samples& s) {
  Synth::BandPass(s, 300.0f, 3000.0f);
}

// One pole: about 0.707 at the cutoff, falling 6 dB per octave beyond it.
INSTANTIATE_TEST_SUITE_P(
    Filters, SynthFilter,
    ::testing::Values(FilterCase{"LowPassKeepsLow", LowPass1k, 100.0f, 0.97f, 1.0f},
                      FilterCase{"LowPassHalfPowerAtCutoff", LowPass1k, 1000.0f, 0.66f, 0.75f},
                      FilterCase{"LowPassCutsHigh", LowPass1k, 10000.0f, 0.05f, 0.15f},
                      FilterCase{"HighPassCutsLow", HighPass1k, 100.0f, 0.05f, 0.15f},
                      FilterCase{"HighPassHalfPowerAtCutoff", HighPass1k, 1000.0f, 0.66f, 0.75f},
                      FilterCase{"HighPassKeepsHigh", HighPass1k, 10000.0f, 0.9f, 1.0f},
                      FilterCase{"BandPassKeepsTheMiddle", Band300To3k, 1000.0f, 0.8f, 1.0f},
                      FilterCase{"BandPassCutsBelow", Band300To3k, 30.0f, 0.0f, 0.15f},
                      FilterCase{"BandPassCutsAbove", Band300To3k, 20000.0f, 0.0f, 0.2f}),
    [](const auto& info) { return info.param.name; });

// --- Noise ------------------------------------------------------------------

using NoiseMaker = Samples (*)(float, uint32_t, float);

struct NoiseCase {
  std::string name;
  NoiseMaker make;
};

class SynthNoise : public ::testing::TestWithParam<NoiseCase> {};

TEST_P(SynthNoise, IsRepeatableBySeedAndStaysInRange) {
  const NoiseMaker make = GetParam().make;
  const Samples a = make(0.5f, 7, 0.8f);
  EXPECT_EQ(a, make(0.5f, 7, 0.8f));
  EXPECT_NE(a, make(0.5f, 8, 0.8f));
  EXPECT_LE(Synth::Peak(a), 0.8f + 1e-6f);
  EXPECT_GT(Synth::Rms(a), 0.05f);
  // Summed in double so that 24000 small additions do not pile up rounding error.
  double mean = 0.0;
  for (float v : a) mean += v;
  EXPECT_LT(std::fabs(mean / a.size()), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Colours, SynthNoise,
                         ::testing::Values(NoiseCase{"White", &Synth::WhiteNoise},
                                           NoiseCase{"Pink", &Synth::PinkNoise},
                                           NoiseCase{"Brown", &Synth::BrownNoise}),
                         [](const auto& info) { return info.param.name; });

// The share of a noise's level below 200 Hz.
float LowShare(Samples s) {
  // Measured first, since LowPass overwrites s. The parameter is a copy, so the caller's noise
  // stays as it was. A silent input would make the share 0 / 0.
  const float total = Synth::Rms(s);
  Synth::LowPass(s, 200.0f);
  return Synth::Rms(s) / total;
}

TEST(Synth, NoiseColoursTiltTowardsTheLows) {
  const float white = LowShare(Synth::WhiteNoise(2.0f));
  const float pink = LowShare(Synth::PinkNoise(2.0f));
  const float brown = LowShare(Synth::BrownNoise(2.0f));
  // One pole at 200 Hz passes as much white noise power as a band of about 314 Hz. Out of 24000 Hz
  // that is 1.3 percent of the power, or about 0.114 of the RMS.
  EXPECT_LT(white, 0.15f);  // flat: little of it is low
  EXPECT_GT(pink, 3.0f * white);
  EXPECT_GT(brown, 1.2f * pink);
}

// --- Putting pieces together ------------------------------------------------

TEST(Synth, NormaliseSetsThePeak) {
  Samples s = Synth::Tone(Waveform::Sine, 100.0f, 0.1f, 0.2f);
  Synth::Normalise(s, 0.9f);
  EXPECT_NEAR(Synth::Peak(s), 0.9f, 1e-6);
  // Silence has no peak to scale from, so it must come back as silence.
  Samples quiet = Synth::Silence(0.1f);
  Synth::Normalise(quiet);
  EXPECT_EQ(Synth::Peak(quiet), 0.0f);
}

TEST(Synth, MixIntoAddsAtAnOffsetAndGrows) {
  Samples dst = Ones(0.01f);  // 480 frames
  const Samples src = Ones(0.01f);
  Synth::MixInto(dst, src, 0.005f, 0.5f);  // from frame 240
  // 240 + 480 = 720 frames, so dst has to grow. The checks sit on both sides of each border: dst
  // alone, 1.0 + 0.5 where both sound, then the scaled src alone.
  ASSERT_EQ(dst.size(), 720u);
  EXPECT_EQ(dst[239], 1.0f);
  EXPECT_EQ(dst[240], 1.5f);
  EXPECT_EQ(dst[479], 1.5f);
  EXPECT_EQ(dst[480], 0.5f);

  const Samples both = Synth::Mix(Ones(0.01f), Ones(0.02f), 0.25f, 0.5f);
  ASSERT_EQ(both.size(), 960u);
  EXPECT_EQ(both[0], 0.75f);
  EXPECT_EQ(both[959], 0.5f);
}

TEST(Synth, ConcatJoinsInOrder) {
  const Samples s = Synth::Concat({Ones(0.001f), Synth::Silence(0.002f), Ones(0.001f)});
  ASSERT_EQ(s.size(), 48u + 96u + 48u);
  EXPECT_EQ(s[47], 1.0f);
  EXPECT_EQ(s[48], 0.0f);
  EXPECT_EQ(s[143], 0.0f);
  EXPECT_EQ(s[144], 1.0f);
}

TEST(Synth, MakeLoopableJoinsTheEndOntoTheStart) {
  // Smooth noise whose ends do not meet: as it stands the wrap is a step far
  // bigger than any step inside it.
  Samples s = Synth::WhiteNoise(1.0f, 99);
  Synth::LowPass(s, 300.0f);
  Synth::Normalise(s, 1.0f);
  const float inside = MaxJump(s);
  const size_t before = s.size();
  // Guards the test itself: if the ends happened to meet already, the checks on the seam below
  // would prove nothing.
  ASSERT_GT(std::fabs(s.back() - s.front()), 2.0f * inside) << "choose another seed";

  Synth::MakeLoopable(s, 0.05f);
  // The crossfaded 0.05 s is folded into the rest, so 2400 of the 48000 frames go.
  EXPECT_EQ(s.size(), before - RATE / 20);
  EXPECT_LE(std::fabs(s.back() - s.front()), 1.2f * inside);
  EXPECT_LE(MaxJump(s), 1.2f * inside);
  // Equal-power crossfade: the joined stretch is about as loud as the rest.
  const Samples joined(s.begin(), s.begin() + RATE / 20);
  EXPECT_NEAR(Synth::Rms(joined) / Synth::Rms(s), 1.0f, 0.35f);
}

}  // namespace
}  // namespace fl
