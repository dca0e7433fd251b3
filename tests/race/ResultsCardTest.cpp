// The results card filled from a finished run's outcome, in the wording and layout its scene authored.
#include "race/ResultsCard.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "race/GM.h"
#include "race/RaceScene.h"

namespace fl {
namespace {

using Triggers = std::vector<std::string>;

// Builds a race scene, gives its GM the labels and icons that Fill writes to, and authors a look.
// Each test describes a finished run as a RunOutcome, passes it to Fill, and reads the result back
// from the GM's objects.
class ResultsCardTest : public ::testing::Test {
 protected:
  // The reference is bound to the GM inside r, so r has to stay declared before gm: members are
  // built in declaration order.
  ResultsCardTest() : gm(*r.gm) {
    Scene& s = r.engine.scene();
    auto label = [&](const char* name) { return &s.CreateObject(name).AddComponent<Text>(); };
    auto image = [&](const char* name) { return &s.CreateObject(name).AddComponent<ui::Image>(); };
    gm.endPanelReward = label("reward");
    gm.endPanelGoldReward = label("gold reward");
    gm.rewardEndlessBestText = label("endless best");
    gm.goldTargetIcon = image("gold target");
    gm.challenge1Icon = image("challenge icon");
    gm.regularNode = RaceScene::MakeSprite("regular node");
    gm.hardNode = RaceScene::MakeSprite("hard node");
    r.Step();

    // A card authored in other words than the game's, so what shows can only have come from the look.
    ResultsCardLook& look = card.look;
    look.skippedText = "PASSED OVER";
    look.skipsLeftSuffix = " SKIPS LEFT";
    look.skippedTimePosition = {0.0f, 250.0f};
    look.timePosition = {10.0f, 150.0f};
    look.storyLine = "RUN DONE";
    // The over colour marks a time slower than the goal and the under colour a faster one,
    // whichever goal it is compared with.
    look.overColour = "#AA0000";
    look.underColour = "#00AA00";
    look.distanceUnit = " metres";
    look.hardExperience[0] = "+2";
    look.hardExperience[1] = "+4";
    look.experienceUnit = "PTS";
    // The unit's text size is the screen height divided by this: 960 / 96 gives the size=10
    // expected of a hard run.
    look.experienceUnitDivisor = 96;
  }

  // A story run has one goal, the gold time, held in timeRequired. Levels count from zero, so
  // level 30 is written as "31".
  static RunOutcome Story(float time, float goal) {
    RunOutcome o;
    o.level = 30;
    o.raceTime = time;
    o.timeRequired = goal;
    return o;
  }

  // A challenge has two goals: the easy time, shown on the first line, and the gold time, shown on
  // the best line. Here too the level is written one higher, 3 as "4".
  static RunOutcome Challenge(float time, float easy, float gold) {
    RunOutcome o;
    o.mountain = Mountain::challenge;
    o.level = 3;
    o.raceTime = time;
    o.easyTimeRequired = easy;
    o.timeRequired = gold;
    return o;
  }

