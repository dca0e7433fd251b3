#include "online/AdManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "frontend/SceneManager.h"
#include "online/HouseAdvert.h"
#include "race/GM.h"
#include "story/LarryAdviceManager.h"

namespace fl {

// The local advert layer: initialising and loading finish at once, on the main thread, and nothing goes
// online. A loaded interstitial is the number of the house advert it will show.

void AdManager::Initialise() {
  hasInitialised_ = true;
  canShowAds_ = true;
  Log::Message("AdManager: MobileAds initialized");
  LoadInterstitial(false);
}

void AdManager::HandleChangeInConsent(bool canShowAds) {
  if (canShowAds == canShowAds_) return;
  canShowAds_ = canShowAds;
  if (canShowAds) {
    if (!hasInitialised_) {
      Initialise();
    } else {
      LoadInterstitial(false);
    }
  } else {
    interstitialAd_.reset();
  }
}

void AdManager::LoadInterstitial(bool force) {
  if ((interstitialAd_ && !force) || interstitialAdLoading_) return;
  interstitialAdLoading_ = true;
  // The request completes at once: a house advert needs no network.
  interstitialAdLoading_ = false;
  if (!canShowAds_) {
    Log::Error("Interstitial ad failed to load: adverts are not allowed");
    return;
  }
  const int count = card != nullptr ? card->advertCount() : 0;
  if (count <= 0) {
    Log::Error("Interstitial ad failed to load: the game has no house advert card");
    return;
  }
  interstitialAd_ = nextAdvert_ % count;
  nextAdvert_ = (nextAdvert_ + 1) % count;
}

void AdManager::ShowAd(bool /*showCasino*/) {
  if (adShowing) return;
  if (!interstitialAd_) {
    Log::Error("Interstitial ad is not ready");
    return;
  }
  if (card == nullptr || card->showing()) {
    Log::Error("Interstitial ad is not ready to show");
    return;
  }
  adShowing = true;
  const int advert = *interstitialAd_;
  card->Show(advert, false, [this](bool) {
    LoadInterstitial(true);
    adShowing = false;
  });
}

void AdManager::DisplayRewardedAd() {
  if (adShowing) return;
  if (card == nullptr) {
    // No card to watch: the reward is granted at once, as the phone's build did with no advert.
    GrantReward();
    return;
  }
  adShowing = true;
  const int count = card->advertCount();
  const int advert = count > 0 ? nextAdvert_ % count : 0;
  card->Show(advert, true, [this](bool watched) {
    adShowing = false;
    if (watched) {
      GrantReward();
    } else {
      Log::Message("The rewarded advert was closed before its end: no reward");
    }
  });
}

void AdManager::GrantReward() {
  // The reward goes where it was asked for: Larry's next advice on his screen, else a skipped run.
  const SceneManager* flow = SceneManager::Instance();
  const bool adviceOpen =
      flow != nullptr && flow->larryRoot != nullptr && flow->larryRoot->activeInHierarchy();
  LarryAdviceManager* larry = adviceOpen ? LarryAdviceManager::Instance() : nullptr;
  if (larry != nullptr && larry->gameObject().activeInHierarchy()) {
    larry->StartAdvice(true);
    return;
  }
  if (GM* gm = GM::Instance()) gm->SkipLevel();
}

void AdManager::RemapReferences(const CloneMap& map) {
  map.Remap(card);
}

}  // namespace fl
