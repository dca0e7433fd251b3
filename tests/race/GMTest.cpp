/*
 * Drives the race controller `gm` through scripted runs and checks what it leaves behind: clock,
 * texts, panels, stored prefs, gate state and skier position. Tests built on GMTest mostly set
 * fields by hand, call one method and step the scene, so each rule is seen in isolation. Those on
 * GMFlowTest place gates and let the skier's own physics bring about the miss or the finish. A
 * step is 0.02 s of game time at normal speed, which is where the step counts come from. Prefs and
 * time votes are reached through static calls, so tests that depend on them set or withdraw them
 * explicitly.
 */
#include "race/GM.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/render/TrailRenderer.h"
#include "race/RaceScene.h"
#include "skier/SkierScene.h"

namespace fl {
namespace {

class GMTest : public ::testing::Test {
 protected:
  // One frame has already run when a test body starts, including in tests that go straight to
  // StartRace without StartGM.
  GMTest() { r.Step(); }

  // A trigger counts if it was recorded in endPanelTriggers or if the animator still reports it.
  // Clearing the list before the call under test drops older records, but does not touch the
  // animator's own triggers.
  bool PanelFired(const std::string& trigger) const {
    return std::find(r.endPanelTriggers.begin(), r.endPanelTriggers.end(), trigger) !=
               r.endPanelTriggers.end() ||
           r.gm->endRunAnimator->GetTrigger(trigger);
  }

