#pragma once
// Adverts. The phone's advertising network is not on this machine, so the game shows adverts of its own:
// the house advert card (HouseAdvert), a full-screen card about this game that counts down five seconds
// before it can be closed. The local advert layer answers every request at once and never goes online.
//
// Consent decides whether adverts may be requested at all (ConsentManager). Once it allows them the layer
// is initialised and one interstitial is kept loaded; a story event shows it with ShowAd and waits while
// `adShowing`. A rewarded advert (the skip of a run, a piece of advice) grants its reward only when its
// card was watched to the end; one closed early grants nothing. While a card is up the back key does
// nothing in a race.

#include <functional>
#include <optional>
#include <string>

#include "foundation/Singleton.h"

namespace fl {

class HouseAdvert;

class AdManager : public Singleton<AdManager> {
 public:
  static constexpr const char* TypeName = "AdManager";
  // The interstitial's unit on the local advert layer.
  static constexpr const char* INTERSTITIAL_UNIT = "fallline-house-interstitial";

  // --- Authored ------------------------------------------------------------------------------------
  // The card the adverts are shown on; none: an interstitial cannot be shown and a reward is granted
  // at once.
  HouseAdvert* card = nullptr;

  // --- State ---------------------------------------------------------------------------------------
  // An advert is on screen; the back key and the story events that asked for one wait while it is set.
  bool adShowing = false;

  void Initialise();
  void HandleChangeInConsent(bool canShowAds);
  // Shows the loaded interstitial; `showCasino` is not used.
  void ShowAd(bool showCasino);
  // No Part offers an interstitial on its own initiative.
  bool IsAdReady() const { return false; }
  bool IsRewardedAdReady() const { return true; }
  // Shows a rewarded house advert; its reward comes when the card was watched to the end.
  void DisplayRewardedAd();

  bool canShowAds() const { return canShowAds_; }
  bool hasInitialised() const { return hasInitialised_; }
  // The loaded interstitial (the house advert's number), if any.
  std::optional<int> interstitialAd() const { return interstitialAd_; }
  bool interstitialAdLoading() const { return interstitialAdLoading_; }

  void RemapReferences(const CloneMap& map) override;

 private:
  void LoadInterstitial(bool force);
  void GrantReward();

  bool canShowAds_ = false;
  bool hasInitialised_ = false;
  std::optional<int> interstitialAd_;
  bool interstitialAdLoading_ = false;
  // The next house advert to load: the cards take turns.
  int nextAdvert_ = 0;
};

}  // namespace fl
