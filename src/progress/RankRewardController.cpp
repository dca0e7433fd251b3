/*
 * Runs the rank-up screen from its opening to its close. RankUp settles the old and new rank,
 * gives the reward as an item or as challenge runs, reports achievements and starts the wait that
 * turns the buttons on. What was given stays in unlockID, challengeUnlock and rewardRank_, which
 * EquipUnlockItem reads when the player presses the button. Closing goes through RankUpFinished,
 * which refills the rank bar and schedules DisableRankUpScreen to put the parts back for the next
 * rank-up.
 */
#include "progress/RankRewardController.h"

#include <algorithm>
#include <cctype>

#include "audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Auto.h"
#include "frontend/ScreenReport.h"
#include "online/SocialManager.h"
#include "progress/BodyListElement.h"
#include "progress/GearListElement.h"
#include "progress/HatListElement.h"
#include "progress/InventoryManager.h"
#include "progress/InventoryMenu.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"
#include "race/NextButton.h"
#include "skier/Player.h"
#include "world/MapSpawner.h"

namespace fl {

namespace {

std::string Upper(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF, which a plain char can hold for bytes outside ASCII.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

void SetText(Text* t, const std::string& s) {
  if (t != nullptr) t->text = s;
}

void SetOn(SceneObject* o, bool on) {
  if (o != nullptr) o->SetActive(on);
}

SoundManager* Sound() {
  return SoundManager::Instance();
}

}  // namespace

RankRewardController::RankRewardController() {
  // The name must match the string RankUpFinished passes to Invoke.
  RegisterInvokable<&RankRewardController::DisableRankUpScreen>("DisableRankUpScreen");
}

void RankRewardController::Start() {
  // Without a ProgressManager lastRank_ stays -1, and RankUp then starts its banner from rank - 1.
  if (const ProgressManager* progress = ProgressManager::Instance()) lastRank_ = progress->GetRank();
}

std::string RankRewardController::ChallengeRunsText(int rank) {
  // Integer division counts the challenge rewards so far, four runs each: rank 60 gives 10, so
  // "37-40". The result only makes sense for multiples of six.
  return std::to_string(rank / 6 * 4 - 3) + "-" + std::to_string(rank / 6 * 4);
}

int RankRewardController::FirstNewChallengeRun(int rank) {
  // Rank 18 gives 3 * 4 - 4 = 8, the ninth run. The guard keeps ranks below six from giving -4.
  return rank <= CHALLENGE_RANK ? 0 : rank / 6 * 4 - 4;
}

void RankRewardController::RankUp(int rank) {
  ProgressManager* progress = ProgressManager::Instance();
  if (progress == nullptr || rank < 1) return;
  // Must be read before lastRank_ is overwritten below. A player last shown at rank 4 who reaches
  // 7 sees 4 to 7; if the remembered rank is unset or not below the new one, the banner starts one
  // rank lower than the new rank.
  const int oldRank = lastRank_ >= 0 && lastRank_ < rank ? lastRank_ : rank - 1;
  lastRank_ = rank;
  shownOldRank_ = oldRank;
  rewardRank_ = rank;
  SetOn(rankUpScreen, true);
  SetOn(rankUpContent, true);
  if (rankUpAnimator != nullptr) rankUpAnimator->SetTrigger("RankUp");
  SetText(rankUpOldRankText, "LEVEL " + std::to_string(oldRank));
  SetText(rankUpNewRankText, "LEVEL " + std::to_string(rank));
  if (SoundManager* sound = Sound()) sound->RankUp();
  ScreenReport::Shown("rankup " + std::to_string(oldRank) + " " + std::to_string(rank));

  // Ranks below 1 were turned away above, so the subtraction can't wrap. A rank past the end of
  // rankRewards gets an item.
  const auto entry = static_cast<std::size_t>(rank - 1);
  const bool challenge =
      entry < progress->rankRewards.size() && progress->rankRewards[entry] == RankReward::challengeUnlock;
  if (challenge) {
    GiveChallengeReward(rank);
  } else {
    GiveItemReward();
  }
  ReportRankAchievements(oldRank, rank);
  // Closes both buttons and clears answering_, so the back key is ignored too until HoldButtons
  // has waited.
  SetAnswering(false);
  StartSequence(HoldButtons(), "HoldButtons");
}

void RankRewardController::GiveItemReward() {
  challengeUnlock = false;
  if (challengeRoot != nullptr) challengeRoot->SetActive(false);
  ProgressManager* progress = ProgressManager::Instance();
  // A reward costs nothing: the item is given, not bought.
  unlockID = progress != nullptr ? progress->UnlockRandomItem() : glm::ivec2(-1, 0);
  const InventoryManager* inventory = InventoryManager::Instance();
  const int kind = unlockID.x;
  // The kind is tested before it is passed to CountOf, and the index is held against that count
  // before it picks an entry from the lists below.
  if (kind < 0 || inventory == nullptr || unlockID.y >= inventory->CountOf(kind)) {
    // Category -1 makes EquipUnlockItem return without changing what is worn, even when the unlock
    // itself had returned an item.
    unlockID = {-1, 0};
    SetText(rankUpRewardText, "OUT OF GEAR");
    SetOn(gearButton, false);
    // Nothing to wear: only the close control is left.
    if (useButton != nullptr) useButton->gameObject().SetActive(false);
    return;
  }
  if (InventoryMenu* menu = InventoryMenu::Instance()) menu->AddItemToMenu(kind, unlockID.y);
  SetText(useButtonText, "USE");
  SetOn(gearButton, true);
  // Turned on again because an earlier reward may have found nothing left and hidden it.
  if (useButton != nullptr) useButton->gameObject().SetActive(true);
  const auto i = static_cast<std::size_t>(unlockID.y);
  glm::vec4 colour{1.0f};
  std::string name;
  // Categories are 0 for a hat, 1 for a body and anything else for gear. Only the matching view is
  // switched on; DisableRankUpScreen switched the others off when the last screen closed.
  if (kind == 0) {
    colour = inventory->hats[i].shopColour;
    name = inventory->hats[i].itemName;
    if (hatView != nullptr) {
      hatView->SetHat(&inventory->hats[i]);
      hatView->gameObject().SetActive(true);
      hatView->SetFocus(true);
    }
  } else if (kind == 1) {
    colour = inventory->bodies[i].shopColour;
    name = inventory->bodies[i].itemName;
    if (bodyView != nullptr) {
      bodyView->SetBody(&inventory->bodies[i]);
      bodyView->gameObject().SetActive(true);
      bodyView->SetFocus(true);
    }
  } else {
    colour = inventory->gear[i].shopColour;
    name = inventory->gear[i].itemName;
    if (gearView != nullptr) {
      gearView->SetGear(&inventory->gear[i]);
      gearView->gameObject().SetActive(true);
      gearView->SetFocus(true);
    }
  }
  if (backing != nullptr) backing->color = colour;
  if (banner != nullptr) banner->color = colour;
  SetText(rankUpRewardText, Upper(name));
  Log::MessageF("Rank reward: {}", name);
}

// Changes only the screen and the flag that EquipUnlockItem reads; nothing is saved here. unlockID
// keeps the value of an earlier item reward.
void RankRewardController::GiveChallengeReward(int rank) {
  SetText(useButtonText, "VIEW");
  challengeUnlock = true;
  SetOn(challengeRoot, true);
  if (backing != nullptr) backing->color = challengeColor;
  if (banner != nullptr) banner->color = challengeColor;
  // An item reward before this one may have left the gear button on.
  SetOn(gearButton, false);
  if (useButton != nullptr) useButton->gameObject().SetActive(true);
  if (rank == CHALLENGE_RANK) {
    SetText(challengeText, "CHALLENGE MOUNTAIN");
    SetText(rankUpRewardText, "");
  } else {
    SetText(challengeText, ChallengeRunsText(rank));
    SetText(rankUpRewardText, "NEW CHALLENGE RUNS");
  }
  // On the challenge mountain the next run, locked until now, can be skied.
  if (MapSpawner::Current() == Mountain::challenge) {
    if (const GM* gm = GM::Instance(); gm != nullptr && gm->nextButton != nullptr && gm->nextButton->button)
      gm->nextButton->button->interactable = true;
  }
}

// The old rank is excluded and the new one included: going from 5 to 7 passes 6, but going from 6
// to 7 does not, so an achievement isn't reported again at the next rank-up.
void RankRewardController::ReportRankAchievements(int oldRank, int rank) {
  SocialManager* social = SocialManager::Instance();
  if (social == nullptr) return;
  // Every rank the run passed counts, so a run that jumps over rank 6 still opens its achievement.
  const auto passed = [&](int r) { return oldRank < r && rank >= r; };
  if (passed(CHALLENGE_RANK)) social->ProgressAchievement(CHALLENGE_ACHIEVEMENT, 100.0f);
  if (passed(RANK_55)) social->ProgressAchievement(RANK_55_ACHIEVEMENT, 100.0f);
  if (passed(RANK_110)) social->ProgressAchievement(RANK_110_ACHIEVEMENT, 100.0f);
}

Sequence RankRewardController::HoldButtons() {
  // answerDelay is in seconds, 1.2 unless authored otherwise.
  co_await WaitForSecondsRealtime{answerDelay};
  SetAnswering(true);
}

// Keeps the flag and both buttons in step. The flag is needed besides the buttons because the back
// key reaches RankUpFinished without pressing one.
void RankRewardController::SetAnswering(bool answer) {
  answering_ = answer;
  if (useButton != nullptr) useButton->interactable = answer;
  if (closeButton != nullptr) closeButton->interactable = answer;
}

void RankRewardController::EquipUnlockItem() {
  if (!answering_) return;
  // Tested before unlockID, which may still name an item from an earlier rank-up that this press
  // must not put on.
  if (challengeUnlock) {
    const bool onChallenge = MapSpawner::Current() == Mountain::challenge;
    // The target run is set before Menu is called below. Rank 12 gives 4, the run numbered 5 on
    // screen.
    if (MapSpawner* map = MapSpawner::Instance()) map->challengeTarget = FirstNewChallengeRun(rewardRank_);
    if (SoundManager* sound = Sound()) sound->ButtonForward();
    // This works only while answering_ is true, which the check at the top has made sure of.
    RankUpFinished();
    if (GM* gm = GM::Instance()) gm->Menu(!onChallenge, 1);
    return;
  }
  InventoryManager* inventory = InventoryManager::Instance();
  const int kind = unlockID.x;
  if (inventory == nullptr || kind < 0) return;
  // The new selection goes in first; the skier is dressed and the selection saved after it.
  if (kind == 0) inventory->currHat = unlockID.y;
  if (kind == 1) inventory->currBody = unlockID.y;
  if (kind == 2) inventory->currGear = unlockID.y;
  if (Player* skier = gameObject().scene().Find<Player>()) skier->DressInEquipped();
  if (SoundManager* sound = Sound()) sound->ButtonSwitch();
  inventory->SaveSelection();
  SetText(useButtonText, "WORN");
  // Only this button is shut, so the item can't be put on twice while the close control still
  // answers.
  if (useButton != nullptr) useButton->interactable = false;
}

void RankRewardController::RankUpFinished() {
  if (!answering_) return;
  if (rankUpAnimator != nullptr) rankUpAnimator->SetTrigger("RankUpFinished");
  const ProgressManager* progress = ProgressManager::Instance();
  if (rankFill != nullptr) {
    // The bar starts again from empty and grows to the fill of the current rank in half a second.
    // A fill still running from an earlier close is stopped first, so that two sequences don't
    // drive the same scale.
    rankFill->SetLocalScale({0.0f, 1.0f, 1.0f});
    StopSequence("RankFill");
    StartSequence(
        Auto::ScaleTo(*rankFill, {progress != nullptr ? progress->GetRankBarFill() : 0.0f, 1.0f, 1.0f}, 0.5f,
                      EaseType::SineInOut),
        "RankFill");
  }
  SetText(rankText, "LEVEL " + std::to_string(progress != nullptr ? progress->GetRank() : 0));
  // The screen stays up for 0.3 seconds after the closing trigger, and is then hidden by name
  // through the invokable registered in the constructor.
  Invoke("DisableRankUpScreen", 0.3f);
}

void RankRewardController::DisableRankUpScreen() {
  if (darkenLayer != nullptr) darkenLayer->color = glm::vec4(0.0f);
  if (backing != nullptr) {
    // A backing with a RectTransform is parked through its anchored position, any other through
    // its local position. Only x changes either way.
    if (auto* r = backing->gameObject().GetComponent<RectTransform>()) {
      r->anchoredPosition.x = backingParkedX;
    } else {
      glm::vec3 p = backing->transform().localPosition();
      p.x = backingParkedX;
      backing->transform().SetLocalPosition(p);
    }
  }
  // All three views are hidden, whichever one the reward used, so the next item reward shows just
  // its own.
  if (hatView != nullptr) hatView->gameObject().SetActive(false);
  if (bodyView != nullptr) bodyView->gameObject().SetActive(false);
  if (gearView != nullptr) gearView->gameObject().SetActive(false);
  SetOn(challengeRoot, false);
  SetOn(rankUpContent, false);
  SetOn(rankUpScreen, false);
  // Puts the old rank's label back at its authored place, from which the next banner starts.
  if (rankUpOldRankText != nullptr) {
    if (auto* r = rankUpOldRankText->gameObject().GetComponent<RectTransform>())
      r->anchoredPosition = oldRankTextPosition;
  }
}

// This and the two cues below only play a sound; they touch neither the reward nor the buttons.
void RankRewardController::RewardChangeShoowsh() {
  if (SoundManager* sound = Sound()) sound->RankUpSlide();
}
void RankRewardController::RewardDing1() {
  if (SoundManager* sound = Sound()) sound->RankUpPop();
}
void RankRewardController::RewardDing2() {
  if (SoundManager* sound = Sound()) sound->RankUpPrize();
}

// Covers every pointer member of the class. A new one must be added here too, or a cloned screen
// would go on using the object of the one it was copied from.
void RankRewardController::RemapReferences(const CloneMap& map) {
  map.Remap(rankUpAnimator);
  map.Remap(rankUpOldRankText);
  map.Remap(rankUpNewRankText);
  map.Remap(rankUpRewardText);
  map.Remap(rankFill);
  map.Remap(rankText);
  map.Remap(backing);
  map.Remap(banner);
  map.Remap(hatView);
  map.Remap(bodyView);
  map.Remap(gearView);
  map.Remap(challengeRoot);
  map.Remap(challengeText);
  map.Remap(useButtonText);
  map.Remap(gearButton);
  map.Remap(darkenLayer);
  map.Remap(rankUpScreen);
  map.Remap(rankUpContent);
  map.Remap(useButton);
  map.Remap(closeButton);
}

}  // namespace fl
