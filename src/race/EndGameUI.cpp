/*
 * Turns the end panel's named animation events into money label updates and sounds. A money event
 * bumps its label, has GM change the shown amount and then plays a sound; GM owns the running
 * count, and its blockShopButtonAppearing flag switches the money events off. The constructor
 * registers the events by name, so those names must match the ones the animations use.
 */
#include "race/EndGameUI.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Animator.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"

namespace fl {

EndGameUI::EndGameUI() {
  RegisterInvokable<&EndGameUI::AddMoney>("AddMoney");
  RegisterInvokable<&EndGameUI::GoldMoney>("GoldMoney");
  RegisterInvokable<&EndGameUI::FinishGoldSound>("FinishGoldSound");
  RegisterInvokable<&EndGameUI::DiamondSound>("DiamondSound");
}

void EndGameUI::AddMoney() {
  GM* gm = GM::Instance();
  if (gm == nullptr || gm->blockShopButtonAppearing) return;
  if (rewardMoney != nullptr) rewardMoney->SetTrigger("AddMoney");
  gm->UpdateMoneyRaceComplete();
  if (SoundManager* sound = SoundManager::Instance()) sound->AddMoney();
}

void EndGameUI::GoldMoney() {
  GM* gm = GM::Instance();
  if (gm == nullptr || gm->blockShopButtonAppearing) return;
  if (goldMoney != nullptr) goldMoney->SetTrigger("AddMoney");
  gm->UpdateMoney();
  if (SoundManager* sound = SoundManager::Instance()) sound->AddMoreMoney();
}

void EndGameUI::FinishGoldSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->FinishGold();
}

void EndGameUI::DiamondSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->DiamondLevel();
}

// Whole steps only: with 27 coins owed and a hard run's step of 5 it gives 5 events, and GoldMoney
// makes up the last 2 by showing the saved balance.
int EndGameUI::CoinsToCount() {
  const GM* gm = GM::Instance();
  const ProgressManager* progress = ProgressManager::Instance();
  if (gm == nullptr || progress == nullptr || gm->blockShopButtonAppearing) return 0;
  const int owed = progress->currency - gm->preRewardMoney;
  return std::max(0, owed) / gm->MoneyStep();
}

void EndGameUI::RemapReferences(const CloneMap& map) {
  map.Remap(rewardMoney);
  map.Remap(goldMoney);
}

}  // namespace fl
