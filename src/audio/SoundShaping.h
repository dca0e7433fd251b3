#pragma once
// The game's own sound-design tools on top of the engine's synth: resonant filters for vowels and bodies,
// plucked and bell-like notes, bursts of filtered noise, and the finishing every clip gets (no offset from
// zero, soft ends, a set peak) so that no clip clicks, clips or drifts.

#include <cstdint>
#include <initializer_list>

#include "engine/audio/Synth.h"

namespace fl::sound {

// A second-order filter section (the usual cookbook forms), run in place.
enum class FilterKind { LowPass, HighPass, BandPass, Peak };
void Filter(Samples& s, FilterKind kind, float hz, float q, float gainDb = 0.0f);
// A band-pass whose centre glides from startHz to endHz across the buffer (a whoosh, a formant sweep).
void SweepBand(Samples& s, float startHz, float endHz, float q);

// A struck note: a sine with a few softer overtones that die away faster. bright 0..1 sets how many.
Samples Pluck(float hz, float seconds, float decaySeconds, float bright = 0.5f);
// A bell: inharmonic partials ringing on.
Samples Bell(float hz, float seconds, float decaySeconds);
// Noise through a band, shaped by a quick attack and an exponential decay.
Samples NoiseBurst(float seconds, uint32_t seed, float lowHz, float highHz, float attack, float decay);
// A low body hit: a sine falling from startHz to endHz, decaying.
Samples Thump(float startHz, float endHz, float seconds, float decay);
// Notes played one after another: each part starts `gap` seconds after the one before.
Samples Sequence(std::initializer_list<Samples> parts, float gap);

// Makes a one-shot clean: no offset (a gentle high-pass under the audible range), short fades so it starts
// and ends on silence, and its peak set to `peak`.
void FinishOneShot(Samples& s, float peak, float fadeIn = 0.002f, float fadeOut = 0.015f);
// Makes a loop clean: no offset, seamless across its ends, its peak set.
void FinishLoop(Samples& s, float peak, float crossfade = 0.1f);

// Mean of the samples (an offset from zero).
float DcOffset(const Samples& s);

}  // namespace fl::sound
