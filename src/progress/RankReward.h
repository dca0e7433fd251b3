#pragma once
// What reaching a rank gives: a random cosmetic item, or four more runs of the challenge mountain.

namespace fl {

enum class RankReward { gearUnlock = 0, challengeUnlock = 1 };

}  // namespace fl
