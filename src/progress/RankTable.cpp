#include "progress/RankTable.h"

namespace fl {
namespace {

constexpr int RANKS = 120;
// Every sixth rank up to 60 opens four more challenge runs; the challenge counting and the rank-up
// screen both rely on exactly these ranks.
constexpr int CHALLENGE_EVERY = 6;
constexpr int LAST_CHALLENGE_RANK = 60;

}  // namespace

// A finished run is worth 5, its gold time 10 more, so after the first runs a player earns about 15 a
// run. The first rank costs 20 (a couple of runs past the tutorial's), each next one 2 more: rank 10
// after about a dozen good runs, the late ranks some 15 runs each, and rank 110 near the end of the
// story with its golds and challenge times.
std::vector<int> RankTable::XpToRank() {
  std::vector<int> xp;
  xp.reserve(RANKS);
  for (int i = 0; i < RANKS; ++i) xp.push_back(20 + 2 * i);
  return xp;
}

std::vector<RankReward> RankTable::RankRewards() {
  std::vector<RankReward> rewards;
  rewards.reserve(RANKS);
  for (int rank = 1; rank <= RANKS; ++rank) {
    const bool challenge = rank % CHALLENGE_EVERY == 0 && rank <= LAST_CHALLENGE_RANK;
    rewards.push_back(challenge ? RankReward::challengeUnlock : RankReward::gearUnlock);
  }
  return rewards;
}

}  // namespace fl
