#pragma once
// Achievements and leaderboards. The game has no game-services connection yet, so every report is
// written to the log as what would be sent, and goes no further.

#include "foundation/Singleton.h"

namespace fl {

class SocialManager : public Singleton<SocialManager> {
 public:
  static constexpr const char* TypeName = "SocialManager";

  // The day number of the daily race, or -1 while the day clock is not synced.
  int daySeed = -1;

  void ProgressAchievement(int achievementNumber, float additionalPercentageCompleted);
  void SubmitScore(float time, bool isDaily);
  void SubmitRank(int rank);
  void ShowLeaderboard();
  void ShowRankLeaderboard();
  void ShowAchievements();
  void ShowSocial();
};

}  // namespace fl
