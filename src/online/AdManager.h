#pragma once
// Adverts. The game shows none: a rewarded advert is always "ready" and grants its reward at once.

#include "foundation/Singleton.h"

namespace fl {

class AdManager : public Singleton<AdManager> {
 public:
  static constexpr const char* TypeName = "AdManager";

  bool adShowing = false;

  bool IsAdReady() const { return false; }
  bool IsRewardedAdReady() const { return true; }
  // Grants the reward at once, with no advert: in a race, the run is skipped.
  void DisplayRewardedAd();
  void ShowAd(bool showCasino);
};

}  // namespace fl
