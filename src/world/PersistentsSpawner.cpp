/*
 * Awake runs the same check for each manager in turn: look for one in the scene, and instantiate
 * its template only if none is found.
 */
#include "world/PersistentsSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "progress/ProgressManager.h"
#include "race/GameStats.h"
#include "race/LevelLoader.h"

namespace fl {

namespace {

template <class T>
void SpawnUnlessPresent(Scene& scene, SceneObject* original, const char* what) {
  // Passing true also counts switched-off objects, so a disabled manager does not get a second
  // copy.
  if (!scene.FindAll<T>(true).empty()) return;
  if (original == nullptr) {
    Log::WarningF("There is no {} in the scene and no template to make one from.", what);
    return;
  }
  scene.Instantiate(*original);
}

}  // namespace

void PersistentsSpawner::Awake() {
  Scene& scene = gameObject().scene();
  SpawnUnlessPresent<ProgressManager>(scene, progressManagerTemplate, "ProgressManager");
  SpawnUnlessPresent<GameStats>(scene, gameStatsTemplate, "GameStats");
  SpawnUnlessPresent<LevelLoader>(scene, levelLoaderTemplate, "LevelLoader");
}

}  // namespace fl
