#include "race/RunAchievements.h"

#include <array>
#include <utility>

#include "online/SocialManager.h"

namespace fl {

namespace {

constexpr float COMPLETE = 100.0f;

// Runs whose finish completes an achievement, and which one: the tutorial's end and the story's landmarks.
constexpr std::array<std::pair<int, int>, 7> RUN_ACHIEVEMENTS{
    {{3, 0}, {119, 7}, {267, 8}, {374, 9}, {483, 10}, {605, 11}, {726, 12}}};

// Golds for the first-gold achievement, and for all of them.
constexpr int GOLDS_FOR_FIRST = 6;
constexpr int GOLDS_FOR_ALL = 840;
// Challenge counts: the first gold or easy time, and every gold.
constexpr int CHALLENGE_GOLDS_FOR_ALL = 40;
// An endless run past this many metres completes its mode.
constexpr int ENDLESS_COMPLETE_METRES = 1999;
// Shares of the gold time a fast and a really fast finish stay within, and the margin under it of a
// photo finish.
constexpr float FAST_SHARE = 0.8f;
constexpr float REALLY_FAST_SHARE = 0.7f;
constexpr float PHOTO_MARGIN = 0.03f;

}  // namespace

std::vector<AchievementStep> RunAchievements::ForRunNumber(int level) {
  std::vector<AchievementStep> steps;
  for (const auto& [run, achievement] : RUN_ACHIEVEMENTS) {
    if (level == run) steps.push_back({achievement, COMPLETE});
  }
  return steps;
}

std::vector<AchievementStep> RunAchievements::ForStory(float raceTime, float timeRequired, bool firstGold,
                                                       int golds) {
  std::vector<AchievementStep> steps;
  if (firstGold && golds >= GOLDS_FOR_FIRST) steps.push_back({FIRST_GOLD, COMPLETE});
  if (firstGold && golds >= GOLDS_FOR_ALL) steps.push_back({ALL_GOLD, COMPLETE});
  if (raceTime <= timeRequired * FAST_SHARE) {
    steps.push_back({BEAT_GOLD_BY_TEN, COMPLETE});
    if (raceTime <= timeRequired * REALLY_FAST_SHARE) steps.push_back({BEAT_GOLD_BY_TWENTY, COMPLETE});
  }
  if (timeRequired - PHOTO_MARGIN <= raceTime && raceTime <= timeRequired) {
    steps.push_back({PHOTO_FINISH, COMPLETE});
  }
  return steps;
}

std::vector<AchievementStep> RunAchievements::ForChallenge(bool firstComplete, bool firstGold, int easyCount,
                                                           int goldCount) {
  std::vector<AchievementStep> steps;
  if (firstGold && goldCount == 1) steps.push_back({FIRST_RED, COMPLETE});
  if (firstGold && goldCount == CHALLENGE_GOLDS_FOR_ALL) steps.push_back({CHALLENGE_COMPLETE, COMPLETE});
  if (firstComplete && easyCount == 1) steps.push_back({FIRST_YELLOW, COMPLETE});
  return steps;
}

std::vector<AchievementStep> RunAchievements::ForEndless(int distance, bool hardEndless) {
  std::vector<AchievementStep> steps;
  if (distance > ENDLESS_COMPLETE_METRES) {
    steps.push_back({hardEndless ? CRAZY_ENDLESS_COMPLETED : ENDLESS_COMPLETED, COMPLETE});
  }
  steps.push_back({SKI_10000_METRES, static_cast<float>(distance) * 0.01f});
  steps.push_back({SKI_100000_METRES, static_cast<float>(distance) * 0.001f});
  return steps;
}

void RunAchievements::Report(const std::vector<AchievementStep>& steps) {
  SocialManager* social = SocialManager::Instance();
  if (social == nullptr) return;
  for (const AchievementStep& step : steps) social->ProgressAchievement(step.number, step.progress);
}

}  // namespace fl
