#include "online/AdManager.h"

#include "race/GM.h"

namespace fl {

void AdManager::DisplayRewardedAd() {
  if (GM* gm = GM::Instance()) gm->SkipLevel();
}

void AdManager::ShowAd(bool /*showCasino*/) {}

}  // namespace fl
