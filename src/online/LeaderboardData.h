#pragma once
// One row of the daily leaderboard: the place, the race time (lower is better), the name shown, and the
// time as the row shows it (two decimals, made when the record is built).

#include <string>

namespace fl {

struct LeaderboardData {
  int rank = 0;
  float score = 0.0f;
  std::string playerName;
  std::string scoreText;

  LeaderboardData() = default;
  LeaderboardData(int rank, float score, std::string playerName);

  friend bool operator==(const LeaderboardData&, const LeaderboardData&) = default;
};

}  // namespace fl
