#pragma once
// The daily race's leaderboard screen. For now it holds no scores: the best time is unknown.

#include <limits>

#include "foundation/Singleton.h"

namespace fl {

class LeaderboardMenu : public Singleton<LeaderboardMenu> {
 public:
  static constexpr const char* TypeName = "LeaderboardMenu";

  // The player's best daily time on the board; none yet.
  float currBest = std::numeric_limits<float>::max();

  void ShowLoading();
  void ClearLoading();
  void RefreshPlayerTime(float time);
};

}  // namespace fl
