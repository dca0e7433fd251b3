#pragma once
// A self-replicating gate marker: once the skier passes below it, it lays a copy of itself further down
// the slope at a random side position (left of centre for red, right for blue), and it goes back to its
// pool once it is well above the skier. A course without end for menus and demonstrations.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "race/FlagColour.h"

namespace fl {

class PoleSet : public Component {
 public:
  // The copy is laid this far below the marker.
  static constexpr float SPACING = 26.0f;
  // A marker this far above the skier is recycled.
  static constexpr float RECYCLE_HEIGHT = 10.0f;

  bool passed = false;
  FlagColour colour = FlagColour::red;

  // Where the next copy goes for a marker at height y: x a random whole number in -10..-1 for red or
  // 0..9 for blue.
  static glm::vec3 NextPosition(FlagColour colour, float y);

  void OnEnable() override;
  void Update() override;
};

}  // namespace fl
