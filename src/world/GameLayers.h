#pragma once
// The game's own physics layers, named in the engine's layer table the first time the game asks for one:
// "Player" (the skier's contact collider), "Yeti" (what a chaser's roar uses to find trees) and
// "ScreenEdge" (the bars framing the race view, which only the next-gate arrow's ray looks for).

#include <cstdint>

namespace fl {

class GameLayers {
 public:
  static constexpr int PLAYER = 8;
  static constexpr int YETI = 9;
  static constexpr int SCREEN_EDGE = 10;

  // Names the three layers; harmless to repeat. Each accessor below does it first.
  static void Define();
  static int Player();
  static int Yeti();
  static int ScreenEdge();
  // The filter bit of one of them, for ray casts.
  static uint32_t Mask(int layer);
};

}  // namespace fl
