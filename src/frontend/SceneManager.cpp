#include "frontend/SceneManager.h"

#include "audio/SoundManager.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "frontend/ScreenReport.h"
#include "online/AdManager.h"
#include "progress/RankRewardController.h"
#include "race/GM.h"
#include "race/LevelLoader.h"
#include "world/MapSpawner.h"

namespace fl {

namespace {
bool IsOn(const SceneObject* o) {
  return o != nullptr && o->activeInHierarchy();
}
}  // namespace

// A run tapped on the map: the map is put away and the run laid and set up on the race as it is today.
// The run panel, the transitions and the other screens come with the screen flow.
void SceneManager::LoadLevel(int levelNum) {
  const Mountain mountain = MapSpawner::Current();
  if (mountain == Mountain::endless) {
    Log::MessageF("Run {} was tapped on the endless mountain, which starts from its own panel", levelNum);
    return;
  }
  LevelLoader* loader = LevelLoader::Instance();
  if (loader == nullptr) return;
  if (levelNum < 0 || levelNum >= loader->LevelCount()) {
    Log::ErrorF("There is no {} run {} to open: the table holds {} runs", ScreenReport::NameOf(mountain),
                levelNum, loader->LevelCount());
    return;
  }
  currLevel = levelNum;
  setMenuPos = true;
  if (mapRoot != nullptr) mapRoot->SetActive(false);
  if (gameRoot != nullptr) gameRoot->SetActive(true);
  // Found once the game root is on.
  GM* gm = GM::Instance();
  if (gm == nullptr) return;
  gm->currentLevelStartPoint = glm::vec2(0.0f);
  loader->LoadLevel(levelNum);
  gm->StartGM(levelNum, false);
  ScreenReport::Shown("race", mountain, levelNum);
}

void SceneManager::LoadEndless(bool /*hard*/) {}
void SceneManager::LoadDailyRace() {}

void SceneManager::LoadMap(bool switchMountain, int switchTarget) {
  Log::MessageF("Map requested (switch mountain {}, target {}); there is no map screen yet.", switchMountain,
                switchTarget);
}

void SceneManager::ShowControlOptions() {}
void SceneManager::SetSwipeMode(bool /*swipe*/) {}

void SceneManager::Start() {
  SoundManager::ApplyMute();
}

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
