#pragma once
// The simple pursuer the scene's authors can place: once the run has started it heads straight for the
// skier, and touching the skier brings the skier down and ends the try (on the endless mountain it ends
// the run and shows its results, as any crash there does).

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace fl {

class Animator;
class Transform;

class Yeti : public Component {
 public:
  Transform* player = nullptr;  // found when it starts
  glm::vec2 velocity{0.0f, 0.0f};
  float acceleration = 10.0f;  // added per step, not scaled by time
  float maxSpeed = 10.0f;
  glm::vec3 startPos{0.0f};
  Animator* anim = nullptr;  // float "Speed" (authored; none: no animation)

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider2D& other) override;
  // Back to where it started.
  void ResetLevel();
  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl
