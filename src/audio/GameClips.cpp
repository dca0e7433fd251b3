#include "audio/GameClips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include "audio/BabbleVoices.h"
#include "audio/SnowClips.h"
#include "audio/SoundShaping.h"
#include "engine/core/Log.h"
#include "engine/render/ArtCache.h"
#include "engine/render/Image.h"

namespace fl {

using namespace sound;

namespace {

// Notes used across the interface, so the chimes agree with each other.
constexpr float C5 = 523.25f, D5 = 587.33f, E5 = 659.26f, G5 = 783.99f, A5 = 880.0f;
constexpr float C6 = 1046.5f, D6 = 1174.66f, E6 = 1318.51f, G6 = 1567.98f, A6 = 1760.0f, B6 = 1975.53f;
constexpr float C7 = 2093.0f, E7 = 2637.02f;

// Peaks by kind, so clips balance against one another (before the one-shot source's own volume).
constexpr float UI_PEAK = 0.45f;
constexpr float CHIME_PEAK = 0.6f;
constexpr float HIT_PEAK = 0.85f;

// --- The race -----------------------------------------------------------------------------------------

Samples PassFlag() {
  Samples s = Pluck(E6, 0.14f, 0.035f, 0.3f);
  FinishOneShot(s, 0.35f);
  return s;
}

// The gates passed one after another climb a pentatonic scale.
template <int I>
Samples PassFlagSeq() {
  constexpr float notes[] = {E5, G5, A5, C6, D6, E6, G6, A6};
  Samples s = Pluck(notes[I], 0.3f, 0.08f, 0.45f);
  Synth::MixInto(s, Pluck(notes[I] * 2.0f, 0.3f, 0.03f, 0.1f), 0.0f, 0.15f);
  FinishOneShot(s, 0.35f);
  return s;
}

Samples FinishRace() {
  Samples s = Sequence({Pluck(C6, 0.9f, 0.35f), Pluck(E6, 0.8f, 0.35f), Pluck(G6, 0.7f, 0.4f)}, 0.08f);
  Synth::MixInto(s, Bell(C7, 0.9f, 0.3f), 0.24f, 0.4f);
  FinishOneShot(s, CHIME_PEAK, 0.002f, 0.08f);
  return s;
}

Samples FailRace() {
  // Two falling soft-square notes: a sad "bwoo-bwoo". Made quiet: it plays at 1.75.
  auto note = [](float hz, float seconds) {
    Samples n = Synth::Sweep(Waveform::Square, hz, hz * 0.94f, seconds);
    Filter(n, FilterKind::LowPass, 1400.0f, 0.7f);
    Synth::ApplyAdsr(n, Adsr{0.01f, 0.08f, 0.7f, 0.12f});
    return n;
  };
  Samples s = Sequence({note(392.0f, 0.26f), note(311.13f, 0.42f)}, 0.24f);
  FinishOneShot(s, 0.35f, 0.002f, 0.04f);
  return s;
}

Samples Crash() {
  Samples s = Thump(150.0f, 48.0f, 0.6f, 0.12f);
  Samples crunch = NoiseBurst(0.6f, 1501, 200.0f, 3500.0f, 0.002f, 0.09f);
  Synth::MixInto(s, crunch, 0.0f, 0.7f);
  // Snow and bits of branch pattering down after the hit.
  for (int i = 0; i < 6; ++i)
    Synth::MixInto(s, NoiseBurst(0.05f, 1510 + i, 800.0f, 5000.0f, 0.001f, 0.012f), 0.08f + 0.05f * i,
                   0.35f - 0.04f * i);
  FinishOneShot(s, HIT_PEAK, 0.001f, 0.05f);
  return s;
}

Samples HitCliff() {
  Samples s = Thump(110.0f, 38.0f, 0.9f, 0.18f);
  Samples rock = NoiseBurst(0.9f, 1601, 400.0f, 2600.0f, 0.001f, 0.07f);
  Filter(rock, FilterKind::Peak, 900.0f, 3.0f, 6.0f);
  Synth::MixInto(s, rock, 0.0f, 0.8f);
  for (int i = 0; i < 8; ++i)
    Synth::MixInto(s, NoiseBurst(0.06f, 1610 + i, 600.0f, 3000.0f, 0.001f, 0.015f), 0.1f + 0.06f * i,
                   0.4f - 0.04f * i);
  FinishOneShot(s, HIT_PEAK, 0.001f, 0.08f);
  return s;
}

template <int I>
Samples ClipFlag() {
  // A plastic pole knocked: a hollow "tok" and the flag's flap.
  constexpr float pitches[] = {620.0f, 700.0f, 560.0f};
  Samples s = Pluck(pitches[I], 0.25f, 0.04f, 0.6f);
  Synth::MixInto(s, NoiseBurst(0.02f, 1700 + I, 1500.0f, 6000.0f, 0.0005f, 0.004f), 0.0f, 0.5f);
  Samples flap = NoiseBurst(0.2f, 1710 + I, 400.0f, 2500.0f, 0.02f, 0.05f);
  Synth::Tremolo(flap, 22.0f, 0.8f);
  Synth::MixInto(s, flap, 0.03f, 0.35f);
  FinishOneShot(s, 0.7f);
  return s;
}

template <int I>
Samples FallLanding() {
  // Landing in snow: a soft "fwumpf".
  Samples s = Synth::PinkNoise(0.45f, 1800 + I);
  Filter(s, FilterKind::LowPass, 1000.0f + 200.0f * I, 0.7f);
  Synth::ApplyExpDecay(s, 0.008f, 0.09f);
  Synth::MixInto(s, Thump(95.0f - 8.0f * I, 50.0f, 0.4f, 0.07f), 0.0f, 0.9f);
  FinishOneShot(s, 0.6f, 0.002f, 0.05f);
  return s;
}

// --- Rewards --------------------------------------------------------------------------------------------

Samples FinishGold() {
  Samples s = Sequence(
      {Bell(C6, 1.4f, 0.5f), Bell(E6, 1.3f, 0.5f), Bell(G6, 1.2f, 0.5f), Bell(C7, 1.2f, 0.6f)}, 0.1f);
  FinishOneShot(s, CHIME_PEAK, 0.002f, 0.15f);
  return s;
}

Samples DiamondLevel() {
  // A glittering run up two octaves and a shimmer on top.
  Samples s =
      Sequence({Bell(C6, 1.2f, 0.3f), Bell(D6, 1.1f, 0.3f), Bell(E6, 1.1f, 0.3f), Bell(G6, 1.0f, 0.3f),
                Bell(A6, 1.0f, 0.3f), Bell(C7, 1.0f, 0.4f), Bell(E7, 1.0f, 0.5f)},
               0.06f);
  Samples shimmer = Synth::WhiteNoise(1.4f, 1901, 0.2f);
  Filter(shimmer, FilterKind::HighPass, 6000.0f, 0.7f);
  Synth::ApplyAdsr(shimmer, Adsr{0.3f, 0.2f, 0.5f, 0.8f});
  Synth::MixInto(s, shimmer, 0.1f, 0.4f);
  FinishOneShot(s, CHIME_PEAK, 0.002f, 0.2f);
  return s;
}

Samples Coin(float delay) {
  Samples s;
  Synth::MixInto(s, Bell(B6, 0.35f, 0.06f), delay, 0.8f);
  Synth::MixInto(s, Bell(E7, 0.5f, 0.15f), delay + 0.07f);
  return s;
}

Samples AddMoney() {
  Samples s = Coin(0.0f);
  FinishOneShot(s, 0.5f, 0.001f, 0.05f);
  return s;
}

Samples AddMoreMoney() {
  Samples s = Coin(0.0f);
  Synth::MixInto(s, Coin(0.12f), 0.0f, 0.8f);
  Synth::MixInto(s, Coin(0.24f), 0.0f, 0.7f);
  FinishOneShot(s, 0.55f, 0.001f, 0.06f);
  return s;
}

Samples GainXP() {
  Samples s = Synth::Sweep(Waveform::Triangle, 500.0f, 1200.0f, 0.25f);
  Synth::ApplyAdsr(s, Adsr{0.01f, 0.05f, 0.6f, 0.12f});
  Synth::MixInto(s, Bell(C7, 0.25f, 0.08f), 0.12f, 0.4f);
  FinishOneShot(s, UI_PEAK);
  return s;
}

Samples RankUp() {
  // A little brass fanfare: a rising arpeggio and a held chord.
  auto brass = [](float hz, float seconds) {
    Samples n = Synth::Tone(Waveform::Saw, hz, seconds);
    Synth::MixInto(n, Synth::Tone(Waveform::Saw, hz * 1.004f, seconds), 0.0f, 0.7f);
    Filter(n, FilterKind::LowPass, 2200.0f, 0.9f);
    Synth::ApplyAdsr(n, Adsr{0.02f, 0.1f, 0.7f, 0.15f});
    return n;
  };
  Samples s = Sequence({brass(C5, 0.16f), brass(E5, 0.16f), brass(G5, 0.16f)}, 0.13f);
  Samples chord = brass(C6, 0.8f);
  Synth::MixInto(chord, brass(G5, 0.8f), 0.0f, 0.7f);
  Synth::MixInto(chord, brass(E5, 0.8f), 0.0f, 0.6f);
  Synth::MixInto(s, chord, 0.39f);
  FinishOneShot(s, 0.8f, 0.002f, 0.1f);
  return s;
}

Samples Whoosh(float seconds, uint32_t seed, float fromHz, float toHz) {
  Samples s = Synth::PinkNoise(seconds, seed);
  SweepBand(s, fromHz, toHz, 1.2f);
  Synth::ApplyAdsr(s, Adsr{seconds * 0.45f, 0.02f, 0.9f, seconds * 0.5f});
  return s;
}

Samples RankUpSlide() {
  Samples s = Whoosh(0.35f, 2001, 600.0f, 3500.0f);
  FinishOneShot(s, 0.5f, 0.01f, 0.05f);
  return s;
}

Samples RankUpPop() {
  Samples s = Synth::Sweep(Waveform::Sine, 950.0f, 320.0f, 0.15f);
  Synth::ApplyExpDecay(s, 0.002f, 0.04f);
  Synth::MixInto(s, NoiseBurst(0.01f, 2101, 2000.0f, 8000.0f, 0.0005f, 0.002f), 0.0f, 0.3f);
  FinishOneShot(s, UI_PEAK + 0.1f);
  return s;
}

Samples RankUpPrize() {
  Samples s = Sequence({Bell(G6, 0.8f, 0.25f), Bell(C7, 0.8f, 0.3f), Bell(E7, 0.8f, 0.35f)}, 0.07f);
  FinishOneShot(s, CHIME_PEAK, 0.002f, 0.1f);
  return s;
}

// --- Interface ------------------------------------------------------------------------------------------

Samples Click(float hz, float endHz, uint32_t seed) {
  Samples s = Synth::Sweep(Waveform::Sine, hz, endHz, 0.08f);
  Synth::ApplyExpDecay(s, 0.001f, 0.022f);
  Synth::MixInto(s, NoiseBurst(0.008f, seed, 2500.0f, 9000.0f, 0.0003f, 0.0015f), 0.0f, 0.25f);
  return s;
}

Samples ButtonForward() {
  Samples s = Click(900.0f, 1400.0f, 2201);
  FinishOneShot(s, UI_PEAK);
  return s;
}
Samples ButtonBack() {
  Samples s = Click(1100.0f, 650.0f, 2202);
  FinishOneShot(s, UI_PEAK);
  return s;
}
Samples ButtonSwitch() {
  Samples s = Sequence({Click(1000.0f, 1100.0f, 2203), Click(1300.0f, 1450.0f, 2204)}, 0.06f);
  FinishOneShot(s, UI_PEAK);
  return s;
}
Samples ButtonChallenge() {
  Samples s = Whoosh(0.3f, 2205, 300.0f, 1500.0f);
  Synth::MixInto(s, Pluck(D5, 0.3f, 0.1f, 0.4f), 0.12f, 0.9f);
  FinishOneShot(s, 0.7f, 0.01f, 0.04f);
  return s;
}
Samples GearScroll() {
  Samples s = Click(700.0f, 760.0f, 2206);
  Filter(s, FilterKind::LowPass, 3000.0f, 0.7f);
  FinishOneShot(s, 0.35f);
  return s;
}
Samples UiSwoosh() {
  Samples s = Whoosh(0.3f, 2207, 2500.0f, 700.0f);
  FinishOneShot(s, 0.45f, 0.01f, 0.04f);
  return s;
}
Samples DialogueStart() {
  Samples s = Synth::Sweep(Waveform::Sine, 420.0f, 900.0f, 0.12f);
  Synth::ApplyAdsr(s, Adsr{0.01f, 0.03f, 0.6f, 0.06f});
  FinishOneShot(s, UI_PEAK);
  return s;
}

// --- The clock ------------------------------------------------------------------------------------------

Samples TimerBeep() {
  Samples s = Synth::Tone(Waveform::Square, C6, 0.1f, 0.5f);
  Filter(s, FilterKind::LowPass, 3000.0f, 0.7f);
  Synth::MixInto(s, Synth::Tone(Waveform::Sine, C6, 0.1f), 0.0f, 0.6f);
  Synth::ApplyAdsr(s, Adsr{0.004f, 0.02f, 0.8f, 0.03f});
  FinishOneShot(s, 0.3f);
  return s;
}
Samples TimerExtension() {
  Samples s = Sequence({Pluck(G5, 0.3f, 0.1f), Pluck(D6, 0.35f, 0.12f)}, 0.08f);
  FinishOneShot(s, 0.55f);
  return s;
}
Samples Buzz(float hz, float seconds) {
  Samples s = Synth::Tone(Waveform::Saw, hz, seconds);
  Synth::MixInto(s, Synth::Tone(Waveform::Saw, hz * 1.01f, seconds), 0.0f, 0.8f);
  Filter(s, FilterKind::LowPass, 1200.0f, 0.7f);
  Synth::ApplyAdsr(s, Adsr{0.008f, 0.05f, 0.8f, 0.04f});
  return s;
}
Samples TimerFail() {
  Samples s = Synth::Sweep(Waveform::Saw, 330.0f, 150.0f, 0.8f);
  Filter(s, FilterKind::LowPass, 1100.0f, 0.7f);
  Synth::ApplyAdsr(s, Adsr{0.01f, 0.1f, 0.8f, 0.3f});
  FinishOneShot(s, 0.4f, 0.002f, 0.05f);
  return s;
}
Samples TimerError() {
  Samples s = Sequence({Buzz(180.0f, 0.09f), Buzz(180.0f, 0.11f)}, 0.12f);
  FinishOneShot(s, 0.5f);
  return s;
}

// --- Creatures and hazards ------------------------------------------------------------------------------

template <int I>
Samples Roar() {
  // A beast's growl through an open throat: a low saw sagging in pitch, rumble, two vowel resonances and
  // the rattle of the throat.
  constexpr float pitch[] = {88.0f, 72.0f, 104.0f};
  constexpr float seconds[] = {1.6f, 1.9f, 1.3f};
  Samples src = Synth::Sweep(Waveform::Saw, pitch[I] * 1.15f, pitch[I] * 0.8f, seconds[I]);
  Synth::MixInto(src, Synth::BrownNoise(seconds[I], 2300 + I), 0.0f, 0.7f);
  Samples a = src, b = src;
  Filter(a, FilterKind::BandPass, 620.0f - 60.0f * I, 3.0f);
  Filter(b, FilterKind::BandPass, 1150.0f + 80.0f * I, 4.0f);
  Synth::LowPass(src, 400.0f);
  Samples s = Synth::Mix(src, a, 0.8f, 1.0f);
  Synth::MixInto(s, b, 0.0f, 0.5f);
  Synth::Tremolo(s, 11.0f + 2.0f * I, 0.4f);
  Synth::ApplyAdsr(s, Adsr{0.12f, 0.3f, 0.8f, 0.6f});
  FinishOneShot(s, HIT_PEAK, 0.01f, 0.1f);
  return s;
}

template <int I>
Samples YetiFootsteps() {
  Samples s = Thump(72.0f - 6.0f * I, 42.0f, 0.45f, 0.1f);
  Samples crunch = NoiseBurst(0.45f, 2400 + I, 150.0f, 1500.0f, 0.004f, 0.06f);
  Synth::MixInto(s, crunch, 0.0f, 0.6f);
  FinishOneShot(s, 0.75f, 0.002f, 0.05f);
  return s;
}

template <int I>
Samples DearGallop() {
  // Two hooves landing close together in snow.
  auto hoof = [](uint32_t seed, float hz) {
    Samples h = Thump(hz, hz * 0.6f, 0.12f, 0.025f);
    Synth::MixInto(h, NoiseBurst(0.12f, seed, 300.0f, 2500.0f, 0.001f, 0.02f), 0.0f, 0.5f);
    return h;
  };
  Samples s =
      Sequence({hoof(2500 + I, 150.0f + 10.0f * I), hoof(2510 + I, 135.0f + 10.0f * I)}, 0.07f + 0.01f * I);
  FinishOneShot(s, 0.5f);
  return s;
}

Samples DearCrash() {
  Samples s = Thump(130.0f, 45.0f, 0.7f, 0.12f);
  Synth::MixInto(s, NoiseBurst(0.7f, 2601, 200.0f, 3000.0f, 0.002f, 0.1f), 0.0f, 0.7f);
  // A startled bleat.
  Samples bleat = Synth::Sweep(Waveform::Saw, 520.0f, 380.0f, 0.3f);
  Filter(bleat, FilterKind::BandPass, 1100.0f, 3.0f);
  Synth::Tremolo(bleat, 18.0f, 0.5f);
  Synth::ApplyAdsr(bleat, Adsr{0.02f, 0.05f, 0.7f, 0.15f});
  Synth::MixInto(s, bleat, 0.1f, 0.8f);
  FinishOneShot(s, HIT_PEAK, 0.001f, 0.06f);
  return s;
}

Samples BearTrap() {
  // Steel jaws: a hard click, a clang of inharmonic ringing and a dull thunk.
  Samples s = NoiseBurst(0.02f, 2701, 2000.0f, 10000.0f, 0.0003f, 0.003f);
  Samples clang;
  const float ratios[] = {1.0f, 1.47f, 2.09f, 2.83f};
  for (float r : ratios) Synth::MixInto(clang, Synth::Tone(Waveform::Sine, 820.0f * r, 0.5f), 0.0f, 0.3f);
  Synth::ApplyExpDecay(clang, 0.001f, 0.08f);
  Synth::MixInto(s, clang, 0.005f);
  Synth::MixInto(s, Thump(160.0f, 70.0f, 0.3f, 0.05f), 0.0f, 0.8f);
  FinishOneShot(s, 0.8f, 0.0005f, 0.05f);
  return s;
}

Samples GunShot() {
  Samples s = NoiseBurst(0.8f, 2801, 100.0f, 6000.0f, 0.0005f, 0.05f);
  Synth::MixInto(s, Thump(120.0f, 40.0f, 0.8f, 0.1f), 0.0f, 0.9f);
  // The echo off the mountain.
  Samples echo = NoiseBurst(0.5f, 2802, 200.0f, 2000.0f, 0.01f, 0.12f);
  Synth::MixInto(s, echo, 0.22f, 0.25f);
  FinishOneShot(s, HIT_PEAK, 0.0005f, 0.1f);
  return s;
}

Samples Zipline() {
  // A trolley running down a cable: a whine rising and falling as it passes, over rolling noise.
  Samples s = Synth::Sweep(Waveform::Triangle, 700.0f, 1300.0f, 0.6f);
  Synth::MixInto(s, Synth::Sweep(Waveform::Triangle, 1300.0f, 600.0f, 0.6f), 0.6f);
  Synth::Tremolo(s, 30.0f, 0.3f);
  Samples roll = Synth::PinkNoise(1.2f, 2901);
  Synth::BandPass(roll, 1500.0f, 6000.0f);
  Synth::MixInto(s, roll, 0.0f, 0.4f);
  Synth::ApplyAdsr(s, Adsr{0.3f, 0.1f, 0.9f, 0.5f});
  FinishOneShot(s, 0.6f, 0.01f, 0.05f);
  return s;
}

Samples DoofDoof() {
  // A phone buzzing on a table, twice.
  auto buzz = []() {
    Samples b = Synth::Tone(Waveform::Square, 150.0f, 0.28f);
    Filter(b, FilterKind::LowPass, 600.0f, 0.7f);
    Synth::Tremolo(b, 25.0f, 0.3f);
    Synth::ApplyAdsr(b, Adsr{0.01f, 0.02f, 0.9f, 0.03f});
    return b;
  };
  Samples s = Sequence({buzz(), buzz()}, 0.4f);
  FinishOneShot(s, 0.4f);
  return s;
}

template <int I>
Samples BirdFlutter() {
  // Wings beating hard as a bird takes off, slowing as it climbs, with a chirp.
  Samples s;
  float at = 0.0f;
  float interval = 0.055f + 0.008f * I;
  for (int k = 0; k < 12; ++k) {
    Samples beat = NoiseBurst(0.05f, 3000 + I * 20 + k, 700.0f, 4500.0f, 0.004f, 0.012f);
    Synth::MixInto(s, beat, at, 1.0f - 0.06f * k);
    at += interval;
    interval *= 1.06f;
  }
  Samples chirp = Synth::Sweep(Waveform::Sine, 3200.0f + 300.0f * I, 4600.0f, 0.07f);
  Synth::ApplyAdsr(chirp, Adsr{0.01f, 0.02f, 0.6f, 0.03f});
  Synth::MixInto(s, chirp, 0.05f + 0.1f * I, 0.3f);
  FinishOneShot(s, 0.75f, 0.002f, 0.05f);
  return s;
}

template <int I>
Samples Thunder() {
  // 0 a distant roll, 1 nearer, 2 a close crack before the roll.
  constexpr float seconds[] = {2.6f, 3.0f, 3.4f};
  Samples s = Synth::BrownNoise(seconds[I], 3100 + I);
  Synth::LowPass(s, 220.0f + 120.0f * I);
  // The roll comes and goes as it echoes off the slopes.
  Samples swell = Synth::BrownNoise(seconds[I], 3110 + I);
  Synth::LowPass(swell, 4.0f);
  Synth::Normalise(swell, 1.0f);
  for (size_t i = 0; i < s.size(); ++i) s[i] *= 0.55f + 0.45f * swell[i];
  Synth::ApplyAdsr(s, Adsr{0.15f - 0.05f * I, 0.6f, 0.7f, seconds[I] * 0.6f});
  if (I == 2) {
    Samples crack = NoiseBurst(0.4f, 3120, 300.0f, 7000.0f, 0.001f, 0.06f);
    Synth::MixInto(s, crack, 0.0f, 0.5f);
  }
  FinishOneShot(s, I == 0 ? 0.6f : HIT_PEAK, 0.005f, 0.2f);
  return s;
}

Samples Yelp() {
  // A short startled "ah!": a voice rising then falling through a vowel.
  Samples src = Synth::Sweep(Waveform::Saw, 300.0f, 520.0f, 0.12f);
  Synth::MixInto(src, Synth::Sweep(Waveform::Saw, 520.0f, 260.0f, 0.22f), 0.12f);
  Samples a = src, b = src;
  Filter(a, FilterKind::BandPass, 800.0f, 5.0f);
  Filter(b, FilterKind::BandPass, 1300.0f, 7.0f);
  Samples s = Synth::Mix(a, b, 1.0f, 0.7f);
  Synth::ApplyAdsr(s, Adsr{0.015f, 0.05f, 0.8f, 0.12f});
  FinishOneShot(s, 0.5f);
  return s;
}

// --- Loops ----------------------------------------------------------------------------------------------

Samples Helicopter() {
  // Rotor blades chopping the air seventeen times a second over a turbine's whine; two seconds looped.
  const float seconds = 2.1f;
  Samples s = Synth::BrownNoise(seconds, 3201);
  Synth::LowPass(s, 700.0f);
  Samples chop(s.size());
  const double rate = 17.0;
  for (size_t i = 0; i < chop.size(); ++i) {
    const double t = static_cast<double>(i) / AudioClip::SAMPLE_RATE;
    const double phase = t * rate - std::floor(t * rate);
    chop[i] = static_cast<float>(std::exp(-phase * 7.0));
  }
  for (size_t i = 0; i < s.size(); ++i) s[i] *= 0.25f + chop[i];
  Samples whine = Synth::Tone(Waveform::Sine, 1020.0f, seconds, 0.05f);
  Synth::MixInto(whine, Synth::Tone(Waveform::Sine, 85.0f, seconds, 0.4f));
  Synth::MixInto(s, whine);
  FinishLoop(s, 0.5f, 0.1f);
  return s;
}

constexpr GameClips::Entry ENTRIES[] = {
    // Skiing, weather and the helicopter: loops.
    {"skiingSoft", true, &SnowClips::SkiHiss},
    {"skiingDeep", true, &SnowClips::DeepPush},
    {"skiingIce", true, &SnowClips::IceScrape},
    {"aiSkiing", true, &SnowClips::OtherSkierHiss},
    {"rainLoop", true, &SnowClips::Rain},
    {"helicopter", true, &Helicopter},
    // The dialogue voices: loops.
    {"dialogueGuide", true, &BabbleVoices::Guide},
    {"dialogueGary", true, &BabbleVoices::Gary},
    {"dialogueAngela", true, &BabbleVoices::Angela},
    {"dialogueChitChat", true, &BabbleVoices::ChitChat},
    {"dialogueChuck", true, &BabbleVoices::Chuck},
    {"dialogueSnob", true, &BabbleVoices::Snob},
    {"dialogueWalkieTalkie", true, &BabbleVoices::WalkieTalkie},
    // One-shots.
    {"skiStop", false, &SnowClips::SkiStop},
    {"passFlag", false, &PassFlag},
    {"passFlagSeq0", false, &PassFlagSeq<0>},
    {"passFlagSeq1", false, &PassFlagSeq<1>},
    {"passFlagSeq2", false, &PassFlagSeq<2>},
    {"passFlagSeq3", false, &PassFlagSeq<3>},
    {"passFlagSeq4", false, &PassFlagSeq<4>},
    {"passFlagSeq5", false, &PassFlagSeq<5>},
    {"passFlagSeq6", false, &PassFlagSeq<6>},
    {"passFlagSeq7", false, &PassFlagSeq<7>},
    {"finishRace", false, &FinishRace},
    {"failRace", false, &FailRace},
    {"crash", false, &Crash},
    {"hitCliff", false, &HitCliff},
    {"clipFlag0", false, &ClipFlag<0>},
    {"clipFlag1", false, &ClipFlag<1>},
    {"clipFlag2", false, &ClipFlag<2>},
    {"fallLanding0", false, &FallLanding<0>},
    {"fallLanding1", false, &FallLanding<1>},
    {"fallLanding2", false, &FallLanding<2>},
    {"finishGold", false, &FinishGold},
    {"diamondLevel", false, &DiamondLevel},
    {"dialogueStart", false, &DialogueStart},
    {"addMoney", false, &AddMoney},
    {"addMoreMoney", false, &AddMoreMoney},
    {"buttonForward", false, &ButtonForward},
    {"buttonBack", false, &ButtonBack},
    {"buttonSwitch", false, &ButtonSwitch},
    {"buttonChallenge", false, &ButtonChallenge},
    {"rankUp", false, &RankUp},
    {"rankUpSlide", false, &RankUpSlide},
    {"rankUpPop", false, &RankUpPop},
    {"rankUpPrize", false, &RankUpPrize},
    {"gainXP", false, &GainXP},
    {"yelp", false, &Yelp},
    {"gearScroll", false, &GearScroll},
    {"uiSwoosh", false, &UiSwoosh},
    {"roar0", false, &Roar<0>},
    {"roar1", false, &Roar<1>},
    {"roar2", false, &Roar<2>},
    {"bearTrap", false, &BearTrap},
    {"gunShot", false, &GunShot},
    {"doofDoof", false, &DoofDoof},
    {"birdFlutter0", false, &BirdFlutter<0>},
    {"birdFlutter1", false, &BirdFlutter<1>},
    {"birdFlutter2", false, &BirdFlutter<2>},
    {"dearGallop0", false, &DearGallop<0>},
    {"dearGallop1", false, &DearGallop<1>},
    {"dearGallop2", false, &DearGallop<2>},
    {"dearCrash", false, &DearCrash},
    {"thunder0", false, &Thunder<0>},
    {"thunder1", false, &Thunder<1>},
    {"thunder2", false, &Thunder<2>},
    {"yetiFootsteps0", false, &YetiFootsteps<0>},
    {"yetiFootsteps1", false, &YetiFootsteps<1>},
    {"yetiFootsteps2", false, &YetiFootsteps<2>},
    {"zipline", false, &Zipline},
    {"timerBeep", false, &TimerBeep},
    {"timerExtension", false, &TimerExtension},
    {"timerFail", false, &TimerFail},
    {"timerError", false, &TimerError},
};

}  // namespace

std::span<const GameClips::Entry> GameClips::Entries() {
  return ENTRIES;
}

namespace {

// The made clips are kept in the user's cache folder for the next launch: made, they cost a launch a third
// of a second of the machine's time; read back, a few milliseconds. The file is an art cache file whose
// images are the clips, each a run of rows SIDE pixels wide, a float's four bytes to a pixel, and whose
// table holds each clip's length; its key is this build (the recipes are its code) and the catalogue's
// names, so any change to either makes it out of date.
constexpr int SIDE = 4096;  // within the art cache's largest side

// 0 when the program cannot tell its builds apart: then nothing is kept.
uint64_t CacheKey() {
  const std::string build = ArtCache::ProgramBuildId();
  if (build.empty()) return 0;
  ArtCache::Hasher h;
  h.Add(std::string_view("game clips 1"));
  h.Add(build);
  for (const GameClips::Entry& e : ENTRIES) h.Add(std::string_view(e.name));
  return std::max<uint64_t>(1, h.value());
}

// The clips of the cache file, in the catalogue's order; nothing when it is missing, out of date or damaged.
// They are played from the file mapped into memory, so only the clips a run plays are read: most of the
// catalogue (the endings, the map, the menus) is never heard in a race.
std::optional<std::vector<std::shared_ptr<const AudioClip>>> ReadCache(const std::filesystem::path& file,
                                                                       uint64_t key) {
  std::optional<ArtCache::Mapped> cached = ArtCache::Map(file, key);
  if (!cached) return std::nullopt;
  const std::vector<int32_t>& lengths = cached->table;
  if (lengths.size() != std::size(ENTRIES) || cached->images.size() != lengths.size()) {
    Log::WarningF("The sound cache \"{}\" does not hold the game's clips; making them again", file.string());
    return std::nullopt;
  }
  std::vector<std::shared_ptr<const AudioClip>> clips;
  clips.reserve(lengths.size());
  for (size_t i = 0; i < lengths.size(); ++i) {
    const ArtCache::MappedImage& image = cached->images[i];
    const size_t room = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    if (lengths[i] < 0 || static_cast<size_t>(lengths[i]) > room) {
      Log::WarningF("The sound cache \"{}\" is damaged; making the clips again", file.string());
      return std::nullopt;
    }
    // Each picture starts on a multiple of four bytes of the mapping, which is page-aligned.
    const auto* samples = reinterpret_cast<const float*>(image.pixels);
    if (lengths[i] == 0)
      clips.push_back(AudioClip::Make(ENTRIES[i].name, {}));
    else
      clips.push_back(std::make_shared<const AudioClip>(ENTRIES[i].name, samples,
                                                        static_cast<size_t>(lengths[i]), cached->mapping));
  }
  return clips;
}

void WriteCache(const std::filesystem::path& file, uint64_t key,
                const std::vector<std::shared_ptr<const AudioClip>>& clips) {
  std::vector<Image> images;
  std::vector<int32_t> lengths;
  images.reserve(clips.size());
  for (const auto& clip : clips) {
    const Samples& s = clip->samples();
    const int rows = std::max<int>(1, static_cast<int>((s.size() + SIDE - 1) / SIDE));
    Image& image = images.emplace_back(SIDE, rows);
    std::memcpy(image.data(), s.data(), s.size() * sizeof(float));
    lengths.push_back(static_cast<int32_t>(s.size()));
  }
  std::vector<const Image*> pointers;
  for (const Image& image : images) pointers.push_back(&image);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ArtCache::Store(file, key, pointers, lengths))
    Log::MessageF("Sound made and cached in \"{}\"", file.string());
}

}  // namespace

