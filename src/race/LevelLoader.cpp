#include "race/LevelLoader.h"

#include "race/GM.h"

namespace fl {

// Without the tables every value reads as 0 and no run is hard.
float LevelLoader::GetLevelDetailWithIndex(int /*i*/, int /*j*/) const {
  return 0.0f;
}

void LevelLoader::LoadLevel(int levelNum) {
  if (GM* gm = GM::Instance()) {
    gm->currentLevel = levelNum;
    gm->currentGoalAttempts = 0;
  }
}

void LevelLoader::LoadEndlessLevel(bool /*isCrazyMode*/) {
  if (GM* gm = GM::Instance()) gm->currentLevel = -1;
}

bool LevelLoader::IsHardLevel(int /*levelNum*/) const {
  return false;
}

std::string LevelLoader::HardLevelName(int /*levelNum*/) const {
  return {};
}

float LevelLoader::ChallengeTimeEasy(int /*challengeID*/) const {
  return 110.0f;
}

float LevelLoader::ChallengeTimeGold(int /*challengeID*/) const {
  return 100.0f;
}

}  // namespace fl
