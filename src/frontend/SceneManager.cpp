#include "frontend/SceneManager.h"

#include "audio/SoundManager.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "online/AdManager.h"
#include "progress/RankRewardController.h"
#include "race/GM.h"
#include "world/MapSpawner.h"

namespace fl {

namespace {
bool IsOn(const SceneObject* o) {
  return o != nullptr && o->activeInHierarchy();
}
}  // namespace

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

void SceneManager::Update() {
  if (Input::GetKeyUp(KeyCode::Escape)) ManageBackButton();
  backButtonTimer -= Time::deltaTime();
}

void SceneManager::ManageBackButton() {
  if (backButtonTimer >= 0.0f) return;
  SoundManager* sound = SoundManager::Instance();
  const bool gameOn = gameRoot == nullptr || gameRoot->activeInHierarchy();
  if (!gameOn) {
    if (MapSpawner::Current() != Mountain::story) {
      if (MapSpawner* map = MapSpawner::Instance()) map->SetZenMountain();
      if (sound != nullptr) sound->ButtonChallengeSelective();
    }
    return;
  }
  if (const AdManager* ads = AdManager::Instance(); ads != nullptr && ads->adShowing) return;
  GM* gm = GM::Instance();
  if (gm == nullptr) return;
  if (IsOn(gm->pauseButton)) {
    gm->Pause();
    if (sound != nullptr) sound->ButtonBack();
  } else if (gm->paused) {
    gm->Resume();
    if (sound != nullptr) sound->ButtonForward();
  } else if (IsOn(gm->rankUpRoot)) {
    if (RankRewardController* rewards = RankRewardController::Instance()) rewards->RankUpFinished();
    if (sound != nullptr) sound->ButtonForward();
    backButtonTimer = BACK_BUTTON_GUARD;
  } else if (IsOn(gm->options)) {
    gm->Menu(false, 0);
    if (sound != nullptr) sound->ButtonBack();
  }
}

void SceneManager::RemapReferences(const CloneMap& map) {
  map.Remap(mapRoot);
  map.Remap(gameRoot);
}

}  // namespace fl
