#pragma once
// Sits on the end-of-run panel and takes its animation's events: the money counting up coin by coin
// (AddMoney), the last, bigger coin that lands on the saved balance (GoldMoney), and the sounds of a gold
// time and of a hard run's medal. The race manager starts the count from the balance before this run's
// reward, so the panel counts from what the player had to what the player has.
//
// While the race manager blocks the shop button (a retry, the next run), the money events do nothing:
// a panel leaving the screen must not count money it is no longer showing.

#include "engine/core/Component.h"

namespace fl {

class Animator;

class EndGameUI : public Component {
 public:
  // Authored: the little animations of the money label, each with the trigger "AddMoney".
  Animator* rewardMoney = nullptr;
  Animator* goldMoney = nullptr;

  EndGameUI();

  void AddMoney();
  void GoldMoney();
  void FinishGoldSound();
  void DiamondSound();

  // How many AddMoney events take the panel from the count's start to the saved balance now: none while
  // blocked or when the run paid nothing.
  static int CoinsToCount();

  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl
