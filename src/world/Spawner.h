#pragma once
// Warms the gate flags' pools when it is created, so laying a course's gates takes flags from the pools
// instead of making new ones.

#include "engine/core/Component.h"

namespace fl {

class SceneObject;

class Spawner : public Component {
 public:
  // Flags made ahead of play for each colour.
  static constexpr int POOL_SIZE = 10;

  SceneObject* redPole = nullptr;
  SceneObject* bluePole = nullptr;
  float spawnTime = 1.0f;
  float timer = 0.0f;
  bool spawnRed = false;

  void Awake() override;
};

}  // namespace fl
