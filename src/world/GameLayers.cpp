/*
 * Registers three fixed layer numbers under their names; a function-local static runs the
 * registration once, however often the accessors call Define on their way to returning a number.
 */
#include "world/GameLayers.h"

#include "engine/physics/Layers.h"

namespace fl {

void GameLayers::Define() {
  static const bool named = [] {
    Layers::Define(PLAYER, "Player");
    Layers::Define(YETI, "Yeti");
    Layers::Define(SCREEN_EDGE, "ScreenEdge");
    return true;
  }();
  (void)named;
}

int GameLayers::Player() {
  Define();
  return PLAYER;
}

int GameLayers::Yeti() {
  Define();
  return YETI;
}

int GameLayers::ScreenEdge() {
  Define();
  return SCREEN_EDGE;
}

uint32_t GameLayers::Mask(int layer) {
  Define();
  return Layers::Bit(layer);
}

}  // namespace fl