  RaceScene r;
  GM& gm;
  ResultsCard card;
};

TEST_F(ResultsCardTest, TheLinesAndTriggersOfAGoldAFinishAChallengeAndAnEndlessRun) {
  // line1 holds the authored story line, a challenge's easy goal or an endless run's nearer
  // distance; best holds the gold goal or the farther distance.
  struct Case {
    const char* name;
    RunOutcome outcome;
    const char* timeLine;
    const char* line1;
    const char* best;
    const char* number;
    Triggers played;
  };
  RunOutcome firstGold = Story(38.0f, 40.0f);
  firstGold.firstGold = true;
  // 41.5 against 40 is 1.50 over. Gold already held turns the reward trigger into RewardComplete,
  // where a first finish at the same time gets RewardFinish.
  RunOutcome slowerGoldHeld = Story(41.5f, 40.0f);
  slowerGoldHeld.goldBefore = true;
  RunOutcome firstFinishSlower = Story(41.5f, 40.0f);
  firstFinishSlower.firstComplete = true;
  // 45 is 5 under the easy time and 5 over gold, so the two lines take different colours, and
  // beating the easy time alone is enough for FinishGold.
  RunOutcome challengeEasy = Challenge(45.0f, 50.0f, 40.0f);
  challengeEasy.firstComplete = true;
  // Gold held is told here by the saved best, 39 against a goal of 40, and not by the goldBefore
  // flag that the story case sets.
  RunOutcome challengeSlowGoldHeld = Challenge(55.0f, 50.0f, 40.0f);
  challengeSlowGoldHeld.savedBest = 39.0f;
  RunOutcome challengeBoth = Challenge(38.0f, 50.0f, 40.0f);
  challengeBoth.firstComplete = true;
  // An endless run is measured in distance: 2100 lies between the two goals shown, 1500 and 3000,
  // and a new best plays a single trigger with no reward trigger after it.
  RunOutcome endless;
  endless.mountain = Mountain::endless;
  endless.level = -1;
  endless.distance = 2100;
  endless.hardEndless = true;
  endless.newBest = true;
  endless.endlessBest = 2100;

  const Case cases[] = {
      {"story, first gold",
       firstGold,
       "38.00",
       "RUN DONE",
       "40.00 <color=#00AA00>(-2.00)</color>",
       "31",
       {"FinishGold", "RewardGold"}},
      {"story, slower with the gold held",
       slowerGoldHeld,
       "41.50",
       "RUN DONE",
       "40.00 <color=#AA0000>(+1.50)</color>",
       "",
       {"Finish", "RewardComplete"}},
      {"story, a first finish slower than gold",
       firstFinishSlower,
       "41.50",
       "RUN DONE",
       "40.00 <color=#AA0000>(+1.50)</color>",
       "",
       {"Finish", "RewardFinish"}},
      {"challenge, easy time first",
       challengeEasy,
       "45.00",
       "50.00 <color=#00AA00>(-5.00)</color>",
       "40.00 <color=#AA0000>(+5.00)</color>",
       "4",
       {"FinishGold", "RewardFinish"}},
      {"challenge, slower than easy with gold held",
       challengeSlowGoldHeld,
       "55.00",
       "50.00 <color=#AA0000>(+5.00)</color>",
       "40.00 <color=#AA0000>(+15.00)</color>",
       "4",
       {"Finish", "RewardComplete"}},
      {"challenge, both goals at once",
       challengeBoth,
       "38.00",
       "50.00 <color=#00AA00>(-12.00)</color>",
       "40.00 <color=#00AA00>(-2.00)</color>",
       "4",
       {"FinishGold", "RewardBoth"}},
      {"hard-core endless, a new best",
       endless,
       "2100 metres",
       "1500 metres",
       "3000 metres",
       "",
       {"FinishEndlessBest"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One GM serves all the cases, so a number left by the case before would hide that a run
    // writes none.
    gm.endPanelLevelNumber->text.clear();
    // Triggers pile up in this list, so it is emptied to hold just those of the coming Fill.
    r.endPanelTriggers.clear();
    card.Fill(gm, c.outcome);
    r.Step();
    EXPECT_EQ(gm.endPanelTimer->text, c.timeLine);
    EXPECT_EQ(gm.endPanelTimer->transform().localPosition(), glm::vec3(10.0f, 150.0f, 0.0f));
    EXPECT_FALSE(RaceScene::Shown(gm.skippedRemainingText));
    EXPECT_EQ(gm.endPanelLine1->text, c.line1);
    EXPECT_EQ(gm.endPanelBest->text, c.best);
    EXPECT_EQ(gm.endPanelLevelNumber->text, c.number);
    EXPECT_EQ(r.endPanelTriggers, c.played);
    EXPECT_TRUE(RaceScene::Shown(gm.endRunPanel));
    EXPECT_TRUE(RaceScene::Shown(gm.options));
  }
  // Read after the loop, so it reflects the endless case, which has to stay last.
  EXPECT_EQ(gm.rewardEndlessBestText->text, "2100 metres");
}

TEST_F(ResultsCardTest, ASkippedRunShowsTheSkipsLeftAndJustItsGoal) {
  // The time of 99 must not appear anywhere: the timer shows the skipped text, and the goal stands
  // without a difference in brackets.
  RunOutcome skipped = Story(99.0f, 40.0f);
  skipped.skipped = true;
  skipped.skipsLeft = 1;
  card.Fill(gm, skipped);
  EXPECT_EQ(gm.endPanelTimer->text, "PASSED OVER");
  EXPECT_EQ(gm.endPanelTimer->transform().localPosition(), glm::vec3(0.0f, 250.0f, 0.0f));
  EXPECT_EQ(gm.skippedRemainingText->text, "1/3 SKIPS LEFT");
  EXPECT_TRUE(RaceScene::Shown(gm.skippedRemainingText));
  EXPECT_EQ(gm.endPanelBest->text, "40.00");
}

TEST_F(ResultsCardTest, AHardRunsExperienceIsWrittenWithTheAuthoredUnitInProportionToTheScreen) {
  RunOutcome hard = Story(38.0f, 40.0f);
  hard.hardRun = true;
  // The first hard experience text goes to the reward label and the second to the gold reward
  // label.
  card.Fill(gm, hard);  // 960 pixels high
  EXPECT_EQ(gm.endPanelReward->text, "+2<size=10>PTS</size>");
  EXPECT_EQ(gm.endPanelGoldReward->text, "+4<size=10>PTS</size>");
  EXPECT_EQ(gm.goldIcon->sprite, gm.hardNode);
}

}  // namespace
}  // namespace fl
