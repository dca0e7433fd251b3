#pragma once
// The level tables that define every story and challenge run. For now there are no tables: a run is laid
// by the content code, which also sets the race's time goals, and no run is a hard run.

#include <string>

#include "foundation/Singleton.h"

namespace fl {

class LevelLoader : public Singleton<LevelLoader> {
 public:
  static constexpr const char* TypeName = "LevelLoader";

  float GetLevelDetailWithIndex(int i, int j) const;
  void LoadLevel(int levelNum);
  void LoadEndlessLevel(bool isCrazyMode);
  bool IsHardLevel(int levelNum) const;
  std::string HardLevelName(int levelNum) const;
  float ChallengeTimeEasy(int challengeID) const;
  float ChallengeTimeGold(int challengeID) const;
};

}  // namespace fl
