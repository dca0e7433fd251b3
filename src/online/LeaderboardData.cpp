/*
 * Builds a leaderboard record, formatting the time once: 83.456 is shown as "83.46".
 */
#include "online/LeaderboardData.h"

#include <fmt/format.h>

namespace fl {

LeaderboardData::LeaderboardData(int rank_, float score_, std::string playerName_)
    : rank(rank_),
      score(score_),
      playerName(std::move(playerName_)),
      scoreText(fmt::format("{:.2f}", score_)) {}

}  // namespace fl
