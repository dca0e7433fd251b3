#pragma once
// The player's long-lived progress: how far the story has got, gold times, challenge and endless bests,
// money, owned cosmetic items, seen story events, skips and the drawn ending. Everything is read from
// the preference store when the manager is created and written back in the call that changes it; an
// event that changes several keys (a finished run, an unlock, clearing the inventory) writes them in
// one transaction, so a crash never leaves half of it saved. Experience and rank are never stored: they
// follow from the counts, which are derived once every manager exists.
//
// A saved value outside what it can mean (a frontier past the story, money below zero or beyond any
// that play can earn, a best time that is not a number) is held at the nearest end of its range when it
// is read, with a warning naming the key; the store itself is left as it was until play changes it.
// Sums are made wide and held in range, and no loop runs longer than the data it walks.
//
// Money never goes below zero: rank rewards (given at a rank-up, or made up at start) unlock their item
// for nothing, and the shop's unlock is paid only from a balance that holds its price.

#include <vector>

#include <glm/vec2.hpp>

#include "foundation/Singleton.h"
#include "progress/RankReward.h"

namespace fl {

struct CharacterEvent;

class ProgressManager : public Singleton<ProgressManager> {
 public:
  static constexpr const char* TypeName = "ProgressManager";

  // Endless distance goals, metres.
  static constexpr int ENDLESS_GOLD = 1000;
  static constexpr int ENDLESS_RED = 2000;
  static constexpr int ENDLESS_HARD_GOLD = 1500;
  static constexpr int ENDLESS_HARD_RED = 3000;

  // Story runs completed in order: the run with this index is the next one to beat.
  int currentHighestLevel = 0;
  // First story run in 0..currentHighestLevel without a gold time, or -1.
  int firstAPlus = -1;
  std::vector<bool> APlusArray;
  std::vector<bool> hatsUnlockedArray;
  std::vector<bool> bodiesUnlockedArray;
  std::vector<bool> gearUnlockedArray;
  std::vector<bool> EPathMakerArray;
  std::vector<bool> EDeveloperArray;
  std::vector<bool> EYetiArray;
  // Best time per challenge run; 0 or below means never finished.
  std::vector<float> challengeTimesArray;
  int endlessBestDistance = 0;
  int endlessHardBestDistance = 0;
  // Never below zero: an unlock is bought only with a balance that holds its price.
  int currency = 0;
  int myEnding = -1;
  bool endingCompleted = false;
  bool yourFirstDevIsVek = false;
  bool ratingOpen = true;
  // Authored: experience from rank i to rank i + 1, and the reward of rank r at entry r - 1.
  std::vector<int> xpToRank;
  std::vector<RankReward> rankRewards;
  int aPlusCount = 0;
  int aPlusDiamondCount = 0;
  int diamondsCompleteCount = 0;
  int challengeEasyCount = 0;
  int challengeGoldCount = 0;
  // Changed and written by the race itself when a run is skipped or skips come back.
  int skipsRemaining = SKIPS_ALLOWED;
  int firstSkipUsedTime = -1;

  static constexpr int SKIPS_ALLOWED = 3;
  static constexpr int FIRST_REWARD_LEVEL = 5;
  static constexpr int UNLOCK_PRICE = 50;
  // The most money a player can hold, and the deepest endless run that counts.
  static constexpr int MAX_CURRENCY = 1'000'000'000;
  static constexpr int MAX_ENDLESS_DISTANCE = 10'000'000;
  // A skip's time is seconds since 1970 that still has room for every skip's return added to it.
  static constexpr int MAX_SKIP_TIME = 2'147'483'647 - SKIPS_ALLOWED * 28800;

  // The stored sizes of the arrays.
  static constexpr int STORY_RUNS = 4000;
  static constexpr int ITEMS_PER_KIND = 100;
  static constexpr int CHALLENGE_RUNS = 50;

  ProgressManager();

  // Loads everything from the store.
  void Awake() override;
  // Derives the counters and the rank, then gives any rank rewards the player is owed.
  void Start() override;

  // Adds to the money, held within 0 to MAX_CURRENCY.
  void GetMoney(int ammount);
  // The shop's unlock: spends UNLOCK_PRICE and unlocks one random item: (category, index), category 0
  // hat, 1 body, 2 gear. Nothing is spent and (-1, 0) comes back when the balance is short of the price
  // or nothing is left to unlock.
  glm::ivec2 MakePurchase();
  // Whether the shop's unlock can be bought: the balance holds its price and an item is left.
  bool CanAffordUnlock() const;
  // A rank reward: one random item unlocked for nothing, as MakePurchase picks it; (-1, 0) when nothing
  // is left.
  glm::ivec2 UnlockRandomItem();
  // Record a finished run. Each returns whether what the run changed reached the store (true when it
  // changed nothing); a refused save keeps the change for this session only, and the race tells the player.
  bool FinishLevel(int levelNumber, bool APlus, float timeDiff, bool& firstComplete, bool& firstGold);
  bool FinishChallengeLevel(int levelNumber, float time, bool& firstComplete, bool& firstGold);
  bool FinishEndlessLevel(int distance, bool hard, bool& firstGold, bool& firstRed, bool& newBest);
  void ClearInventory();
  int GetNumUnlockedHats() const;
  int GetNumUnlockedBodies() const;
  int GetNumUnlockedGear() const;
  int GearNumUnlocked() const;
  int GearNumTotal() const;
  bool IsAllGearUnlocked() const;
  // Marks a story event as seen; none does nothing.
  void SaveEventData(const CharacterEvent* e);
  int GetXP() const;
  int GetRank() const;
  float GetRankBarFill() const;
  // Highest unlocked challenge run.
  int GetChallengeHighest() const;
  bool ChallengeMountainUnlocked() const;
  bool IsChallengeEasyComplete(int run) const;
  bool IsChallengeHardComplete(int run) const;
  bool IsEndlessMountainUnlocked() const;
  bool IsEndlessHardUnlocked() const;
  bool IsLarryAdviceUnlocked() const;
  bool IsEndlessGoldComplete(bool hard) const;
  bool IsEndlessRedComplete(bool hard) const;
  // The run's gold time has been reached before.
  bool IsAPlus(int run) const;

 private:
  void ComputeFirstAPlus();
  // The unlock itself, paid or given.
  glm::ivec2 Unlock(bool paid);
  // Holds every loaded value within its range.
  void ClampLoadedValues();
  void WriteOwnedArrays() const;
  float StoredChallengeTime(int run) const;

  std::vector<int> totalXpToRank;
};

}  // namespace fl
