#pragma once
// A bird that bursts out of a tree when the skier or a yeti comes near. For now it only remembers which
// way up the slope its flock flies; the flight itself comes later.

#include "engine/core/Component.h"

namespace fl {

class Bird : public Component {
 public:
  // +1 up the screen, -1 down; the tree gives the whole flock the same direction.
  int vertDir = 1;
};

}  // namespace fl
