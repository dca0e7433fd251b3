#pragma once
// The daily leaderboard of this machine: every board ("DailyRace1" on even days, "DailyRace2" on odd ones)
// holds the player's own times of its day, best first, at most LeaderboardMenu::MAX_LEADERBOARD_ENTRIES of
// them. They live in the preference store under "dailyBoard.<board>" as one string, "<day>;<t1>;<t2>;...",
// written in one write, so a kill keeps the old list or the new one whole. A new day on the same board
// starts the list again. The friends and the global board are the same list here.

#include <string>
#include <vector>

#include "online/DailyBoard.h"

namespace fl {

class LocalDailyBoard : public DailyBoard {
 public:
  std::string Source() const override { return "local"; }
  void Load(int day, bool social, LeaderboardMenu& menu) override;
  void Submit(int day, float time) override;

  // The times kept for `day`, best first.
  static std::vector<float> Times(int day);
  static std::string Key(int day);
};

}  // namespace fl
