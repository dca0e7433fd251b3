/*
 * Turns a run number and the player's progress into the button's label, picture, tint, size and
 * whether it can be pressed. SetLevelNum does all of this afresh on each call, since the same
 * button is reused for different runs, and RefreshState repeats it for the current one. Awake
 * finds the parts and connects the press to LoadLevel, which uses the number stored last.
 */
#include "frontend/MapLevelButton.h"

#include <charconv>

#include "audio/SoundManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/MapButton.h"
#include "frontend/SceneManager.h"
#include "progress/ProgressManager.h"
#include "race/LevelLoader.h"
#include "world/MapSpawner.h"

namespace fl {

void MapLevelButton::Awake() {
  FindParts();
  if (button != nullptr) {
    // The listener holds a handle instead of a bare pointer, so a press after this component is
    // destroyed does nothing.
    Handle<MapLevelButton> self(this);
    button->onClick.AddListener([self]() {
      if (MapLevelButton* b = self.Get()) b->LoadLevel();
    });
  }
}

void MapLevelButton::FindParts() {
  if (button == nullptr) button = gameObject().GetComponent<MapButton>();
  if (image == nullptr) image = gameObject().GetComponent<ui::Image>();
  if (text == nullptr) text = gameObject().GetComponentInChildren<Text>(true);
}

void MapLevelButton::SetLevelNum(int n) {
  levelNum_ = n;
  if (text != nullptr) {
    // Written in place: a run number always fits the label's own small buffer.
    char digits[16];
    // Runs count from 0 but labels from 1, so run 0 reads "1".
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n + 1);
    if (ec == std::errc()) text->text.assign(digits, end);
  }
  const ProgressManager* progress = ProgressManager::Instance();
  Transform& t = transform();
  if (MapSpawner::Current() == Mountain::challenge) {
    t.SetLocalScale({1.0f, 1.0f, 1.0f});
    if (image != nullptr) image->sprite = skullSprite;
    // Challenges are open up to and including the highest one reached. Without a progress manager
    // they are all locked.
    if (progress == nullptr || n > progress->GetChallengeHighest()) {
      Inactive(true);
      return;
    }
    if (button != nullptr) button->interactable = true;
    // Hard is tested before easy, so a run completed both ways shows the hard tint.
    if (image != nullptr)
      image->color = progress->IsChallengeHardComplete(n)   ? challengeHardColour
                     : progress->IsChallengeEasyComplete(n) ? challengeEasyColour
                                                            : challengeOpenColour;
    return;
  }
  const LevelLoader* levels = LevelLoader::Instance();
  const bool hard = levels != nullptr && levels->IsHardLevel(n);
  if (image != nullptr) image->sprite = hard ? hardSprite : normalSprite;
  // Chosen before the progress is compared, because Inactive reads the inactive colour from here.
  currActiveColour_ = hard ? hardActiveColour : activeColour;
  currCompleteColour_ = hard ? hardCompleteColour : completeColour;
  currInactiveColour_ = hard ? hardInactiveColour : inactiveColour;
  // With a highest run of 12, run 11 is complete, 12 is current and enlarged, and 13 is locked.
  // Without a progress manager run 0 is the current one.
  const int h = progress != nullptr ? progress->currentHighestLevel : 0;
  if (n < h) {
    if (button != nullptr) button->interactable = true;
    t.SetLocalScale({1.0f, 1.0f, 1.0f});
    if (image != nullptr) image->color = progress->IsAPlus(n) ? perfectColour : currCompleteColour_;
  } else if (n == h) {
    if (button != nullptr) button->interactable = true;
    // No run follows the last one, so it would stay enlarged as current for good; the finished
    // ending gives it the perfect look instead.
    if (n == FINAL_RUN && progress != nullptr && progress->endingCompleted) {
      t.SetLocalScale({1.0f, 1.0f, 1.0f});
      if (image != nullptr) image->color = perfectColour;
    } else {
      t.SetLocalScale({CURRENT_SCALE, CURRENT_SCALE, 1.0f});
      if (image != nullptr) image->color = currActiveColour_;
    }
  } else {
    Inactive(false);
  }
}

void MapLevelButton::Inactive(bool challenge) {
  if (button != nullptr) button->interactable = false;
  if (image != nullptr) image->color = challenge ? challengeInactiveColour : currInactiveColour_;
  // The size is reset because this button may have been showing the enlarged current run before it
  // was given this one.
  transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void MapLevelButton::LoadLevel() {
  // A touch that scrolled the map ends here, before both the load and the click sound.
  if (button != nullptr && button->moved) return;
  if (SceneManager* scenes = SceneManager::Instance()) scenes->LoadLevel(levelNum_);
  if (SoundManager* sound = SoundManager::Instance()) sound->ButtonSwitch();
}

void MapLevelButton::RemapReferences(const CloneMap& map) {
  map.Remap(text);
  map.Remap(button);
  map.Remap(image);
}

}  // namespace fl
