#pragma once
// A simple projectile: once switched on it flies along its facing for its distance, then leaves an
// explosion where it stopped and goes back to its pool.

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace fl {

class SceneObject;

class Bullet : public Component {
 public:
  SceneObject* explosionTemplate = nullptr;  // an Explosion template
  float shootDistance = 10.0f;
  float shootSpeed = 40.0f;

  void OnEnable() override;
  void OnDisable() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  Sequence Fly();
};

}  // namespace fl