ClipLibrary GameClips::Make(const std::filesystem::path& cacheFile) {
  ClipLibrary l;
  const uint64_t key = cacheFile.empty() ? 0 : CacheKey();
  if (key != 0) {
    if (std::optional<std::vector<std::shared_ptr<const AudioClip>>> cached = ReadCache(cacheFile, key)) {
      ArtCache::Touch(cacheFile);
      for (std::shared_ptr<const AudioClip>& clip : *cached) l.Add(std::move(clip));
      return l;
    }
  }
  // Every recipe is pure (its noise comes from its own seed), so a clip comes out the same whichever thread
  // makes it and whenever. They are promised here and made by helpers on the other cores while the game
  // starts; a clip played before its helper got to it is made there and then. Made before the first
  // frame, they held it up by a twentieth of a second even side by side.
  for (const Entry& e : ENTRIES) l.Promise(e.name, e.make);
  if (key != 0) {
    l.WhenAllMade([cacheFile, key](const std::vector<std::shared_ptr<const AudioClip>>& clips) {
      WriteCache(cacheFile, key, clips);
    });
  }
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  l.MakeInBackground(static_cast<int>(std::clamp(cores - 1, 1u, 7u)));
  l.WaitForHelpersAtEnd();
  return l;
}

std::filesystem::path GameClips::CacheFile() {
  const std::filesystem::path folder = ArtCache::DefaultDirectory();
  return folder.empty() ? folder : folder / "clips.cache";
}

const ClipLibrary& GameClips::Library() {
  static const ClipLibrary library = Make(CacheFile());
  return library;
}

}  // namespace fl
