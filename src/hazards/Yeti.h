#pragma once
// The simple pursuer the scene's authors can place: once the run has started it heads straight for the
// skier, and touching the skier ends the run.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace fl {

class Transform;

class Yeti : public Component {
 public:
  Transform* player = nullptr;  // found when it starts
  glm::vec2 velocity{0.0f, 0.0f};
  float acceleration = 10.0f;  // added per step, not scaled by time
  float maxSpeed = 10.0f;
  glm::vec3 startPos{0.0f};

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider2D& other) override;
  // Back to where it started.
  void ResetLevel();
};

}  // namespace fl
