#include "online/SocialManager.h"

#include <cmath>
#include <cstdint>

#include "course/ProcGen.h"
#include "engine/core/Log.h"
#include "race/GM.h"
#include "world/MapSpawner.h"

namespace fl {

// No game services yet: each report says what it would send, and nothing leaves the game.

void SocialManager::ProgressAchievement(int achievementNumber, float additionalPercentageCompleted) {
  Log::MessageF("Attempting to add progress to {} ({})", achievementNumber, additionalPercentageCompleted);
}

void SocialManager::SubmitScore(float time, bool isDaily) {
  // The daily race's time is kept by its own leaderboard, never by the game services.
  if (isDaily) return;
  // Boards take whole milliseconds (metres are scaled the same way), halves to even.
  const auto score = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(time) * 1000.0));
  switch (MapSpawner::Current()) {
    case Mountain::challenge: {
      const GM* gm = GM::Instance();
      Log::MessageF("Submitted challenge score {} to challenge run {}", score,
                    gm != nullptr ? gm->currentLevel + 1 : 0);
      break;
    }
    case Mountain::endless: {
      const ProcGen* course = ProcGen::Instance();
      const bool hard = course != nullptr && course->currentEndlessModeIsCrazy;
      Log::MessageF("Submitted endless score {} to {}", score, hard ? "endless hardcore" : "endless");
      break;
    }
    case Mountain::story:
      break;
  }
}

void SocialManager::SubmitRank(int rank) {
  Log::MessageF("Submitted rank {}", rank);
}

void SocialManager::ShowLeaderboard() {}
void SocialManager::ShowRankLeaderboard() {}
void SocialManager::ShowAchievements() {}
void SocialManager::ShowSocial() {}

}  // namespace fl
