#include "online/SocialManager.h"

namespace fl {

// No game services yet: reports are dropped.
void SocialManager::ProgressAchievement(int /*achievementNumber*/, float /*additionalPercentageCompleted*/) {}
void SocialManager::SubmitScore(float /*time*/, bool /*isDaily*/) {}
void SocialManager::SubmitRank(int /*rank*/) {}
void SocialManager::ShowLeaderboard() {}
void SocialManager::ShowRankLeaderboard() {}
void SocialManager::ShowAchievements() {}
void SocialManager::ShowSocial() {}

}  // namespace fl
