#pragma once
// The rank-up reveal: the reward of a new rank. Its screen comes later; the reward itself is given here,
// when the rank-up has filled its bar: a challenge unlock opens runs through the rank alone, any other
// reward unlocks one random item for nothing (a reward never costs the player money).

#include <glm/vec2.hpp>

#include "foundation/Singleton.h"

namespace fl {

class RankRewardController : public Singleton<RankRewardController> {
 public:
  static constexpr const char* TypeName = "RankRewardController";

  // (category, id) of the last item reward, category -1 when none was left to give.
  glm::ivec2 unlockID{-1, 0};
  // The last reward was a challenge unlock.
  bool challengeUnlock = false;

  // The rank-up screen has filled its bar: give the reward of `rank`.
  void RankUp(int rank);
  void RankUpFinished();
};

}  // namespace fl
