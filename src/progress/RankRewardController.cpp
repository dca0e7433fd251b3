#include "progress/RankRewardController.h"

#include "progress/ProgressManager.h"

namespace fl {

void RankRewardController::RankUp(int rank) {
  ProgressManager* progress = ProgressManager::Instance();
  if (progress == nullptr || rank < 1) return;
  const auto entry = static_cast<std::size_t>(rank - 1);
  challengeUnlock =
      entry < progress->rankRewards.size() && progress->rankRewards[entry] == RankReward::challengeUnlock;
  if (challengeUnlock) return;
  unlockID = progress->UnlockRandomItem();
}

// The reveal's screen comes with the gear and rewards screens.
void RankRewardController::RankUpFinished() {}

}  // namespace fl
