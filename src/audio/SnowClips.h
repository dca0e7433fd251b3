#pragma once
// The sounds the snow makes under the skis, and the weather over it, synthesised when the game starts:
// the three skiing loops (the hiss on soft snow, the scrape on ice, the muffled push through deep snow), the
// second skier's hiss, the skid to a stop and the rain.

#include "engine/audio/Synth.h"

namespace fl {

class SnowClips {
 public:
  // Skis on packed snow: loops all run long.
  static Samples SkiHiss();
  // Edges chattering on ice: a harder, brighter loop with a grain to it.
  static Samples IceScrape();
  // Pushing through powder: a low, soft loop that swells with each stride.
  static Samples DeepPush();
  // The second skier's hiss: the soft-snow recipe from other noise, so two skiers never sound as one.
  static Samples OtherSkierHiss();
  // Skis turned across the slope to stop: a spray of snow that rises and dies away.
  static Samples SkiStop();
  // Rain on snow and on the jacket: a loop of wash and drops.
  static Samples Rain();
};

}  // namespace fl
