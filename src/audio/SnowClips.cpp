#include "audio/SnowClips.h"

namespace fl {

Samples SnowClips::SkiHiss() {
  // A band of pink noise with a slow swell, as the edges bite and release. Two seconds, made seamless so it
  // can loop all run long.
  Samples s = Synth::PinkNoise(2.1f, 101);
  Synth::BandPass(s, 500.0f, 6000.0f);
  Synth::Tremolo(s, 2.0f, 0.25f);  // two swells a second: a whole number over the loop
  Synth::MakeLoopable(s, 0.1f);
  Synth::Normalise(s, 0.6f);
  return s;
}

}  // namespace fl
