#pragma once
// A coin flip of where an object stands: when it starts, it moves to its other place half of the time.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace fl {

class RandomPosSwitch : public Component {
 public:
  // The other place, in world space.
  glm::vec3 altPos{0.0f};

  void Start() override;
};

}  // namespace fl
