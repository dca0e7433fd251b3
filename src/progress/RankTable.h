#pragma once
// The authored experience curve and the reward of each rank, used by the progress until the scene's
// authors give it others.

#include <vector>

#include "progress/RankReward.h"

namespace fl {

class RankTable {
 public:
  // Experience needed to go from rank i to rank i + 1.
  static std::vector<int> XpToRank();
  // Entry r - 1 is the reward of rank r.
  static std::vector<RankReward> RankRewards();
};

}  // namespace fl
