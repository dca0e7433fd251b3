// The game services: each achievement rule over the events that raise it (unlocks, the increment steps,
// the completion achievement), what is kept when the player is signed out or the network is away, the
// scores of each mountain's boards, and the day clock of the daily race.
#include "online/SocialManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ServicesScene.h"
#include "course/ProcGen.h"
#include "online/GPGSConstants.h"
#include "online/LocalGameServices.h"
#include "progress/PrefsX.h"

namespace fl {
namespace {

using test::ServicesScene;

struct AchievementCase {
  const char* name;
  int number;
  std::vector<float> additions;  // the events, in order
  float progress;                // the local progress after them
  float reported;                // what the services keep, in percent
  int alreadyComplete;           // events refused because the achievement was complete
};

class AchievementRuleTest : public ::testing::TestWithParam<AchievementCase> {};

TEST_P(AchievementRuleTest, EventsRaiseTheProgressAndTheServicesRecord) {
  const AchievementCase& c = GetParam();
  ServicesScene s;
  LogCapture log;
  for (float add : c.additions) s.social->ProgressAchievement(c.number, add);
  EXPECT_FLOAT_EQ(s.social->achievementFloatArray[static_cast<size_t>(c.number)], c.progress);
  EXPECT_NEAR(LocalGameServices::AchievementPercents()[static_cast<size_t>(c.number)], c.reported, 1e-3f);
  // The local progress is stored, and reads back the same on the next start.
  EXPECT_FLOAT_EQ(PrefsX::GetFloatArray("achievementData", 0.0f, 30)[static_cast<size_t>(c.number)],
                  c.progress);
  EXPECT_EQ(log.Count("has already been completed"), c.alreadyComplete);
  // One line for each change of progress, saying where it stands.
  const int changes = static_cast<int>(c.additions.size()) - c.alreadyComplete;
  ASSERT_EQ(static_cast<int>(s.lines.size()), changes);
  EXPECT_EQ(s.lines.back(),
            ServiceReport::AchievementLine(
                c.number, GPGSConstants::ACHIEVEMENT_KEYS[static_cast<size_t>(c.number)], c.progress));
  for (int other = 0; other < SocialManager::ACHIEVEMENT_COUNT; ++other) {
    if (other == c.number) continue;
    EXPECT_EQ(s.social->achievementFloatArray[static_cast<size_t>(other)], 0.0f) << other;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, AchievementRuleTest,
    ::testing::Values(
        // Unlocks: any progress reports 100 percent to the services.
        AchievementCase{"TutorialRunThree", 0, {100.0f}, 100.0f, 100.0f, 0},
        AchievementCase{"PhotoFinishTwice", 19, {100.0f, 100.0f}, 100.0f, 100.0f, 1},
        AchievementCase{"EndlessUnlockedPartly", 24, {40.0f}, 40.0f, 100.0f, 0},
        // Deer: +10 a hit; the tenth completes it and later hits only warn.
        AchievementCase{"ThreeDeer", 16, {10.0f, 10.0f, 10.0f}, 30.0f, 30.0f, 0},
        AchievementCase{"TwelveDeer", 16, std::vector<float>(12, 10.0f), 100.0f, 100.0f, 2},
        // Clipped flags and cliff jumps: one step each.
        AchievementCase{"SevenClippedFlags", 20, std::vector<float>(7, 1.0f), 7.0f, 7.0f, 0},
        AchievementCase{"CliffJumpsPastTheEnd", 21, {60.0f, 60.0f, 1.0f}, 120.0f, 100.0f, 1},
        // Distances: steps of a hundredth of a percent, rounded up.
        AchievementCase{"SkiedMetres", 27, {12.341f}, 12.341f, 12.35f, 0},
        AchievementCase{"MarathonStart", 28, {0.2f, 0.3f}, 0.5f, 0.5f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SocialManagerTest, CompletionFollowsOnlyASignInThePlayerStarted) {
  ServicesScene s;
  for (int n = 0; n < SocialManager::COMPLETION; ++n) s.social->ProgressAchievement(n, 100.0f);
  EXPECT_LT(s.social->achievementFloatArray[29], 100.0f) << "the silent sign-in at start checks nothing";

  // A sign-in from the settings, after the player signed out.
  s.social->services().SignOut();
  s.social->GPSignInButton();
  EXPECT_TRUE(s.social->signedIn());
  EXPECT_FLOAT_EQ(s.social->achievementFloatArray[29], 100.0f);
  EXPECT_FLOAT_EQ(LocalGameServices::AchievementPercents()[29], 100.0f);
  EXPECT_EQ(s.lines.back(), "ACHIEVEMENT 29 completion 100");
  EXPECT_FALSE(PrefsX::GetBool("gpSignedOut", true));

  // One short: the same sign-in unlocks nothing.
  ServicesScene t;
  for (int n = 1; n < SocialManager::COMPLETION; ++n) t.social->ProgressAchievement(n, 100.0f);
  t.social->services().SignOut();
  t.social->ShowAchievements();
  EXPECT_TRUE(t.social->signedIn());
  EXPECT_EQ(t.social->achievementFloatArray[29], 0.0f);
}

TEST(SocialManagerTest, SignedOutKeepsTheLocalProgressAndNoNetworkKeepsNothing) {
  ServicesScene s;
  s.social->services().SignOut();
  LogCapture log;
  s.social->ProgressAchievement(16, 10.0f);
  EXPECT_TRUE(log.Contains("Failed to progress achievement. Not authenticated"));
  EXPECT_FLOAT_EQ(s.social->achievementFloatArray[16], 10.0f);
  EXPECT_EQ(LocalGameServices::AchievementPercents()[16], 0.0f)
      << "a report made while signed out is dropped";

  s.social->networkReachable = false;
  log.Clear();
  s.social->ProgressAchievement(16, 10.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Network is not reachable. Cannot progress achievement."));
  EXPECT_FLOAT_EQ(s.social->achievementFloatArray[16], 10.0f);
  EXPECT_EQ(s.social->GetPlayerName(), "you");
  s.social->networkReachable = true;
  EXPECT_EQ(s.social->GetPlayerName(), "You");

  // A number outside the table, or progress that is not a number, changes nothing.
  s.social->ProgressAchievement(30, 100.0f);
  s.social->ProgressAchievement(-1, 100.0f);
  s.social->ProgressAchievement(3, std::nanf(""));
  EXPECT_EQ(s.social->achievementFloatArray[3], 0.0f);
}

TEST(SocialManagerTest, ScoresGoToTheBoardOfTheMountainInWholeMilliseconds) {
  ServicesScene s;
  s.gm->currentLevel = 4;
  s.map->currentMountain = Mountain::challenge;
  // 12.3456 s is 12345.6 ms: rounded up, not cut.
  s.social->SubmitScore(12.3456f, false);
  s.social->SubmitScore(11.0f, false);
  s.social->SubmitScore(13.0f, false);
  const std::vector<LocalGameServices::Score> hard =
      LocalGameServices::Scores(GPGSConstants::leaderboard_5__hard_turns);
  ASSERT_EQ(hard.size(), 3u);
  EXPECT_EQ(hard[0].value, 11000) << "the fastest time first";
  EXPECT_EQ(hard[1].value, 12346);
  EXPECT_EQ(hard[0].unixSeconds, 1'800'000'000);
  EXPECT_EQ(s.lines.front(), "SCORE leaderboard_5__hard_turns 12346");

  // The endless boards keep the longest distance first, in the hard-core board for a hard-core run.
  s.map->currentMountain = Mountain::endless;
  s.social->SubmitScore(850.0f, false);
  s.social->SubmitScore(1200.0f, false);
  ASSERT_EQ(LocalGameServices::Scores(GPGSConstants::leaderboard_endless_mountain).front().value, 1200000);
  EXPECT_EQ(SocialManager::ScoreText(GPGSConstants::leaderboard_endless_mountain, 1200000), "1200 M");

  // The story mountain and the daily race send nothing; neither does a signed-out player.
  const size_t before = s.lines.size();
  s.map->currentMountain = Mountain::story;
  s.social->SubmitScore(20.0f, false);
  s.map->currentMountain = Mountain::challenge;
  s.social->SubmitScore(20.0f, true);
  s.social->services().SignOut();
  LogCapture log;
  s.social->SubmitScore(9.0f, false);
  EXPECT_TRUE(log.Contains("Failed to submit score. Not authenticated"));
  EXPECT_EQ(s.lines.size(), before);
  EXPECT_EQ(LocalGameServices::Scores(GPGSConstants::leaderboard_5__hard_turns).size(), 3u);

  // The rank board keeps the highest rank.
  s.social->services().SignIn();
  s.social->SubmitRank(3);
  s.social->SubmitRank(7);
  s.social->SubmitRank(5);
  EXPECT_EQ(LocalGameServices::Scores(GPGSConstants::leaderboard_level).front().value, 7);
  EXPECT_EQ(s.lines.back(), "SCORE leaderboard_level 5");
}

TEST(SocialManagerTest, ABoardKeepsItsBestScoresAndSkipsDamagedEntries) {
  ServicesScene s;
  Prefs::SetString(LocalGameServices::BoardKey(GPGSConstants::leaderboard_level), "4@100;junk;9@x;2@50");
  LogCapture log;
  const auto scores = LocalGameServices::Scores(GPGSConstants::leaderboard_level);
  EXPECT_EQ(scores, (std::vector<LocalGameServices::Score>{{4, 100}, {2, 50}}));
  EXPECT_EQ(log.Count("is not a score"), 2);
  for (int rank = 1; rank <= 15; ++rank) s.social->SubmitRank(rank);
  const auto kept = LocalGameServices::Scores(GPGSConstants::leaderboard_level);
  ASSERT_EQ(kept.size(), static_cast<size_t>(LocalGameServices::BOARD_ENTRIES));
  EXPECT_EQ(kept.front().value, 15);
  EXPECT_EQ(kept.back().value, 6);
}

struct DayCase {
  std::int64_t unixSeconds;
  int day;
  int secondsToNext;
};

class DayClockTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(DayClockTest, TheDayAndTheSecondsToTheNextUtcMidnight) {
  const DayCase& c = GetParam();
  ServicesScene s(c.unixSeconds);
  s.social->SetDay();
  EXPECT_EQ(s.social->daySeed, c.day);
  EXPECT_EQ(s.social->SecondsUntilNextEvent(), c.secondsToNext);
  // A change of the device clock after the start moves neither.
  s.clock.Advance(3 * 86400);
  s.social->SetDay();
  EXPECT_EQ(s.social->daySeed, c.day);
}

INSTANTIATE_TEST_SUITE_P(Days, DayClockTest,
                         ::testing::Values(DayCase{0, 0, 86400}, DayCase{86399, 0, 1},
                                           DayCase{86400, 1, 86400}, DayCase{86401, 1, 86399},
                                           DayCase{1'798'675'200 + 3600, 20818, 82800}));

TEST(SocialManagerTest, TheDayFollowsTheGameTimeSinceStartAndTheClockOffset) {
  ServicesScene s(86400 - 2);
  s.social->SetDay();
  EXPECT_EQ(s.social->daySeed, 0);
  // Two seconds of the game's own time later, the next day has come.
  s.engine.RunFrames(121);
  s.social->SetDay();
  EXPECT_EQ(s.social->daySeed, 1);
}

TEST(SocialManagerTest, TheClockOffsetMovesTheDeviceClockButNotAFake) {
  const std::int64_t before = Clock::UnixSeconds();
  Clock::SetOffsetMilliseconds(48LL * 3600 * 1000);
  const std::int64_t moved = Clock::UnixSeconds();
  {
    FakeClock fake(1000);
    EXPECT_EQ(Clock::UnixSeconds(), 1000);
  }
  Clock::SetOffsetMilliseconds(0);
  const std::int64_t after = Clock::UnixSeconds();
  EXPECT_GE(moved - before, 48 * 3600);
  EXPECT_LE(moved - before, 48 * 3600 + 60);
  EXPECT_LE(after - before, 60);
}

}  // namespace
}  // namespace fl
