#pragma once
// Animates the object it sits on for ever — a swaying sign, a bobbing bird, a pulsing marker — between
// authored from and to values of its position, rotation and scale. Only the properties whose from and to
// differ are animated; each follows Auto::Wave (a smooth swing) or Auto::Loop (a saw-tooth) of the game clock
// with period `duration`, shifted by `offset` of a period, so several movers can be set out of step.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace fl {

class AutoMover : public Component {
 public:
  enum class MoveType { Loop = 0, Wave = 1 };

  // Authored.
  MoveType moveType = MoveType::Loop;
  float duration = 0.0f;
  float offset = 0.0f;
  // Added to the starting local position.
  glm::vec3 fromPosition{0.0f};
  glm::vec3 toPosition{0.0f};
  // Euler angles in degrees, turned after the starting local rotation.
  glm::vec3 fromRotation{0.0f};
  glm::vec3 toRotation{0.0f};
  // Absolute local scales.
  glm::vec3 fromScale{1.0f};
  glm::vec3 toScale{1.0f};

  void Start() override;

 private:
  Sequence MovePosition(glm::vec3 from, glm::vec3 to);
  Sequence MoveRotation(glm::quat from, glm::quat to);
  Sequence MoveScale(glm::vec3 from, glm::vec3 to);
  // The blend of the frame for this mover's type.
  template <class V>
  V Blend(const V& from, const V& to) const;
};

}  // namespace fl
