#pragma once
// The rank-up reveal: the reward of a new rank. For now a new rank gives nothing.

#include "foundation/Singleton.h"

namespace fl {

class RankRewardController : public Singleton<RankRewardController> {
 public:
  static constexpr const char* TypeName = "RankRewardController";

  // The rank-up screen has filled its bar: reveal the reward of `rank`.
  void RankUp(int rank);
  void RankUpFinished();
};

}  // namespace fl
