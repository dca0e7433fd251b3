#include "progress/RankRewardController.h"

namespace fl {

// Rank rewards come with the gear and rewards screens.
void RankRewardController::RankUp(int /*rank*/) {}
void RankRewardController::RankUpFinished() {}

}  // namespace fl
