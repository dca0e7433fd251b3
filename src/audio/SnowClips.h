#pragma once
// The sounds the snow makes under the skis, synthesised when the game starts.

#include "engine/audio/Synth.h"

namespace fl {

class SnowClips {
 public:
  // Skis on packed snow: loops all run long.
  static Samples SkiHiss();
};

}  // namespace fl
