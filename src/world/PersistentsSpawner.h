#pragma once
// Makes the long-lived managers exist exactly once: the saved progress, the statistics counters and the
// level table are each created from their template when it is created, unless the scene already has one
// (switched on or off).

#include "engine/core/Component.h"

namespace fl {

class SceneObject;

class PersistentsSpawner : public Component {
 public:
  // Templates carrying a ProgressManager, a GameStats and a LevelLoader.
  SceneObject* progressManagerTemplate = nullptr;
  SceneObject* gameStatsTemplate = nullptr;
  SceneObject* levelLoaderTemplate = nullptr;

  void Awake() override;
};

}  // namespace fl
