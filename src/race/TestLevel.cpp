#include "race/TestLevel.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "race/GM.h"

namespace fl {

void TestLevel::Awake() {
  Scene* scene = Scene::Current();
  // A race switched off with its root still counts: the scene has its own.
  if (scene == nullptr || !scene->FindAll<GM>(true).empty()) return;
  if (!loadGameScene) {
    Log::WarningF("TestLevel: the scene \"{}\" cannot be loaded here", GAME_SCENE);
    return;
  }
  Log::MessageF("TestLevel: loading the scene \"{}\"", GAME_SCENE);
  loadGameScene(*scene);
}

}  // namespace fl