  RaceScene r;
};

// --- Cutting and rounding ---------------------------------------------------------------------------

TEST(GMRoundingTest, RaceTimesAreCutToHundredthsAndDistancesRoundHalvesToEven) {
  struct Cut {
    float time;
    float shown;
  };
  // The cut is not a plain floor: an exact 12.0 comes out as 11.99, while 31.2351 and 31.239 both
  // give 31.23. Near zero the result stays at 0.0 and does not go negative.
  for (const Cut& c : {Cut{31.239f, 31.23f}, Cut{31.2351f, 31.23f}, Cut{31.2449f, 31.24f}, Cut{12.0f, 11.99f},
                       Cut{99.456f, 99.45f}, Cut{0.004f, 0.0f}}) {
    EXPECT_FLOAT_EQ(GM::CutToHundredths(c.time), c.shown) << c.time;
  }
  struct Distance {
    float y;
    int metres;
  };
  // Downhill is negative y, so the sign is flipped before rounding. 2000.5 goes down to 2000 and
  // 2001.5 up to 2002, which neither half-up rounding nor truncation would give. A point above the
  // origin yields a negative distance.
  for (const Distance& d : {Distance{-2000.5f, 2000}, Distance{-2001.5f, 2002}, Distance{-10.4f, 10},
                            Distance{-10.6f, 11}, Distance{3.0f, -3}}) {
    EXPECT_EQ(GM::DistanceOf(d.y), d.metres) << d.y;
  }
}

// --- Setting up a run -------------------------------------------------------------------------------

// What the player sees when a run is set up and when it starts, by run and control mode.
TEST_F(GMTest, TutorialHintsAndTheClockByRunAndMode) {
  struct Case {
    int level;
    bool swipe;
    Mountain mountain;
    bool tutorial;
    const char* hint;  // shown at set-up, or null
    bool hand, thumb;  // figures at set-up
    bool thumbAfterStart;
  };
  // The hint depends on run, mode and mountain together. Touch run 0 has the longer text and keeps
  // its thumb after the start, run 3 loses it; story run 5 has no tutorial, and neither does run 0
  // on the challenge mountain.
  const Case cases[] = {
      {0, false, Mountain::story, true, "TOUCH AND HOLD\nWITH YOUR THUMB", false, true, true},
      {3, false, Mountain::story, true, "TOUCH AND HOLD", false, true, false},
      {2, true, Mountain::story, true, "FLICK TO SKI", true, false, false},
      {0, true, Mountain::story, true, "FLICK TO SKI", true, false, false},
      {5, false, Mountain::story, false, nullptr, false, false, false},
      {0, false, Mountain::challenge, false, nullptr, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("run " + std::to_string(c.level) + (c.swipe ? " swipe" : " touch"));
    // Mode and mountain must be in place before StartGM, since the swipe flags of both the
    // controller and the skier are expected to match right after it.
    Prefs::SetInt("SwipeMode", c.swipe ? 1 : 0);
    r.mapSpawner->currentMountain = c.mountain;
    r.gm->StartGM(c.level, false);
    EXPECT_EQ(r.gm->tutorialActive, c.tutorial);
    EXPECT_EQ(r.gm->swipeMode, c.swipe);
    EXPECT_EQ(r.player->swipeMode, c.swipe);
    EXPECT_EQ(RaceScene::Shown(r.gm->tutorialText), c.hint != nullptr);
    if (c.hint != nullptr) {
      EXPECT_EQ(r.gm->tutorialText->text, c.hint);
    }
    EXPECT_EQ(RaceScene::Shown(r.gm->handTutorial), c.hand);
    EXPECT_EQ(RaceScene::Shown(r.gm->thumbTutorial), c.thumb);
    EXPECT_EQ(RaceScene::Shown(r.gm->timer), !c.tutorial);
    EXPECT_EQ(RaceScene::Shown(r.gm->endRunPanel), !c.tutorial);
    EXPECT_EQ(RaceScene::Shown(r.gm->pauseButton), !c.tutorial);

    // The start prompt is checked after a frame, and also in tutorial runs, where the timer holds
    // the text while hidden.
    r.Step();
    EXPECT_EQ(r.gm->timer->text, c.swipe ? "FLICK TO START" : "TOUCH AND HOLD");

    r.gm->StartRace();
    EXPECT_TRUE(r.gm->raceStarted);
    EXPECT_FALSE(RaceScene::Shown(r.gm->tutorialText));
    EXPECT_FALSE(RaceScene::Shown(r.gm->handTutorial));
    EXPECT_EQ(RaceScene::Shown(r.gm->thumbTutorial), c.thumbAfterStart);
    EXPECT_EQ(RaceScene::Shown(r.gm->timer), !c.tutorial);
    EXPECT_EQ(r.gm->pauseImage->sprite, r.gm->pauseIcon);
    // Leaves the run unstarted and not complete, so the next case does not inherit a race under
    // way.
    r.gm->RetryLevel(false, false);
  }
}

TEST_F(GMTest, AConversationHoldsTheRunInterfaceUntilItEnds) {
  // Story run 2 after a conversation: the tutorial text comes back with the short touch hint.
  r.gm->StartGM(0, false);
  ASSERT_TRUE(r.gm->tutorialActive);
  // Run 0 was set up with the longer "WITH YOUR THUMB" text, so finding the short hint afterwards
  // proves that ConversationComplete wrote it anew for run 2.
  r.gm->currentLevel = 2;
  r.gm->ConversationComplete();
  EXPECT_EQ(r.gm->tutorialText->text, "TOUCH AND HOLD");
  EXPECT_TRUE(RaceScene::Shown(r.gm->thumbTutorial));
  // Above the tutorial runs the run panel animates in.
  r.gm->currentLevel = 7;
  // Triggers recorded while the run was set up must not satisfy the check below.
  r.endPanelTriggers.clear();
  r.gm->ConversationComplete();
  EXPECT_TRUE(PanelFired("ConversationComplete"));
  EXPECT_TRUE(RaceScene::Shown(r.gm->timer));
}

TEST_F(GMTest, AForcedHintShowsTheFigureOnceAtTheNextSetUp) {
  // Run 12 is no tutorial run, so the figure can come from the forced flag alone. Set-up consumes
  // the flag, which is why the second StartGM shows nothing; swipe mode picks the hand, not the
  // thumb.
  Prefs::SetInt("SwipeMode", 1);
  r.flow->forceShowTutorial = true;
  r.gm->StartGM(12, false);
  EXPECT_TRUE(RaceScene::Shown(r.gm->handTutorial));
  EXPECT_FALSE(r.flow->forceShowTutorial);
  r.gm->StartGM(12, false);
  EXPECT_FALSE(RaceScene::Shown(r.gm->handTutorial));
}

TEST_F(GMTest, GatesAreOrderedDownhillWithTheFinishLastAndTheCameraFloorAboveIt) {
  // The gates are created out of order on purpose, finish first. Sorting by falling y gives -10,
  // -20, -30, -60.
  Pole& finish = r.AddGate(FlagColour::finish, 0.0f, -60.0f);
  Pole& c = r.AddGate(FlagColour::red, 1.0f, -30.0f);
  Pole& a = r.AddGate(FlagColour::blue, -1.0f, -10.0f);
  Pole& b = r.AddGate(FlagColour::red, 2.0f, -20.0f);
  Pole& parked = r.AddGate(FlagColour::blue, 0.0f, -25.0f);
  parked.gameObject().SetActive(false);  // idle in its pool: not part of the run
  r.gm->StartGM(12, false);
  EXPECT_EQ(r.gm->poleList, (std::vector<Pole*>{&a, &b, &c, &finish}));
  // The floor set by StartGM lies 4 above the finish: -60 + 4 = -56.
  EXPECT_FLOAT_EQ(r.rig->MinY(), -56.0f);
}

// --- The clock --------------------------------------------------------------------------------------

TEST_F(GMTest, TheStoryClockCountsGameTimeDownFromTheGoal) {
  // raceTime itself counts up in a story run, and the text shows what is left of the goal: 50
  // steps of 0.02 s make 1.0, and 30 - 1 reads "29.00".
  r.gm->timeRequired = 30.0f;
  r.gm->StartRace();
  r.Step(50);
  EXPECT_NEAR(r.gm->raceTime, 1.0f, 1e-4f);
  EXPECT_EQ(r.gm->timer->text, "29.00");
  // In slow motion the steps carry less game time, and so does the clock.
  auto vote = TimeManager::AddScale(0.5f);
  r.Step();  // the vote counts from the end of this frame
  const float before = r.gm->raceTime;
  // Fifty frames at half speed carry 50 * 0.02 * 0.5 = 0.5 s of game time. The tolerance of 0.03
  // leaves room for one step more or less.
  r.engine.RunFrames(50, RaceScene::STEP);
  EXPECT_NEAR(r.gm->raceTime - before, 0.5f, 0.03f);
  // The vote is registered through a static call, so it is withdrawn here and cannot slow down
  // later tests.
  TimeManager::RemoveScale(vote);
}

TEST_F(GMTest, TheEndlessClockCountsDownAndGrowsInTheLastSeconds) {
  r.mapSpawner->currentMountain = Mountain::endless;
  r.gm->StartRace();
  struct Case {
    float left;
    int fontSize;
  };
  // The text starts at size 90 and gains 30 with each second lost near the end. The samples lie
  // inside the bands, so the exact boundaries are not pinned down here.
  for (const Case& c : {Case{5.0f, 90}, Case{2.9f, 120}, Case{1.9f, 150}, Case{0.9f, 180}}) {
    // In an endless run raceTime counts down, and the step below takes one STEP off before the
    // text is written. Starting at 2.92 therefore shows 2.90.
    r.gm->raceTime = c.left + RaceScene::STEP;
    r.Step();
    EXPECT_EQ(r.gm->timer->fontSize, c.fontSize) << c.left;
    EXPECT_EQ(r.gm->timer->text, fmt::format("{:.2f}", c.left));
    EXPECT_FLOAT_EQ(r.gm->timerAnimator->GetFloat("time"), r.gm->raceTime);
  }
  // 2000.5 below the origin reads 2000m, not 2001m, because the display rounds halves to even as
  // DistanceOf does.
  r.PutSkier(3.0f, -2000.5f);
  r.Step();
  EXPECT_EQ(r.gm->extensionDistanceHud->text, "2000m");
}

TEST_F(GMTest, AnEndlessRunOutOfTimeEndsOnlyOnceTheSkierHasStopped) {
  r.mapSpawner->currentMountain = Mountain::endless;
  r.gm->StartRace();
  // Less than one step is left, so a plain subtraction would end at -0.01. The clock has to stop
  // at exactly 0, and the text returns to its base size.
  r.gm->raceTime = 0.01f;
  r.player->velocity = {0.0f, -8.0f};
  r.Step();
  EXPECT_EQ(r.gm->raceTime, 0.0f);
  EXPECT_EQ(r.gm->timer->fontSize, 90);
  EXPECT_TRUE(r.player->missedFlag);
  EXPECT_FALSE(r.gm->raceComplete);
  r.Step(10);
  EXPECT_FALSE(r.gm->raceComplete) << "still sliding";
  // At this speed the next step counts the skier as stopped, and the run ends within that same
  // step.
  r.player->velocity = {0.0f, -0.04f};
  r.Step();
  EXPECT_TRUE(r.player->stoppedMoving);
  EXPECT_TRUE(r.gm->raceComplete);
  EXPECT_FALSE(RaceScene::Shown(r.gm->timer));
}

TEST_F(GMTest, TheEndlessColourStepsOnceASecondAndACourseBatchIsAskedForNearTheEnd) {
  r.mapSpawner->currentMountain = Mountain::endless;
  Pole& last = r.AddGate(FlagColour::finish, 0.0f, -100.0f);
  r.gm->poleList = {&last};
  r.gm->StartRace();
  // Enough time for the 102 steps below, about 2 s, so the run cannot end before the second colour
  // change.
  r.gm->raceTime = 60.0f;
  // One step more than a full second, so small rounding errors in the summed steps cannot leave
  // the total just short of the mark.
  r.Step(51);  // 1.02 s of steps
  EXPECT_EQ(r.gm->colorShiftIndex, 1);
  EXPECT_EQ(r.grading->currentGrade, 1);
  r.Step(51);
  EXPECT_EQ(r.gm->colorShiftIndex, 2);
}

// --- Gates and the arrow's gate ---------------------------------------------------------------------

TEST_F(GMTest, LookAheadNamesTheGateAfterTheNextOnceTheSkierIsClose) {
  Pole& a = r.AddGate(FlagColour::red, 0.0f, -10.0f);
  Pole& b = r.AddGate(FlagColour::blue, 0.0f, -20.0f);
  Pole& f = r.AddGate(FlagColour::finish, 0.0f, -30.0f);
  r.SetCourse({&a, &b, &f});
  r.gm->StartRace();
  EXPECT_EQ(r.gm->nextPole, &a);
  // Gate a stands at -10. From -4.9 it is still 5.1 away and stays the next gate; from -5.1 it is
  // 4.9 away and b takes over, so the switch lies at about 5.
  r.PutSkier(-1.0f, -4.9f);
  r.Step();
  EXPECT_EQ(r.gm->nextPole, &a) << "5.1 above: not yet";
  r.PutSkier(-1.0f, -5.1f);
  r.Step();
  EXPECT_EQ(r.gm->nextPole, &b);
  // The pass itself names the gate after the one passed, whichever gate it was.
  r.gm->PassFlag(f);
  // One pass is counted and nextPole is entry 1 of the course, b, although the finish was the gate
  // handed in.
  EXPECT_EQ(r.gm->polePassCount, 1);
  EXPECT_EQ(r.gm->nextPole, &b);
}

TEST_F(GMTest, AMissInATutorialRunShowsWhichSideTheColourMeans) {
  r.gm->StartGM(2, false);
  r.gm->StartRace();
  // The argument is true for a red gate and false for a blue one; it selects both the text and the
  // colour of the mistake panel.
  r.gm->MissFlag(true);
  EXPECT_TRUE(r.gm->raceComplete);
  EXPECT_TRUE(r.player->missedFlag);
  EXPECT_EQ(r.gm->timer->text, "WRONG SIDE");
  EXPECT_TRUE(RaceScene::Shown(r.gm->tutorialMistake));
  EXPECT_EQ(r.gm->tutorialMistakeText->text, "RED = LEFT");
  EXPECT_EQ(r.gm->tutorialMistake->color, r.gm->tutorialMistakeRed);

  // The retry has to bring the tutorial look back: the miss had put "WRONG SIDE" on the timer,
  // which a tutorial run otherwise keeps hidden.
  r.gm->RetryLevel(false, false);
  EXPECT_FALSE(RaceScene::Shown(r.gm->tutorialMistake));
  EXPECT_TRUE(RaceScene::Shown(r.gm->tutorialText));
  EXPECT_FALSE(RaceScene::Shown(r.gm->timer));
  r.gm->StartRace();
  r.gm->MissFlag(false);
  EXPECT_EQ(r.gm->tutorialMistakeText->text, "BLUE = RIGHT");
  EXPECT_EQ(r.gm->tutorialMistake->color, r.gm->tutorialMistakeBlue);
}

// --- Finish -----------------------------------------------------------------------------------------

TEST_F(GMTest, TheFinishCutsTheTimeAndShowsTheEndPanel) {
  r.gm->StartGM(12, false);
  // The goal equals the cut time, not the raw one. 31.239 would be over 31.23, so gold is reached
  // only because FinishRace cuts before it compares.
  r.gm->timeRequired = 31.23f;
  r.gm->StartRace();
  r.gm->raceTime = 31.239f;
  r.gm->levelSkipped = false;
  r.endPanelTriggers.clear();
  r.gm->FinishRace();
  EXPECT_TRUE(r.gm->raceComplete);
  EXPECT_FLOAT_EQ(r.gm->raceTime, 31.23f);
  EXPECT_FALSE(RaceScene::Shown(r.gm->timer));
  EXPECT_FALSE(RaceScene::Shown(r.gm->pauseButton));
  EXPECT_TRUE(RaceScene::Shown(r.gm->endRunPanel));
  EXPECT_TRUE(RaceScene::Shown(r.gm->options));
  EXPECT_EQ(r.gm->endPanelTimer->text, "31.23");
  EXPECT_TRUE(PanelFired("FinishGold")) << "31.23 against a goal of 31.23 is gold";
  EXPECT_EQ(r.gm->endPanelBest->text, "31.23 <color=#415D1E>(0.00)</color>");
  EXPECT_TRUE(r.gm->currentGoalIsTime);
  EXPECT_EQ(r.gm->currentGoalAttempts, 1);

  // A slower try shows the overshoot in red.
  r.gm->RetryLevel(false, false);
  r.gm->StartRace();
  // 33.0 is cut to 32.99, and 32.99 - 31.23 = 1.76. The best time stays 31.23, and the plain
  // "Finish" trigger takes the place of the gold one.
  r.gm->raceTime = 33.0f;
  r.endPanelTriggers.clear();
  r.gm->FinishRace();
  EXPECT_TRUE(PanelFired("Finish"));
  EXPECT_EQ(r.gm->endPanelBest->text, "31.23 <color=#9B3E3E>(+1.76)</color>");
}

TEST_F(GMTest, TutorialRunsFinishOnTheirOwnPanel) {
  // Run 1 is a tutorial run, so FinishRace opens the tutorial panel where run 12 gets endRunPanel.
  // The options appear on both paths.
  r.gm->StartGM(1, false);
  r.gm->StartRace();
  r.gm->raceTime = 12.0f;
  r.gm->FinishRace();
  EXPECT_TRUE(RaceScene::Shown(r.gm->endRunPanelTutorial));
  EXPECT_FALSE(RaceScene::Shown(r.gm->endRunPanel));
  EXPECT_TRUE(RaceScene::Shown(r.gm->options));
}

TEST_F(GMTest, TheDailyRaceOnlyPostsItsTime) {
  // The second argument makes this the daily race. Its score and its panel text both use the cut
  // time, 20.12 for 20.126.
  r.gm->StartGM(30, true);
  r.gm->StartRace();
  r.gm->raceTime = 20.126f;
  r.gm->FinishRace();
  EXPECT_FLOAT_EQ(r.gm->lastScore, 20.12f);
  EXPECT_EQ(r.gm->endDailyTime->text, "20.12");
  EXPECT_TRUE(RaceScene::Shown(r.gm->endDailyPanel));
  EXPECT_FALSE(r.gm->currentGoalIsTime) << "the daily race keeps no goals";
}

// --- Skips ------------------------------------------------------------------------------------------

// Skips come back one every eight hours after the oldest was used, up to three.
TEST_F(GMTest, SkipsRefillEveryEightHoursUpToThree) {
  struct Case {
    int skips;
    int secondsAgo;  // since "firstSkipUsedTime"
    int skipsAfter;
    // The stored time moves on by one period for each skip given back, so a part-elapsed period
    // still counts towards the next one.
    int firstUsedMovedBy;
  };
  // Eight hours are 28800 s, and a period must be exceeded: 28801 s returns one skip, 28800 s
  // none. After ten periods an empty stock gains three and the time moves by three periods; a
  // stock of two gains one. A full stock leaves the time alone.
  const Case cases[] = {
      {0, 28801, 1, 28800},          {0, 28800, 0, 0},          {0, 3 * 28800 + 1, 3, 3 * 28800},
      {0, 10 * 28800, 3, 3 * 28800}, {2, 10 * 28800, 3, 28800}, {3, 10 * 28800, 3, 0},
  };
  FakeClock clock(1'700'000'000);
  for (const Case& c : cases) {
    const int firstUsed = 1'700'000'000 - c.secondsAgo;
    Prefs::SetInt("skipsRemaining", c.skips);
    Prefs::SetInt("firstSkipUsedTime", firstUsed);
    // The refill is worked out during a retry, which updates the stored count and the copy in
    // progress together.
    r.gm->RetryLevel(false, false);
    EXPECT_EQ(Prefs::GetInt("skipsRemaining"), c.skipsAfter)
        << c.skips << " skips, " << c.secondsAgo << " s ago";
    EXPECT_EQ(Prefs::GetInt("firstSkipUsedTime"), firstUsed + c.firstUsedMovedBy);
    EXPECT_EQ(r.progress->skipsRemaining, c.skipsAfter);
  }
}

TEST_F(GMTest, UsingTheFirstOfThreeSkipsStartsTheRefillClock) {
  Pole& a = r.AddGate(FlagColour::red, 0.0f, -10.0f);
  Pole& b = r.AddGate(FlagColour::blue, 0.0f, -20.0f);
  Pole& f = r.AddGate(FlagColour::finish, 4.0f, -30.0f);
  r.SetCourse({&a, &b, &f});
  r.gm->currentLevel = 60;
  FakeClock clock(1'000'000);
  // SkipLevel starts the race, marks the gates before the finish as passed and puts the skier 1
  // above the finish, from -30 to -29. The finish stays unpassed so that crossing it can still end
  // the run.
  r.gm->SkipLevel();
  EXPECT_TRUE(r.gm->levelSkipped);
  EXPECT_TRUE(r.gm->raceStarted);
  EXPECT_TRUE(a.passed);
  EXPECT_TRUE(b.passed);
  EXPECT_FALSE(f.passed);
  EXPECT_EQ(r.gm->nextPole, &f);
  EXPECT_EQ(r.gm->raceTime, 99.0f);
  EXPECT_EQ(r.skier->transform().position(), glm::vec3(4.0f, -29.0f, 0.0f));
  EXPECT_EQ(Prefs::GetInt("skipsRemaining"), 2);
  EXPECT_EQ(Prefs::GetInt("firstSkipUsedTime"), 1'000'000);

  // Ten minutes are far below the eight hours of a refill, so the retry returns nothing and the
  // count goes from 2 to 1.
  clock.Advance(600);
  r.gm->RetryLevel(false, false);
  r.gm->SkipLevel();
  EXPECT_EQ(Prefs::GetInt("skipsRemaining"), 1);
  EXPECT_EQ(Prefs::GetInt("firstSkipUsedTime"), 1'000'000) << "the second skip keeps the first one's time";

  // Crossing the finish from there completes the run as skipped.
  r.PutSkier(4.0f, -30.5f);
  // The skier went from -29 to -30.5, past the finish at -30, and this step notices the crossing.
  // The panel then reads "SKIPPED" in place of the 99.0 on the clock, and the skipped mark is
  // cleared.
  r.Step();
  EXPECT_TRUE(r.gm->raceComplete);
  EXPECT_EQ(r.gm->endPanelTimer->text, "SKIPPED");
  EXPECT_EQ(r.gm->skippedRemainingText->text, "1/3 REMAINING TODAY");
  EXPECT_FALSE(r.gm->levelSkipped);
}

// The skip button is offered on the frontier story run from the tenth failed try, popping in only then.
TEST_F(GMTest, TheSkipButtonIsOfferedFromTheTenthTryAtTheFrontier) {
  struct Case {
    Mountain mountain;
    int level;
    int highest;
    int attempts;
    int skips;
    bool offered;
    bool popIn;
  };
  // The button needs a story run at the frontier, at least ten tries and a skip in hand. Run 41 is
  // too early and 841 too late, while 50 and 840 qualify. The pop-in belongs to try 10 exactly:
  // tries 11 and 12 show the button at full size.
  const Case cases[] = {
      {Mountain::story, 50, 50, 10, 3, true, true},       {Mountain::story, 50, 50, 11, 1, true, false},
      {Mountain::story, 50, 50, 9, 3, false, false},      {Mountain::story, 41, 41, 10, 3, false, false},
      {Mountain::story, 840, 840, 12, 3, true, false},    {Mountain::story, 841, 841, 10, 3, false, false},
      {Mountain::story, 50, 60, 10, 3, false, false},     {Mountain::story, 50, 50, 10, 0, false, false},
      {Mountain::challenge, 50, 50, 10, 3, false, false},
  };
  FakeClock clock(1'700'000'000);
  for (const Case& c : cases) {
    SCOPED_TRACE("run " + std::to_string(c.level) + " (frontier " + std::to_string(c.highest) + "), " +
                 std::to_string(c.attempts) + " tries, " + std::to_string(c.skips) + " skips, mountain " +
                 std::to_string(static_cast<int>(c.mountain)));
    // The stored time equals the fake clock, so no period has passed and the retry cannot refill
    // the zero-skip case.
    Prefs::SetInt("firstSkipUsedTime", 1'700'000'000);
    r.mapSpawner->currentMountain = c.mountain;
    r.gm->currentLevel = c.level;
    r.progress->currentHighestLevel = c.highest;
    r.gm->currentGoalAttempts = c.attempts;
    Prefs::SetInt("skipsRemaining", c.skips);
    // Hidden and at full size again, so that neither an earlier offer nor its animation can decide
    // this case.
    r.gm->skipButton->SetActive(false);
    r.gm->skipButton->transform().SetLocalScale(glm::vec3(1.0f));
    r.gm->RetryLevel(false, false);
    EXPECT_EQ(RaceScene::Shown(r.gm->skipButton), c.offered);
    if (c.offered) {
      EXPECT_TRUE(RaceScene::Shown(r.gm->freeSkip));
      EXPECT_FALSE(RaceScene::Shown(r.gm->timer));
    }
    // The pop-in starts from half size and springs back.
    EXPECT_EQ(r.gm->skipButton->transform().localScale().x < 0.9f, c.popIn);
    r.Step(40);
    EXPECT_NEAR(r.gm->skipButton->transform().localScale().x, 1.0f, 1e-4f);
  }
}

// --- Retry ------------------------------------------------------------------------------------------

TEST_F(GMTest, ARetryResetsTheTryAndTheGatesBelowTheStart) {
  // The start at y = -5 divides the course: the retry clears the passed mark of the gate at -10
  // but not of the one at -3.
  r.gm->currentLevelStartPoint = {0.0f, -5.0f};
  Pole& above = r.AddGate(FlagColour::red, 0.0f, -3.0f);  // part of the run before this one
  Pole& a = r.AddGate(FlagColour::red, 0.0f, -10.0f);
  Pole& f = r.AddGate(FlagColour::finish, 0.0f, -30.0f);
  r.SetCourse({&above, &a, &f});
  r.gm->StartRace();
  above.passed = true;
  a.passed = true;
  r.gm->raceTime = 12.0f;
  r.gm->MissFlag(true);
  r.gm->RetryLevel();
  EXPECT_FALSE(r.gm->raceStarted);
  EXPECT_FALSE(r.gm->raceComplete);
  EXPECT_EQ(r.gm->raceTime, 0.0f);
  EXPECT_FALSE(a.passed);
  EXPECT_TRUE(above.passed);
  EXPECT_EQ(r.gm->polePassCount, 0);
  EXPECT_EQ(r.gm->nextPole, &above);
  EXPECT_TRUE(r.gm->blockShopButtonAppearing);
  // This spot is where the arrow is parked off the course; pausing before the start sends it there
  // too.
  EXPECT_EQ(r.arrow->transform().position(), glm::vec3(100.0f, 100.0f, 1.0f));
  // In an endless run the same parameter carries the time left. Ten is well above the last seconds
  // in which the text grows.
  EXPECT_FLOAT_EQ(r.gm->timerAnimator->GetFloat("time"), 10.0f);
}

TEST_F(GMTest, ARetryForgetsTrailsThatNoLongerExist) {
  SceneObject& kept = r.engine.scene().CreateObject("kept trail");
  SceneObject& gone = r.engine.scene().CreateObject("gone trail");
  // The trail to be destroyed comes first, so the survivor has to move up to index 0 when the dead
  // handle is dropped.
  r.player->trailRendererList = {Handle<TrailRenderer>(&gone.AddComponent<TrailRenderer>()),
                                 Handle<TrailRenderer>(&kept.AddComponent<TrailRenderer>())};
  r.engine.scene().Destroy(gone);
  r.Step();
  r.gm->RetryLevel();
  ASSERT_EQ(r.player->trailRendererList.size(), 1u);
  EXPECT_EQ(r.player->trailRendererList[0].Get(), kept.GetComponent<TrailRenderer>());
}

// --- Next run ---------------------------------------------------------------------------------------

TEST_F(GMTest, TheNextRunStartsWhereTheSkierCameToRest) {
  Pole& oldFinish = r.AddGate(FlagColour::finish, 0.0f, -40.0f);
  r.SetCourse({&oldFinish});
  r.gm->currentLevel = 12;
  r.gm->StartRace();
  r.gm->FinishRace();
  r.PutSkier(2.0f, -45.0f);
  // Held at false by hand, this keeps the transition waiting. The run number has already gone up
  // by then, but the start point has not moved.
  r.player->stoppedMoving = false;
  r.gm->NextLevel();
  EXPECT_EQ(r.gm->currentLevel, 13);
  EXPECT_TRUE(r.gm->blockShopButtonAppearing);
  r.Step(10);
  EXPECT_EQ(r.gm->currentLevelStartPoint, glm::vec2(0.0f)) << "waits for the skier to stop";

  // The course code lays the next run below (here by hand) while the skier slides to rest.
  Pole& newFinish = r.AddGate(FlagColour::finish, 2.0f, -120.0f);
  r.gm->poleList.push_back(&newFinish);
  r.player->stoppedMoving = true;
  r.Step();
  EXPECT_EQ(r.gm->currentLevelStartPoint, glm::vec2(2.0f, -45.0f));
  // For the next run the floor lies 5 above the new finish: -120 + 5 = -115.
  EXPECT_FLOAT_EQ(r.rig->MinY(), -115.0f);
  EXPECT_TRUE(r.gm->raceComplete) << "the camera moves to the skier first";
  // 0.9 s is enough for the camera move and for the retry that follows it, which clears
  // raceComplete.
  r.Step(45);
  EXPECT_FALSE(r.gm->raceComplete);
  EXPECT_FALSE(r.gm->raceStarted);
  EXPECT_EQ(r.skier->transform().position(), glm::vec3(2.0f, -45.0f, 0.0f)) << "the skier is not put back";
}

TEST_F(GMTest, LeavingTheRaceWhileTheNextRunWaitsEndsTheTransition) {
  r.gm->currentLevel = 12;
  r.gm->StartRace();
  r.gm->FinishRace();
  r.player->stoppedMoving = false;
  r.gm->NextLevel();
  r.Step(5);
  r.gm->gameObject().SetActive(false);  // the screen flow switches the game root off
  // The skier stops while the game root is off. A wait that outlived the switch would see this and
  // go on to a retry.
  r.player->stoppedMoving = true;
  r.Step(60);
  r.gm->gameObject().SetActive(true);
  // 1.2 s is longer than the 0.9 s in which the transition above completes, so a resumed one would
  // have shown itself.
  r.Step(60);
  EXPECT_TRUE(r.gm->raceComplete) << "no retry came from the abandoned transition";
  EXPECT_EQ(r.gm->currentLevelStartPoint, glm::vec2(0.0f));
}

// --- Pause, resume and focus ------------------------------------------------------------------------

TEST_F(GMTest, PauseStopsTheClockAndResumeStartsIt) {
  r.gm->StartGM(12, false);
  r.gm->StartRace();
  r.Step(10);
  r.gm->Pause();
  EXPECT_TRUE(r.gm->paused);
  EXPECT_TRUE(RaceScene::Shown(r.gm->pausePanel));
  EXPECT_FALSE(RaceScene::Shown(r.gm->pauseButton));
  r.Step();  // the pause vote counts from the end of this frame
  const float stopped = r.gm->raceTime;
  r.Step(30);
  EXPECT_EQ(r.gm->raceTime, stopped);
  // Pausing again (the back key twice) still leaves a single resume to undo it.
  r.gm->Pause();
  r.gm->Resume();
  EXPECT_FALSE(r.gm->paused);
  EXPECT_FALSE(RaceScene::Shown(r.gm->pausePanel));
  EXPECT_TRUE(RaceScene::Shown(r.gm->pauseButton));
  // Eleven steps add only 0.2 s, the worth of ten: the first frame after Resume still runs under
  // the pause vote.
  r.Step(11);
  EXPECT_NEAR(r.gm->raceTime, stopped + 0.2f, 1e-4f);
}

TEST_F(GMTest, PauseBeforeTheStartLeavesForTheMap) {
  LogCapture log;
  r.gm->StartGM(12, false);
  // Moved away from its parking spot first, so that finding it there afterwards shows that Pause
  // put it back.
  r.arrow->transform().SetPosition({1.0f, 2.0f, 0.0f});
  r.gm->Pause();
  EXPECT_FALSE(r.gm->paused);
  EXPECT_EQ(r.arrow->transform().position(), glm::vec3(100.0f, 100.0f, 1.0f));
  EXPECT_TRUE(log.Contains("Map requested"));
}

TEST_F(GMTest, LosingFocusPausesOnlyARaceUnderWay) {
  LogCapture log;
  r.gm->StartGM(12, false);
  // Pause would ask for the map at this point, so the focus handler must check that the race has
  // started before it pauses.
  r.engine.scene().BroadcastFocus(false);
  EXPECT_FALSE(r.gm->paused);
  EXPECT_FALSE(log.Contains("Map requested")) << "losing focus before the start does nothing";
  r.engine.scene().BroadcastFocus(true);
  r.gm->StartRace();
  r.engine.scene().BroadcastFocus(false);
  EXPECT_TRUE(r.gm->paused);
  r.gm->Resume();
  r.gm->FinishRace();
  r.engine.scene().BroadcastFocus(false);
  EXPECT_FALSE(r.gm->paused) << "a finished run is not paused";
}

TEST_F(GMTest, ACrashedSkierCannotBePaused) {
  r.gm->StartGM(12, false);
  r.gm->StartRace();
  // With the race under way a pause would normally be granted, so the crash flag alone is what
  // makes this call do nothing.
  r.player->hitObstacle = true;
  r.gm->Pause();
  EXPECT_FALSE(r.gm->paused);
  EXPECT_FALSE(RaceScene::Shown(r.gm->pausePanel));
}

// --- The whole try, with the skier's own physics --------------------------------------------------------

// The skier skis straight down from the origin (no steering) through the run's gates.
class GMFlowTest : public ::testing::Test {
 protected:
  GMFlowTest() {
    // Stored values from earlier tests are cleared before the managers below are added; the
    // destructor clears what the test itself has stored.
    Prefs::DeleteAll();
    Scene& scene = s.engine.scene();
    scene.CreateObject("events").AddComponent<CharacterEventManager>();
    scene.CreateObject("clues").AddComponent<QuillmoorEventManager>();
    scene.CreateObject("grading").AddComponent<ColorCorrectionManager>();
    scene.CreateObject("flow").AddComponent<SceneManager>();
    scene.CreateObject("course").AddComponent<ProcGen>();
    scene.CreateObject("levels").AddComponent<LevelLoader>();
    scene.CreateObject("path").AddComponent<PathMaker>();
    scene.CreateObject("progress").AddComponent<ProgressManager>();
  }
  ~GMFlowTest() override { Prefs::DeleteAll(); }

  // Gates have to be created before Start, because StartGM collects the course. The scene owns the
  // object, and the reference is for checks only.
  Pole& Gate(FlagColour colour, float x, float y) {
    SceneObject& o = s.engine.scene().CreateObject("gate");
    o.transform().SetPosition({x, y, 0.0f});
    o.AddComponent<SpriteRenderer>();
    Pole& pole = o.AddComponent<Pole>();
    pole.colour = colour;
    return pole;
  }

  // Sets the run up, lets the skier wake and starts the clock as the first touch would.
  void Start(int level) {
    s.gm->StartGM(level, false);
    s.StartRacing();
  }

  SkierScene s;
};

TEST_F(GMFlowTest, AMissedGateFailsTheTryAndHalfASecondLaterTheRetryPutsTheSkierBack) {
  // The skier comes down at x = 0 and so passes to the right of this gate. Red means left, which
  // makes it a miss, yet the gate is still marked as passed.
  Pole& red = Gate(FlagColour::red, -1.5f, -12.0f);
  Gate(FlagColour::finish, 0.0f, -80.0f);
  Start(12);
  ASSERT_EQ(s.gm->poleList.size(), 2u);
  s.StepUntil([&] { return s.gm->raceComplete; }, 300);
  ASSERT_TRUE(s.gm->raceComplete);
  EXPECT_TRUE(red.passed);
  EXPECT_TRUE(s.player->missedFlag);
  const float missedAt = s.player->transform().position().y;
  EXPECT_LT(missedAt, -12.0f);

  s.Step(20);  // 0.4 s: still skidding to a stop
  EXPECT_TRUE(s.gm->raceComplete);
  EXPECT_LT(s.player->transform().position().y, missedAt);
  // Thirty steps since the miss make 0.6 s, just past the half-second wait. The retry has then
  // run, and the skier is back at the origin.
  s.Step(10);
  EXPECT_FALSE(s.gm->raceComplete);
  EXPECT_FALSE(s.gm->raceStarted);
  EXPECT_EQ(s.gm->raceTime, 0.0f);
  EXPECT_FALSE(red.passed);
  EXPECT_EQ(s.player->transform().position(), glm::vec3(0.0f));
  EXPECT_FALSE(s.player->missedFlag);
}

TEST_F(GMFlowTest, ATutorialMissWaitsASecondBeforeTheRetry) {
  Gate(FlagColour::red, -1.5f, -12.0f);
  Gate(FlagColour::finish, 0.0f, -80.0f);
  Start(2);
  ASSERT_TRUE(s.gm->tutorialActive);
  s.StepUntil([&] { return s.gm->raceComplete; }, 300);
  ASSERT_TRUE(s.gm->raceComplete);
  s.Step(40);
  EXPECT_TRUE(s.gm->raceComplete) << "0.8 s after the miss";
  // This makes 52 steps, or 1.04 s, since the miss. Run 12 would have been reset after half a
  // second.
  s.Step(12);
  EXPECT_FALSE(s.gm->raceComplete);
}

TEST_F(GMFlowTest, CrossingTheFinishEndsTheRunAndTheSkierSkidsToAStop) {
  // The same line past the gate as in the miss above, but blue means right, so this one counts as
  // a correct pass.
  Gate(FlagColour::blue, -1.5f, -12.0f);
  Gate(FlagColour::finish, 0.0f, -40.0f);
  Start(12);
  s.StepUntil([&] { return s.gm->raceComplete; }, 600);
  ASSERT_TRUE(s.gm->raceComplete);
  // The finish does not add to the count; the blue gate is the one pass.
  EXPECT_EQ(s.gm->polePassCount, 1);
  EXPECT_FALSE(s.player->missedFlag);
  const float t = s.gm->raceTime;
  EXPECT_GT(t, 1.0f);
  EXPECT_FLOAT_EQ(t * 100.0f, std::round(t * 100.0f)) << "cut to hundredths";
  s.StepUntil([&] { return s.player->stoppedMoving; }, 600);
  EXPECT_TRUE(s.player->stoppedMoving);
  // 1.2 s outlasts both retry delays, half a second and a second, so a retry wrongly started by
  // the finish would have reset the run by now.
  s.Step(60);
  EXPECT_TRUE(s.gm->raceComplete) << "a finished run waits for the player";
  EXPECT_EQ(s.gm->raceTime, t);
}

}  // namespace
}  // namespace fl
