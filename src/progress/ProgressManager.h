#pragma once
// The player's long-lived progress: how far the story has got, gold times, challenge and endless bests,
// money, skips and seen story events. For now it holds the values the race reads, starting fresh every
// game; the saved keys, ranks and unlocks come with the saved progress.

#include "foundation/Singleton.h"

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
  static constexpr int SKIPS_ALLOWED = 3;

  // Story runs completed in order: the run with this index is the next one to beat.
  int currentHighestLevel = 0;
  int endlessBestDistance = 0;
  int endlessHardBestDistance = 0;
  int currency = 0;
  bool endingCompleted = false;
  int skipsRemaining = SKIPS_ALLOWED;
  int firstSkipUsedTime = -1;

  // Records a finished story run.
  void FinishLevel(int levelNumber, bool APlus, float timeDiff, bool& firstComplete, bool& firstGold);
  void FinishChallengeLevel(int levelNumber, float time, bool& firstComplete, bool& firstGold);
  void FinishEndlessLevel(int distance, bool hard, bool& firstGold, bool& firstRed, bool& newBest);
  // Marks a story event as seen.
  void SaveEventData(const CharacterEvent* e);
  void GetMoney(int ammount);
  int GetRank() const;
  float GetRankBarFill() const;
  // Highest unlocked challenge run.
  int GetChallengeHighest() const;
  bool IsChallengeEasyComplete(int run) const;
  bool IsChallengeHardComplete(int run) const;
  // The run's gold time has been reached before.
  bool IsAPlus(int run) const;
};

}  // namespace fl
