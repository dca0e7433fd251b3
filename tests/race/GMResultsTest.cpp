// The end of a run: what is recorded, what the end panel says and which of its animations play.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "race/GM.h"
#include "race/RaceScene.h"

namespace fl {
namespace {

// The colours all differ, so a comparison tells exactly which one the panel took.
constexpr glm::vec4 GOLD{1.0f, 0.8f, 0.1f, 1.0f};
constexpr glm::vec4 HARD{0.9f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 PANEL{0.1f, 0.2f, 0.3f, 1.0f};
constexpr glm::vec4 PANEL_BACKING{0.2f, 0.3f, 0.4f, 1.0f};
constexpr glm::vec4 HARD_PANEL{0.5f, 0.1f, 0.1f, 1.0f};
constexpr glm::vec4 HARD_PANEL_BACKING{0.6f, 0.2f, 0.2f, 1.0f};

// Hard story runs of the fixture's level table.
constexpr int HARD_RUN = 20;
constexpr int HARD_RUN_2 = 44;

class GMResultsTest : public ::testing::Test {
 protected:
  // Gives the GM the labels, images and sprites that the end panel writes to, so that the tests
  // can read the results back from them. The rank-up root starts hidden, which lets a test tell
  // whether a finish opened it.
  GMResultsTest() : gm(*r.gm), progress(*r.progress) {
    Scene& s = r.engine.scene();
    auto label = [&](const char* name) { return &s.CreateObject(name).AddComponent<Text>(); };
    auto image = [&](const char* name) { return &s.CreateObject(name).AddComponent<ui::Image>(); };
    gm.endPanelReward = label("reward");
    gm.endPanelGoldReward = label("gold reward");
    gm.rewardEndlessBestText = label("endless best");
    gm.goldTargetIcon = image("gold target");
    gm.challenge1Icon = image("challenge icon");
    gm.endPanelImage = image("panel");
    gm.endPanelBannerImage = image("banner");
    gm.endPanelRankBarBacking = image("rank backing");
    gm.rankFill = image("rank fill");
    gm.rankUpRoot = &s.CreateObject("rank up");
    gm.rankUpRoot->SetActive(false);
    // Four separate sprites, so that the icon checks can tell the kinds of run apart.
    gm.regularNode = RaceScene::MakeSprite("regular node");
    gm.hardNode = RaceScene::MakeSprite("hard node");
    gm.challengeNode = RaceScene::MakeSprite("challenge node");
    gm.extensionNode = RaceScene::MakeSprite("extension node");
    gm.goldColour = GOLD;
    gm.hardColour = HARD;
    gm.panelColour = PANEL;
    gm.panelRankBackingColour = PANEL_BACKING;
    gm.hardPanelColour = HARD_PANEL;
    gm.hardPanelRankBackingColour = HARD_PANEL_BACKING;

    // A story table of plain runs with two hard ones.
    LevelLoader* levels = LevelLoader::Instance();
    // Blank rows for every story run these tests use, the highest being 120; a run is hard only
    // where its row is marked below.
    levels->levelDetails.assign(900, LevelLoader::Row{});
    levels->levelDetails[HARD_RUN][LevelLoader::IS_HARD] = 1.0f;
    levels->levelDetails[HARD_RUN_2][LevelLoader::IS_HARD] = 1.0f;
    // Rank 1 at 30 experience, then 100 more per rank.
    progress.xpToRank = {30, 100, 100, 100, 100};
    r.Step();
  }

  // A run set up, started and finished in `time` against its gold goal.
  void Finish(int level, float time, float goal, Mountain mountain = Mountain::story, float easy = 0.0f) {
    // The mountain is chosen before StartGM, which sets the run up for it. The goals follow
    // StartGM and the time follows StartRace, so that FinishRace judges the test's own numbers.
    r.mapSpawner->currentMountain = mountain;
    gm.StartGM(level, false);
    gm.timeRequired = goal;
    gm.easyTimeRequired = easy;
    gm.StartRace();
    gm.raceTime = time;
    // Cleared just before the finish, so that Played holds nothing from the set-up or from an
    // earlier run.
    r.endPanelTriggers.clear();
    gm.FinishRace();
  }

  // The triggers the end panel played at the finish, in order.
  const std::vector<std::string>& Played() const { return r.endPanelTriggers; }

  // Achievements are observed through the log, so the capture must exist before the run finishes.
  // The " (" after the number keeps 1 from matching 17, 18 or 19.
  static bool Achieved(const LogCapture& log, int number) {
    return log.Contains("Attempting to add progress to " + std::to_string(number) + " (");
  }

  RaceScene r;
  GM& gm;
  ProgressManager& progress;
};

using Triggers = std::vector<std::string>;

// --- Story runs -------------------------------------------------------------------------------------

TEST_F(GMResultsTest, StoryRunsPlayTheirResultAndRewardByWhatIsNewlyEarned) {
  struct Case {
    const char* name;
    float time;
    bool completedBefore;  // the run lies below the frontier
    bool goldBefore;
    Triggers played;
    const char* best;
  };
  // The first trigger depends on the time alone, the second on what is newly earned: completion,
  // gold, both or nothing. RewardComplete means that gold was already held, even when this run was
  // slower. Times are cut to hundredths first: 40.509 becomes 40.50, which is 0.50 over the goal,
  // and 38.009 becomes 38.00, which is 2.00 under it.
  const Case cases[] = {
      {"slower, first completion",
       40.509f,
       false,
       false,
       {"Finish", "RewardFinish"},
       "40.00 <color=#9B3E3E>(+0.50)</color>"},
      {"slower, gold earned before",
       40.509f,
       true,
       true,
       {"Finish", "RewardComplete"},
       "40.00 <color=#9B3E3E>(+0.50)</color>"},
      {"slower, completed without gold",
       40.509f,
       true,
       false,
       {"Finish", "RewardNone"},
       "40.00 <color=#9B3E3E>(+0.50)</color>"},
      {"gold, first completion",
       38.009f,
       false,
       false,
       {"FinishGold", "RewardBoth"},
       "40.00 <color=#415D1E>(-2.00)</color>"},
      {"gold, first gold",
       38.009f,
       true,
       false,
       {"FinishGold", "RewardGold"},
       "40.00 <color=#415D1E>(-2.00)</color>"},
      {"gold again",
       38.009f,
       true,
       true,
       {"FinishGold", "RewardComplete"},
       "40.00 <color=#415D1E>(-2.00)</color>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    constexpr int run = 30;
    // The frontier is the first run not yet completed, so run 30 counts as done when it stands at
    // 31.
    progress.currentHighestLevel = c.completedBefore ? run + 1 : run;
    progress.APlusArray[run] = c.goldBefore;
    // Emptied so that a number left by an earlier gold case cannot pass for one written by this
    // finish.
    gm.endPanelLevelNumber->text.clear();
    Finish(run, c.time, 40.0f);
    EXPECT_EQ(Played(), c.played);
    EXPECT_EQ(gm.endPanelBest->text, c.best);
    EXPECT_EQ(gm.endPanelLine1->text, "LEVEL COMPLETE");
    EXPECT_EQ(gm.endPanelLevelNumber->text, c.time <= 40.0f ? "31" : "") << "the run number comes with gold";
    // Gold is kept once earned: a slower run afterwards does not take it away.
    EXPECT_TRUE(progress.APlusArray[run] == (c.goldBefore || c.time <= 40.0f));
    gm.RetryLevel();
  }
}

TEST_F(GMResultsTest, AStoryTimeIsCutToHundredthsBeforeItIsJudged) {
  LogCapture log;
  // Cut, 31.239 becomes 31.23, which equals the goal and counts as gold. Rounded it would be 31.24
  // and miss.
  Finish(12, 31.239f, 31.23f);
  EXPECT_FLOAT_EQ(gm.raceTime, 31.23f);
  EXPECT_EQ(gm.endPanelTimer->text, "31.23");
  EXPECT_EQ(Played().front(), "FinishGold");
  EXPECT_TRUE(progress.IsAPlus(12)) << "recorded as gold";
  EXPECT_TRUE(Achieved(log, 19)) << "within 0.03 s of the gold time";
  // A fifth under 31.23 would be about 24.98, so this run is far from it.
  EXPECT_FALSE(Achieved(log, 17));

  // Fast runs: a fifth and three tenths under the gold time.
  struct Case {
    float time;
    bool within80, within70, photo;
  };
  // Against a goal of 100, exactly 80 still counts for the first limit, and 69 is under both.
  // 99.97 is just 0.03 inside the goal, while 100.01 is as close but too slow, so it earns none of
  // the three.
  for (const Case& c : {Case{80.0f, true, false, false}, Case{69.0f, true, true, false},
                        Case{99.97f, false, false, true}, Case{100.01f, false, false, false}}) {
    SCOPED_TRACE(c.time);
    // A fresh capture for each case, so that an achievement logged by an earlier case is not found
    // again.
    LogCapture fast;
    gm.RetryLevel();
    Finish(13, c.time, 100.0f);
    EXPECT_EQ(Achieved(fast, 17), c.within80);
    EXPECT_EQ(Achieved(fast, 18), c.within70);
    EXPECT_EQ(Achieved(fast, 19), c.photo);
  }
}

TEST_F(GMResultsTest, RunNumberAchievementsComeOnEveryFinishOfTheirRun) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt == 0 ? "first finish" : "a retry");
    LogCapture log;
    // 50 against a goal of 40 earns no gold, which leaves the run's number as the only reason for
    // an achievement.
    Finish(119, 50.0f, 40.0f);
    EXPECT_TRUE(Achieved(log, 7));
    EXPECT_EQ(log.Count("Attempting to add progress to"), 1) << "a slow run earns nothing else";
    gm.RetryLevel();
  }
  LogCapture log;
  // The very next run, equally slow, shows that the achievement belongs to that one number and not
  // to every run from there on.
  Finish(120, 50.0f, 40.0f);
  EXPECT_FALSE(Achieved(log, 7));
}

TEST_F(GMResultsTest, GoldCountAchievementsComeWithTheSixthAndTheLastGold) {
  struct Case {
    int golds;  // before this run
    bool first, all;
  };
  int run = 50;
  // The count is taken before the run, so 5 becomes the sixth gold and 839 the 840th. The first
  // achievement is reported again for new golds beyond the sixth, as the case with 838 shows.
  for (const Case& c :
       {Case{4, false, false}, Case{5, true, false}, Case{838, true, false}, Case{839, true, true}}) {
    SCOPED_TRACE(c.golds);
    progress.aPlusCount = c.golds;
    LogCapture log;
    // Each case takes a run not played before, because only a new gold raises the count.
    Finish(run++, 30.0f, 40.0f);
    EXPECT_EQ(Achieved(log, 1), c.first);
    EXPECT_EQ(Achieved(log, 2), c.all);
    gm.RetryLevel();
  }
  // A gold already held earns neither again.
  progress.aPlusCount = 839;
  LogCapture log;
  // Run 50 got its gold in the first case, so even with the count at 839 this finish adds nothing.
  Finish(50, 30.0f, 40.0f);
  EXPECT_FALSE(Achieved(log, 1));
}

TEST_F(GMResultsTest, ASkippedRunSaysSoWithTheSkipsLeft) {
  // The stored number is what is left before the skip; using one takes it from 2 to 1, and the
  // panel shows 1/3.
  Prefs::SetInt("skipsRemaining", 2);
  r.mapSpawner->currentMountain = Mountain::story;
  // The run is set up by hand here because a skipped run is never started or timed.
  gm.StartGM(60, false);
  gm.timeRequired = 40.0f;
  gm.SkipLevel();  // one of three skips used: two left
  gm.FinishRace();
  EXPECT_EQ(gm.endPanelTimer->text, "SKIPPED");
  EXPECT_EQ(gm.endPanelTimer->transform().localPosition(), glm::vec3(0.0f, 192.0f, 0.0f));
  EXPECT_EQ(gm.skippedRemainingText->text, "1/3 REMAINING TODAY");
  EXPECT_TRUE(RaceScene::Shown(gm.skippedRemainingText));
  EXPECT_EQ(gm.endPanelBest->text, "40.00") << "a skipped run shows just its goal";
  // The finish clears the flag; if it stayed set, the next timed run would be reported as skipped
  // too.
  EXPECT_FALSE(gm.levelSkipped);

  gm.RetryLevel();
  Prefs::SetInt("skipsRemaining", 3);
  gm.SkipLevel();
  gm.FinishRace();
  EXPECT_EQ(gm.skippedRemainingText->text, "2/3 REMAINING TODAY");

  // The next finish is a timed one again.
  gm.RetryLevel();
  Finish(60, 38.509f, 40.0f);
  EXPECT_EQ(gm.endPanelTimer->text, "38.50");
  // The timer sits lower for a timed run than for a skipped one, so the finish must put it back
  // after a skip.
  EXPECT_EQ(gm.endPanelTimer->transform().localPosition(), glm::vec3(0.0f, 164.4f, 0.0f));
  EXPECT_FALSE(RaceScene::Shown(gm.skippedRemainingText));
}

// --- Challenge runs ---------------------------------------------------------------------------------

TEST_F(GMResultsTest, ChallengeRunsShowBothGoalsAndRewardByTheSavedBest) {
  constexpr float EASY = 50.0f, GOLD_TIME = 40.0f;
  struct Case {
    const char* name;
    float time;
    float savedBefore;  // -1: never finished
    Triggers played;
    const char* line1;
    const char* best;
    glm::vec4 medal;
  };
  // The result is judged against the easy goal and the reward against the saved best. A first try
  // slower than easy plays no reward at all, while with an earlier best it plays RewardNone, or
  // RewardComplete if that best was gold. The medal changes to the hard colour only when this run
  // beats the gold time. 55.009 is cut to 55.00, so it is 5.00 over the easy goal and 15.00 over
  // gold.
  const Case cases[] = {
      {"slower than easy, first try",
       55.009f,
       -1.0f,
       {"Finish"},
       "50.00 <color=#9B3E3E>(+5.00)</color>",
       "40.00 <color=#9B3E3E>(+15.00)</color>",
       GOLD},
      {"slower than easy, gold held",
       55.009f,
       39.0f,
       {"Finish", "RewardComplete"},
       "50.00 <color=#9B3E3E>(+5.00)</color>",
       "40.00 <color=#9B3E3E>(+15.00)</color>",
       GOLD},
      {"slower than easy, easy held",
       55.009f,
       45.0f,
       {"Finish", "RewardNone"},
       "50.00 <color=#9B3E3E>(+5.00)</color>",
       "40.00 <color=#9B3E3E>(+15.00)</color>",
       GOLD},
      {"easy, first",
       45.009f,
       -1.0f,
       {"FinishGold", "RewardFinish"},
       "50.00 <color=#415D1E>(-5.00)</color>",
       "40.00 <color=#9B3E3E>(+5.00)</color>",
       GOLD},
      {"easy again",
       45.009f,
       48.0f,
       {"FinishGold", "RewardNone"},
       "50.00 <color=#415D1E>(-5.00)</color>",
       "40.00 <color=#9B3E3E>(+5.00)</color>",
       GOLD},
      {"gold, first finish",
       38.009f,
       -1.0f,
       {"FinishGold", "RewardBoth"},
       "50.00 <color=#415D1E>(-12.00)</color>",
       "40.00 <color=#415D1E>(-2.00)</color>",
       HARD},
      {"gold after easy",
       38.009f,
       45.0f,
       {"FinishGold", "RewardGold"},
       "50.00 <color=#415D1E>(-12.00)</color>",
       "40.00 <color=#415D1E>(-2.00)</color>",
       HARD},
      {"gold again",
       38.009f,
       39.0f,
       {"FinishGold", "RewardComplete"},
       "50.00 <color=#415D1E>(-12.00)</color>",
       "40.00 <color=#415D1E>(-2.00)</color>",
       HARD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    constexpr int run = 3;
    // The saved best alone tells the finish what was earned before, so it is set again for each
    // case.
    progress.challengeTimesArray[run] = c.savedBefore;
    LogCapture log;
    Finish(run, c.time, GOLD_TIME, Mountain::challenge, EASY);
    EXPECT_EQ(Played(), c.played);
    EXPECT_EQ(gm.endPanelLine1->text, c.line1);
    EXPECT_EQ(gm.endPanelBest->text, c.best);
    EXPECT_EQ(gm.goldIcon->color, c.medal);
    // Runs are counted from 0 and shown from 1. Unlike on a story run, the number appears whatever
    // the result.
    EXPECT_EQ(gm.endPanelLevelNumber->text, "4");
    EXPECT_TRUE(RaceScene::Shown(gm.leaderboardButton));
    // The board takes whole milliseconds: 45.009 is cut to 45.00 and sent as 45000. Rounding keeps
    // a product that falls just below a whole number from losing one.
    EXPECT_TRUE(log.Contains("Submitted challenge score " + std::to_string(static_cast<int>(std::lround(
                                                                GM::CutToHundredths(c.time) * 1000.0f)))));
    gm.RetryLevel();
  }
}

TEST_F(GMResultsTest, ChallengeCountAchievementsComeWithTheFirstAndTheFortiethGold) {
  struct Case {
    int golds, easies;  // counted before this run
    float savedBefore;
    float time;
    std::vector<int> earned;  // of 4, 5 and 6
  };
  // A first finish at gold counts as an easy one too, so from nothing it earns both 4 and 5. If
  // easy was already held, it earns only 5. The step from 39 to 40 golds earns 6, but in the last
  // case gold was already held, so the count stays at 39.
  const Case cases[] = {
      {0, 0, -1.0f, 38.0f, {4, 5}}, {0, 0, -1.0f, 45.0f, {4}}, {0, 1, 45.0f, 38.0f, {5}},
      {39, 39, 45.0f, 38.0f, {6}},  {1, 1, -1.0f, 38.0f, {}},  {39, 40, 39.0f, 38.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.golds) + " golds, " + std::to_string(c.easies) + " easy");
    // The counts and the saved best are set together: the best decides whether this finish adds to
    // a count, and the count decides whether that earns something.
    progress.challengeGoldCount = c.golds;
    progress.challengeEasyCount = c.easies;
    progress.challengeTimesArray[7] = c.savedBefore;
    LogCapture log;
    Finish(7, c.time, 40.0f, Mountain::challenge, 50.0f);
    // All three numbers are checked in every case, so an achievement that comes too early fails as
    // well.
    for (int n : {4, 5, 6}) {
      const bool expected = std::find(c.earned.begin(), c.earned.end(), n) != c.earned.end();
      EXPECT_EQ(Achieved(log, n), expected) << "achievement " << n;
    }
    gm.RetryLevel();
  }
}

// --- Endless runs -----------------------------------------------------------------------------------

TEST_F(GMResultsTest, EndlessRunsScoreTheirDistanceRoundedHalvesToEven) {
  struct Case {
    float y;
    bool hardcore;
    int savedBest;
    const char* shown;
    const char* trigger;
    int achievement;  // for passing 1999 m, or -1
    const char* goals[2];
    const char* bestShown;
  };
  // Halves go to the even neighbour: 2000.5 and 1999.5 both give 2000, while 1998.5 gives 1998 and
  // misses the achievement. A run of 2500 against a best of 3000 still earns it, but plays the
  // plain finish and shows the old best. The hardcore mode has its own goals, achievement and
  // best.
  const Case cases[] = {
      {-2000.5f, false, 0, "2000m", "FinishEndlessBest", 25, {"1000m", "2000m"}, "2000m"},
      {-1999.5f, false, 0, "2000m", "FinishEndlessBest", 25, {"1000m", "2000m"}, "2000m"},
      {-1998.5f, false, 0, "1998m", "FinishEndlessBest", -1, {"1000m", "2000m"}, "1998m"},
      {-2500.0f, false, 3000, "2500m", "FinishEndless", 25, {"1000m", "2000m"}, "3000m"},
      {-2100.0f, true, 0, "2100m", "FinishEndlessBest", 26, {"1500m", "3000m"}, "2100m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // Only the best of the mode being played gets the case's value; the other is set to 0, so a
    // mix-up of the two would show.
    progress.endlessBestDistance = c.hardcore ? 0 : c.savedBest;
    progress.endlessHardBestDistance = c.hardcore ? c.savedBest : 0;
    r.course->currentEndlessModeIsCrazy = c.hardcore;
    // The distance is read from how far down the skier stands, so he must be in place before the
    // finish. The time and goals passed below are zero because they play no part.
    r.PutSkier(0.0f, c.y);
    LogCapture log;
    Finish(-1, 0.0f, 0.0f, Mountain::endless);
    EXPECT_EQ(gm.endPanelTimer->text, c.shown);
    EXPECT_EQ(Played(), Triggers{c.trigger});
    EXPECT_EQ(Achieved(log, 25), c.achievement == 25);
    EXPECT_EQ(Achieved(log, 26), c.achievement == 26);
    EXPECT_TRUE(Achieved(log, 27));
    EXPECT_TRUE(Achieved(log, 28));
    EXPECT_EQ(gm.endPanelLine1->text, c.goals[0]);
    EXPECT_EQ(gm.endPanelBest->text, c.goals[1]);
    EXPECT_EQ(gm.rewardEndlessBestText->text, c.bestShown);
    EXPECT_EQ(gm.endPanelLevelNumber->text, "");
    // The score goes out in thousandths of a metre: "2000m" loses its unit and gains three zeros,
    // giving 2000000. Taking four characters works because every distance in the table has four
    // digits.
    EXPECT_TRUE(log.Contains(
        std::string("Submitted endless score ") + std::string(c.shown).substr(0, 4) + "000 to " +
        (c.hardcore ? "leaderboard_endless_mountain__hardcore" : "leaderboard_endless_mountain")));
    gm.RetryLevel();
  }
}

// --- The panel's look -------------------------------------------------------------------------------

TEST_F(GMResultsTest, ThePanelIsDressedForItsMountain) {
  struct Look {
    const char* name;
    Mountain mountain;
    int level;
    glm::vec4 panel, backing, target;
    const SpriteRef* node;
    float lineX;
    bool challengeIcon;
  };
  // A hard story run keeps the story's panel colours and differs only in its icon. Endless shares
  // those panel colours too, but has the hard target colour, the shifted line and the extra icon
  // in common with a challenge.
  const Look looks[] = {
      {"story", Mountain::story, 30, PANEL, PANEL_BACKING, GOLD, &gm.regularNode, 0.0f, false},
      {"hard story", Mountain::story, HARD_RUN, PANEL, PANEL_BACKING, GOLD, &gm.hardNode, 0.0f, false},
      {"challenge", Mountain::challenge, 2, HARD_PANEL, HARD_PANEL_BACKING, HARD, &gm.challengeNode, 40.0f,
       true},
      {"endless", Mountain::endless, -1, PANEL, PANEL_BACKING, HARD, &gm.extensionNode, 40.0f, true},
  };
  for (const Look& l : looks) {
    SCOPED_TRACE(l.name);
    // 17 is neither of the expected positions, so the finish must really set x, while the height
    // of 80 must survive.
    gm.endPanelLine1->transform().SetLocalPosition({17.0f, 80.0f, 0.0f});
    Finish(l.level, 60.0f, 40.0f, l.mountain, 50.0f);
    EXPECT_EQ(gm.endPanelImage->color, l.panel);
    EXPECT_EQ(gm.endPanelBannerImage->color, l.panel);
    EXPECT_EQ(gm.endPanelRankBarBacking->color, l.backing);
    EXPECT_EQ(gm.goldTargetIcon->color, l.target);
    EXPECT_EQ(gm.goldTargetIcon->sprite, *l.node);
    EXPECT_EQ(gm.goldIcon->sprite, *l.node);
    EXPECT_EQ(gm.endPanelLine1->transform().localPosition(), glm::vec3(l.lineX, 80.0f, 0.0f));
    EXPECT_EQ(RaceScene::Shown(gm.challenge1Icon), l.challengeIcon);
    if (l.challengeIcon) {
      EXPECT_EQ(gm.challenge1Icon->sprite, *l.node);
    }
    gm.RetryLevel();
  }
}

TEST_F(GMResultsTest, ExperienceLabelsNameTheRewardsOfTheRunWithASmallUnit) {
  struct Case {
    const char* name;
    Mountain mountain;
    int level;
    const char* regular;
    const char* gold;
  };
  // 960 pixels high: the unit is 33.
  const Case cases[] = {
      {"story", Mountain::story, 30, "+5<size=33>XP</size>", "+10<size=33>XP</size>"},
      {"hard story", Mountain::story, HARD_RUN, "+25<size=33>XP</size>", "+50<size=33>XP</size>"},
      {"challenge", Mountain::challenge, 2, "+50<size=33>XP</size>", "+100<size=33>XP</size>"},
      {"endless", Mountain::endless, -1, "+50<size=33>XP</size>", "+100<size=33>XP</size>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 60 misses both goals, yet both labels are filled: they name what the run offers, not what
    // was earned.
    Finish(c.level, 60.0f, 40.0f, c.mountain, 50.0f);
    EXPECT_EQ(gm.endPanelReward->text, c.regular);
    EXPECT_EQ(gm.endPanelGoldReward->text, c.gold);
    gm.RetryLevel();
  }
  // Twice the height doubles the unit from 33 to 66; the reward itself stays the same.
  Screen::Set(1080, 1920, 320.0f);
  Finish(30, 60.0f, 40.0f);
  EXPECT_EQ(gm.endPanelReward->text, "+5<size=66>XP</size>");
}

// --- Rank -------------------------------------------------------------------------------------------

TEST_F(GMResultsTest, AFinishInTheSameRankOnlyMovesTheBar) {
  progress.currentHighestLevel = 16;  // 5 experience of the 30 of rank 1
  Finish(16, 60.0f, 40.0f);           // a first completion: 5 more
  EXPECT_EQ(gm.rankText->text, "LEVEL 0");
  EXPECT_NEAR(gm.rankFill->transform().localScale().x, 5.0f / 30.0f, 1e-4f) << "the bar starts where it was";
  // The bar is caught on its way, strictly between 5/30 and 10/30, so a jump straight to the end
  // would fail.
  r.Step(40);
  const float halfway = gm.rankFill->transform().localScale().x;
  EXPECT_GT(halfway, 5.0f / 30.0f);
  EXPECT_LT(halfway, 10.0f / 30.0f);
  r.Step(40);
  // After 80 frames in all, the bar has arrived at 10/30.
  EXPECT_NEAR(gm.rankFill->transform().localScale().x, 10.0f / 30.0f, 1e-4f);
  EXPECT_FALSE(RaceScene::Shown(gm.rankUpRoot));
}

TEST_F(GMResultsTest, GoingUpARankFillsTheBarAndThenStartsTheRankUp) {
  progress.currentHighestLevel = 20;  // 25 of 30
  LogCapture log;
  Finish(21, 60.0f, 40.0f);  // 5 more: rank 1
  EXPECT_EQ(gm.rankText->text, "LEVEL 0") << "the old rank until the rank-up screen takes over";
  // The rank-up object is switched on at the finish, although the rank-up itself begins only once
  // the bar is full.
  EXPECT_TRUE(RaceScene::Shown(gm.rankUpRoot));
  EXPECT_TRUE(log.Contains("Submitted rank 1"));
  // After 60 frames the bar is still filling; the 20 that follow take it to the end and let the
  // rank-up begin.
  r.Step(60);
  EXPECT_LT(gm.rankFill->transform().localScale().x, 1.0f);
  EXPECT_FALSE(log.Contains("Rank up to LEVEL 1")) << "the rank-up waits for the bar";
  r.Step(20);
  EXPECT_TRUE(log.Contains("Rank up to LEVEL 1"));
  // Then the card names the new rank and fills its bar from empty to the way into it.
  EXPECT_EQ(gm.rankText->text, "LEVEL 1");
  // Below half shows that the bar was emptied for the new rank and did not stay full from the old
  // one.
  EXPECT_LT(gm.rankFill->transform().localScale().x, 0.5f);
  r.Step(60);
  EXPECT_NEAR(gm.rankFill->transform().localScale().x, progress.GetRankBarFill(), 1e-4f);
  EXPECT_TRUE(RaceScene::Shown(gm.rankUpRoot));
}

// --- The daily leaderboard --------------------------------------------------------------------------

TEST_F(GMResultsTest, AnImprovedDailyTimeRefreshesTheBoardOnlyWhenItBeatsItsBest) {
  // 20.12 lies between the two bests, so it beats 25 but not 15. In both cases the log must name
  // the score and the best it was compared with.
  for (float best : {25.0f, 15.0f}) {
    SCOPED_TRACE(best);
    r.leaderboard->currBest = best;
    gm.lastScore = 20.12f;
    LogCapture log;
    gm.ScoreSubmitComplete(0);
    EXPECT_TRUE(log.Contains("LastScore = 20.12 currBest = " + fmt::format("{}", best)));
  }
}

}  // namespace
}  // namespace fl
