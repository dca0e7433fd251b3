#include "audio/SnowClips.h"

#include <cmath>

#include "audio/SoundShaping.h"

namespace fl {

using namespace sound;

namespace {

// The loops are kept quiet at full mixing volume: they are the bed the rest of the game plays over.
constexpr float LOOP_PEAK = 0.4f;

Samples Hiss(uint32_t seed) {
  // A band of pink noise with a slow swell, as the edges bite and release. Two seconds, made seamless so it
  // can loop all run long.
  Samples s = Synth::PinkNoise(2.15f, seed);
  Synth::BandPass(s, 500.0f, 6000.0f);
  Filter(s, FilterKind::Peak, 2500.0f, 0.8f, 3.0f);
  Synth::Tremolo(s, 2.0f, 0.25f);  // two swells a second: a whole number over the loop
  FinishLoop(s, LOOP_PEAK);
  return s;
}

// A deterministic sequence of small numbers for placing grains.
struct Grains {
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
};

}  // namespace

Samples SnowClips::SkiHiss() {
  return Hiss(101);
}

Samples SnowClips::OtherSkierHiss() {
  return Hiss(171);
}

Samples SnowClips::IceScrape() {
  // Bright noise with two metallic resonances, chopped into fast irregular grains as the edges chatter.
  Samples s = Synth::WhiteNoise(2.15f, 707);
  Synth::BandPass(s, 1800.0f, 9000.0f);
  Filter(s, FilterKind::Peak, 3200.0f, 6.0f, 9.0f);
  Filter(s, FilterKind::Peak, 5300.0f, 8.0f, 7.0f);
  Grains g{71};
  Samples envelope(s.size(), 0.0f);
  const int step = Synth::FramesFor(0.025f);
  for (size_t at = 0; at < s.size(); at += static_cast<size_t>(step)) {
    const float level = 0.55f + 0.45f * g.Next();
    for (int i = 0; i < step && at + static_cast<size_t>(i) < s.size(); ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(step);
      envelope[at + static_cast<size_t>(i)] = level * (0.6f + 0.4f * std::sin(3.14159265f * t));
    }
  }
  Synth::LowPass(envelope, 60.0f);  // grains that flow, not click
  for (size_t i = 0; i < s.size(); ++i) s[i] *= envelope[i];
  FinishLoop(s, LOOP_PEAK);
  return s;
}

Samples SnowClips::DeepPush() {
  // Low rushing powder with a soft crunch, swelling once a second with each push of the legs.
  Samples s = Synth::PinkNoise(2.15f, 909);
  Synth::LowPass(s, 900.0f);
  Filter(s, FilterKind::LowPass, 1100.0f, 0.7f);
  Samples crunch = Synth::BrownNoise(2.15f, 919);
  Synth::BandPass(crunch, 150.0f, 600.0f);
  Synth::MixInto(s, crunch, 0.0f, 0.6f);
  Synth::Tremolo(s, 1.0f, 0.45f);
  FinishLoop(s, LOOP_PEAK);
  return s;
}

Samples SnowClips::SkiStop() {
  // A spray of snow: a noise band whose centre falls as the skis dig in, rising fast and fading away.
  Samples s = Synth::PinkNoise(0.75f, 1201);
  SweepBand(s, 4200.0f, 1400.0f, 0.9f);
  Synth::ApplyAdsr(s, Adsr{0.06f, 0.15f, 0.6f, 0.4f});
  FinishOneShot(s, 0.7f, 0.01f, 0.05f);
  return s;
}

Samples SnowClips::Rain() {
  // A soft wash of high noise with drops pattering through it, three seconds looped.
  Samples s = Synth::PinkNoise(3.2f, 1301);
  Synth::BandPass(s, 900.0f, 8000.0f);
  Synth::Gain(s, 0.5f);
  Grains g{1303};
  for (int i = 0; i < 140; ++i) {
    const float at = g.Next() * 3.1f;
    Samples drop = NoiseBurst(0.03f, 1400 + static_cast<uint32_t>(i), 2000.0f, 7000.0f, 0.0005f, 0.006f);
    Synth::MixInto(s, drop, at, 0.5f + 0.8f * g.Next());
  }
  FinishLoop(s, 0.5f, 0.15f);
  return s;
}

}  // namespace fl
