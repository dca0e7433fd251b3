#pragma once
// The achievements a finished run moves on. Each rule says which achievement and by how much (percent; 100
// completes one); the race reports them to the game services in the order given.

#include <vector>

namespace fl {

struct AchievementStep {
  int number = 0;
  float progress = 0.0f;

  friend bool operator==(const AchievementStep&, const AchievementStep&) = default;
};

class RunAchievements {
 public:
  // The game services' numbers of the achievements a run can earn.
  static constexpr int FIRST_GOLD = 1;
  static constexpr int ALL_GOLD = 2;
  static constexpr int FIRST_YELLOW = 4;
  static constexpr int FIRST_RED = 5;
  static constexpr int CHALLENGE_COMPLETE = 6;
  static constexpr int BEAT_GOLD_BY_TEN = 17;
  static constexpr int BEAT_GOLD_BY_TWENTY = 18;
  static constexpr int PHOTO_FINISH = 19;
  static constexpr int ENDLESS_COMPLETED = 25;
  static constexpr int CRAZY_ENDLESS_COMPLETED = 26;
  static constexpr int SKI_10000_METRES = 27;
  static constexpr int SKI_100000_METRES = 28;

  // Story runs whose every finish (on any mountain, retries too) completes a story achievement.
  static std::vector<AchievementStep> ForRunNumber(int level);
  // A story finish in raceTime against its gold time; golds counts every gold held after this run.
  static std::vector<AchievementStep> ForStory(float raceTime, float timeRequired, bool firstGold, int golds);
  // A challenge finish, with the challenge counts after this run.
  static std::vector<AchievementStep> ForChallenge(bool firstComplete, bool firstGold, int easyCount,
                                                   int goldCount);
  // An endless run that ended `distance` metres down.
  static std::vector<AchievementStep> ForEndless(int distance, bool hardEndless);

  // Hands the steps to the game services.
  static void Report(const std::vector<AchievementStep>& steps);
};

}  // namespace fl
