#include "progress/RankTable.h"

#include <gtest/gtest.h>

#include <numeric>

namespace fl {
namespace {

TEST(RankTableTest, EveryRankHasItsRewardAndChallengesOpenExactlyEverySixRanksToSixty) {
  const std::vector<int> xp = RankTable::XpToRank();
  const std::vector<RankReward> rewards = RankTable::RankRewards();
  ASSERT_GE(xp.size(), 110u);
  ASSERT_EQ(rewards.size(), xp.size());
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    const int rank = static_cast<int>(i) + 1;
    const bool challenge = rank % 6 == 0 && rank <= 60;
    EXPECT_EQ(rewards[i] == RankReward::challengeUnlock, challenge) << rank;
  }
}

TEST(RankTableTest, EarlyRanksComeAfterAFewRunsAndLateOnesAfterTens) {
  // A story run with its gold time is worth 15 experience.
  constexpr int RUN_XP = 15;
  const std::vector<int> xp = RankTable::XpToRank();
  for (std::size_t i = 0; i < xp.size(); ++i) {
    EXPECT_GT(xp[i], 0) << i;
    if (i > 0) {
      EXPECT_GE(xp[i], xp[i - 1]) << i;
    }
  }
  EXPECT_LE(xp[0], 2 * RUN_XP);
  EXPECT_LE(std::accumulate(xp.begin(), xp.begin() + 5, 0), 10 * RUN_XP);
  EXPECT_GE(xp[99], 10 * RUN_XP);
  // Rank 110 stays within reach of a player who finishes the story's 841 runs with their golds.
  EXPECT_LE(std::accumulate(xp.begin(), xp.begin() + 110, 0), 841 * RUN_XP + 40 * 150);
}

}  // namespace
}  // namespace fl
