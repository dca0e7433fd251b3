/*
 * Keeps the map screen's widgets in step with the player's progress and the current mountain.
 * SetupUI fills the counters and RefreshMapUI sets the tabs and panels when asked, while Update
 * decides again on each call which shortcut buttons are on screen. The Move methods give the
 * camera target a height read from a run button, the same measure that Update compares with the
 * target's position.
 */
#include "frontend/MapUI.h"

#include "story/LarryAdviceManager.h"

#include <string>

#include "cameras/MapCameraTarget.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/SceneManager.h"
#include "progress/ProgressManager.h"
#include "world/MapSpawner.h"

namespace fl {

namespace {

void SetText(Text* label, const std::string& text) {
  if (label != nullptr && label->text != text) label->text = text;
}

void SetOn(SceneObject* o, bool on) {
  if (o != nullptr && o->activeSelf() != on) o->SetActive(on);
}

void Tint(ui::Image* image, const glm::vec4& colour) {
  if (image != nullptr) image->color = colour;
}

// Without a spawner the answer is 0, the same height that MoveToTop uses.
float ButtonY(int run) {
  const MapSpawner* map = MapSpawner::Instance();
  return map != nullptr ? map->GetButtonPositionAtIndex(run).y : 0.0f;
}

}  // namespace

void MapUI::Awake() {
  SetupUI();
  RefreshMapUI();
}

void MapUI::SetupUI() {
  const ProgressManager* progress = ProgressManager::Instance();
  if (progress == nullptr) return;
  // Runs are indexed from zero and shown from one, so index 6 reads "7".
  SetText(noAPlusText, std::to_string(progress->firstAPlus + 1));
  SetText(latestText, std::to_string(progress->currentHighestLevel + 1));
  SetText(rankText, std::to_string(progress->GetRank()));
  const bool advice = progress->IsLarryAdviceUnlocked();
  if (goldButton != nullptr) {
    if (auto* rect = goldButton->gameObject().GetComponent<RectTransform>())
      rect->anchoredPosition.y = advice ? GOLD_Y_WITH_ADVICE : GOLD_Y;
  }
  if (larryButton != nullptr) SetOn(&larryButton->gameObject(), advice);
}

void MapUI::Tab(Button* button, RectTransform* parent, bool current) {
  if (parent != nullptr) parent->anchoredPosition.y = current ? TAB_DOWN : 0.0f;
  // The tab of the mountain already shown stops taking presses until another one is current.
  if (button != nullptr) button->interactable = !current;
}

void MapUI::RefreshMapUI() {
  const Mountain mountain = MapSpawner::Current();
  Tab(storyButton, storyParent, mountain == Mountain::story);
  Tab(challengeButton, challengeParent, mountain == Mountain::challenge);
  Tab(timeButton, timeParent, mountain == Mountain::endless);
  const ProgressManager* progress = ProgressManager::Instance();
  SetOn(challengeProgressRoot, mountain == Mountain::challenge);
  // The map world stays off when the map could not be built (its notice shows instead).
  const MapSpawner* map = MapSpawner::Instance();
  // A scene without a spawner counts as built, so the world and the buttons are not hidden for
  // want of one.
  const bool built = map == nullptr || map->built();
  SetOn(mapWorld, mountain != Mountain::endless && built);
  SetOn(buttonLayer, mountain != Mountain::endless && built);
  SetOn(infiniteModeButtons, mountain == Mountain::endless);
  if (mountain == Mountain::challenge && progress != nullptr) {
    SetText(challengeGoldText, std::to_string(progress->challengeEasyCount) + "/40");
    SetText(challengeRedText, std::to_string(progress->challengeGoldCount) + "/40");
  }
  // Only the endless panel is tinted below. Without progress its colours stay as they are.
  if (mountain != Mountain::endless || progress == nullptr) return;

  // Red is tested before gold, so a mode that has both takes hardCompleteColor. The argument picks
  // the mode: false for normal, true for hard.
  if (progress->IsEndlessRedComplete(false)) {
    Tint(infiniteNormalImage, hardCompleteColor);
  } else if (progress->IsEndlessGoldComplete(false)) {
    Tint(infiniteNormalImage, easyCompleteColor);
  } else {
    Tint(infiniteNormalImage, unlockedColor);
  }
  bool locked = false;
  if (progress->IsEndlessRedComplete(true)) {
    Tint(infiniteHardImage, hardCompleteColor);
  } else if (progress->IsEndlessGoldComplete(true)) {
    Tint(infiniteHardImage, easyCompleteColor);
  } else if (!progress->endingCompleted) {
    locked = true;
    Tint(infiniteHardImage, lockedColor);
    Tint(infiniteBarImage, lockedColor);
  } else {
    Tint(infiniteHardImage, unlockedColor);
  }
  SetOn(infiniteHardLocked, locked);
  SetOn(infiniteHardUnlocked, !locked);
  // The bar is grey or white by the lock alone; the completion colours do not reach it.
  if (!locked) Tint(infiniteBarImage, unlockedColor);
}

void MapUI::SetOnScreen(Animator* animator, bool on) {
  if (animator != nullptr && animator->GetBool("OnScreen") != on) animator->SetBool("OnScreen", on);
}

void MapUI::Update() {
  const ProgressManager* progress = ProgressManager::Instance();
  // Both shortcuts measure against the story mountain's buttons, so anywhere else they are sent
  // off screen.
  if (MapSpawner::Current() != Mountain::story || progress == nullptr || cameraTarget == nullptr) {
    SetOnScreen(latestButton, false);
    SetOnScreen(goldButton, false);
  } else {
    const float target = cameraTarget->transform().position().y;
    // Heights fall going down the mountain. With the target at -200 the limit is -700: a latest
    // run at -900 brings the button in, one at -600 does not. A run above the view never does.
    SetOnScreen(latestButton, ButtonY(progress->currentHighestLevel) < target - SHORTCUT_DISTANCE);
    const int gold = progress->firstAPlus;
    bool goldOn = false;
    if (gold >= 0) {
      const float y = ButtonY(gold);
      // Near is a band of 500 to either side. With the target at -1000, a button at -600 is near
      // and one at -400 is not.
      const bool near = target - SHORTCUT_DISTANCE < y && y < target + SHORTCUT_DISTANCE;
      // When both shortcuts would lead to the same run, the gold one stays away.
      goldOn = !near && gold != progress->currentHighestLevel;
    }
    SetOnScreen(goldButton, goldOn);
  }
  // The advice button slides in while Larry has something new to say.
  if (larryButton != nullptr && larryButton->gameObject().activeInHierarchy()) {
    const LarryAdviceManager* larry = LarryAdviceManager::Instance();
    SetOnScreen(larryButton, larry != nullptr && larry->IsFlashing());
  }
}

void MapUI::MoveToTop() {
  if (cameraTarget != nullptr) cameraTarget->SetTargetPos(0.0f);
}

void MapUI::MoveToFirstAPlus() {
  const ProgressManager* progress = ProgressManager::Instance();
  // A negative firstAPlus means there is no such run, and the camera keeps its target.
  if (cameraTarget != nullptr && progress != nullptr && progress->firstAPlus >= 0)
    cameraTarget->SetTargetPos(ButtonY(progress->firstAPlus));
}

void MapUI::MoveToLatest() {
  const ProgressManager* progress = ProgressManager::Instance();
  if (cameraTarget != nullptr && progress != nullptr)
    cameraTarget->SetTargetPos(ButtonY(progress->currentHighestLevel));
}

void MapUI::ShowControlOptions() {
  if (SceneManager* scenes = SceneManager::Instance()) scenes->ShowControlOptions();
}

void MapUI::RemapReferences(const CloneMap& map) {
  // Every scene pointer of the class is listed here, so a new pointer field needs its own line.
  map.Remap(cameraTarget);
  map.Remap(noAPlusText);
  map.Remap(latestText);
  map.Remap(rankText);
  map.Remap(latestButton);
  map.Remap(goldButton);
  map.Remap(larryButton);
  map.Remap(storyButton);
  map.Remap(challengeButton);
  map.Remap(timeButton);
  map.Remap(storyParent);
  map.Remap(challengeParent);
  map.Remap(timeParent);
  map.Remap(challengeProgressRoot);
  map.Remap(challengeGoldText);
  map.Remap(challengeRedText);
  map.Remap(infiniteModeButtons);
  map.Remap(infiniteHardLocked);
  map.Remap(infiniteHardUnlocked);
  map.Remap(infiniteHardImage);
  map.Remap(infiniteNormalImage);
  map.Remap(infiniteBarImage);
  map.Remap(mapWorld);
  map.Remap(buttonLayer);
}

}  // namespace fl
