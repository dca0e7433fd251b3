#include "frontend/SceneManager.h"

#include "engine/core/Log.h"

namespace fl {

// The map and the other screens come with the screen flow.
void SceneManager::LoadLevel(int /*levelNum*/) {}
void SceneManager::LoadEndless(bool /*hard*/) {}
void SceneManager::LoadDailyRace() {}

void SceneManager::LoadMap(bool switchMountain, int switchTarget) {
  Log::MessageF("Map requested (switch mountain {}, target {}); there is no map screen yet.", switchMountain,
                switchTarget);
}

void SceneManager::ShowControlOptions() {}
void SceneManager::SetSwipeMode(bool /*swipe*/) {}

}  // namespace fl
