/*
 * Start sets the marker up, then Update compares heights each frame until the skier is below it.
 * That moment shows the next hint once and latches passed. Calling SetupTutorial again rearms the
 * marker.
 */
#include "race/TutorialController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Animator.h"
#include "race/GM.h"
#include "skier/Player.h"

namespace fl {

bool TutorialController::Wanted(bool swipeKind) {
  const GM* gm = GM::Instance();
  const bool tutorialActive = gm != nullptr && gm->tutorialActive;
  // Swipe markers are wanted while tutorialActive is false, the others while it is true; a missing
  // GM counts as false.
  return tutorialActive != swipeKind;
}

void TutorialController::Start() {
  if (swipe && animator != nullptr) animator->SetTrigger("Swipe");
  SetupTutorial();
}

void TutorialController::SetupTutorial() {
  if (firstTutorial && Wanted(swipe)) {
    ActiveTutorial();
  } else if (tutorial != nullptr) {
    tutorial->SetActive(false);
  }
  passed = false;
}

void TutorialController::ActiveTutorial() {
  if (tutorial != nullptr) tutorial->SetActive(true);
  if (swipe && animator != nullptr) animator->SetTrigger("Swipe");
}

void TutorialController::Update() {
  if (passed) return;
  const Player* player = Player::Instance();
  if (player == nullptr) return;
  if (player->transform().position().y >= transform().position().y) return;
  // The next marker is shown on this marker's swipe flag, without consulting its own.
  if (nextTutorial != nullptr && Wanted(swipe)) nextTutorial->ActiveTutorial();
  // A hint that is not a swipe stays visible after passing.
  if (swipe && tutorial != nullptr) tutorial->SetActive(false);
  passed = true;
}

void TutorialController::RemapReferences(const CloneMap& map) {
  map.Remap(tutorial);
  map.Remap(nextTutorial);
  map.Remap(animator);
}

}  // namespace fl
