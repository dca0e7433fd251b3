#include "race/Pole.h"

#include <gtest/gtest.h>

#include "race/RaceScene.h"

namespace fl {
namespace {

// The side rule alone: red flags are passed on their left, blue on their right, each with a little
// tolerance; a finish line cannot be missed; exactly on the edge is judged again.
TEST(PoleJudgeTest, SideOfTheFlagWithItsTolerance) {
  using J = Pole::Judgement;
  struct Case {
    FlagColour colour;
    float sx;
    J expected;
  };
  const Case cases[] = {
      {FlagColour::red, -3.0f, J::Good},    {FlagColour::red, 0.2f, J::Good},
      {FlagColour::red, 0.3f, J::Miss},     {FlagColour::red, 0.25f, J::Again},
      {FlagColour::blue, 3.0f, J::Good},    {FlagColour::blue, -0.2f, J::Good},
      {FlagColour::blue, -0.3f, J::Miss},   {FlagColour::blue, -0.25f, J::Again},
      {FlagColour::finish, 50.0f, J::Good}, {FlagColour::finish, -50.0f, J::Good},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pole::Judge(c.colour, c.sx + 10.0f, 10.0f, 0.25f), c.expected)
        << "colour " << static_cast<int>(c.colour) << " shadow " << c.sx << " from the gate";
  }
}

// A run of three gates and a finish below the skier's start at the origin.
class PoleTest : public ::testing::Test {
 protected:
  PoleTest() {
    r.gm->currentLevel = 12;
    red = &r.AddGate(FlagColour::red, 0.0f, -10.0f);
    blue = &r.AddGate(FlagColour::blue, 2.0f, -20.0f);
    red2 = &r.AddGate(FlagColour::red, 0.0f, -30.0f);
    finish = &r.AddGate(FlagColour::finish, 0.0f, -40.0f);
    r.SetCourse({red, blue, red2, finish});
    r.PutSkier(0.0f, 0.0f);
    r.Step();
    r.gm->StartRace();
  }

  // The shadow at (x, y) this frame.
  void Cross(float x, float y) {
    r.PutSkier(x, y);
    r.Step();
  }

  RaceScene r;
  Pole* red = nullptr;
  Pole* blue = nullptr;
  Pole* red2 = nullptr;
  Pole* finish = nullptr;
};

TEST_F(PoleTest, NothingIsJudgedUntilTheShadowIsClearlyBelowTheGate) {
  Cross(5.0f, -10.1f);  // on the wrong side, but only 0.1 below
  EXPECT_FALSE(red->passed);
  EXPECT_FALSE(r.gm->raceComplete);
  Cross(0.2f, -10.3f);
  EXPECT_TRUE(red->passed);
  EXPECT_EQ(r.gm->polePassCount, 1);
  EXPECT_FALSE(r.gm->raceComplete);
}

TEST_F(PoleTest, GoodPassesMoveTheRaceOnToTheNextGate) {
  Cross(-0.5f, -10.5f);
  EXPECT_EQ(r.gm->polePassCount, 1);
  EXPECT_EQ(r.gm->nextPole, blue);
  Cross(3.0f, -20.5f);
  EXPECT_EQ(r.gm->polePassCount, 2);
  // Within five units above the gate it is about to pass, the race already names the one after.
  Cross(3.0f, -26.0f);
  EXPECT_EQ(r.gm->nextPole, finish);
}

TEST_F(PoleTest, AWrongSideFailsTheTryAndCountsAnAttempt) {
  const int attempts = r.gm->currentGoalAttempts;
  Cross(0.3f, -10.5f);
  EXPECT_TRUE(red->passed);
  EXPECT_TRUE(r.gm->raceComplete);
  EXPECT_EQ(r.gm->timer->text, "WRONG SIDE");
  EXPECT_EQ(r.gm->currentGoalAttempts, attempts + 1);
  EXPECT_EQ(r.gm->polePassCount, 0);
}

TEST_F(PoleTest, ExactlyOnTheEdgeIsJudgedAgainNextFrame) {
  Cross(0.25f, -10.5f);
  EXPECT_FALSE(red->passed);
  EXPECT_FALSE(r.gm->raceComplete);
  Cross(0.1f, -10.6f);
  EXPECT_TRUE(red->passed);
  EXPECT_EQ(r.gm->polePassCount, 1);
}

TEST_F(PoleTest, InTheAirTheGateWaitsForTheLandingPoint) {
  r.player->falling = true;
  // The line is crossed in mid-air with the shadow on the wrong side: not a miss yet.
  Cross(1.0f, -11.0f);
  EXPECT_FALSE(red->passed);
  EXPECT_FALSE(r.gm->raceComplete);
  Cross(0.5f, -12.0f);
  EXPECT_FALSE(red->passed);
  // It lands on the correct side after all.
  Cross(-0.5f, -13.0f);
  EXPECT_TRUE(red->passed);
  EXPECT_EQ(r.gm->polePassCount, 1);
  EXPECT_FALSE(r.gm->raceComplete);
}

TEST_F(PoleTest, LandingOnTheWrongSideIsAMissAtTheLanding) {
  r.player->falling = true;
  Cross(1.0f, -11.0f);
  EXPECT_FALSE(r.gm->raceComplete);
  r.player->falling = false;
  Cross(1.0f, -12.0f);
  EXPECT_TRUE(r.gm->raceComplete);
  EXPECT_EQ(r.gm->timer->text, "WRONG SIDE");
}

TEST_F(PoleTest, TheFinishLineEndsTheRunAnywhereAlongIt) {
  red->passed = blue->passed = red2->passed = true;
  r.gm->currentGoalIsTime = true;
  r.gm->currentGoalAttempts = 4;
  Cross(45.0f, -40.5f);
  EXPECT_TRUE(finish->passed);
  EXPECT_TRUE(r.gm->raceComplete);
  EXPECT_EQ(r.gm->currentGoalAttempts, 5);
}

TEST_F(PoleTest, ACrashedSkierSlidingOverTheFinishDoesNotFinish) {
  red->passed = blue->passed = red2->passed = true;
  r.player->hitObstacle = true;
  const int attempts = r.gm->currentGoalAttempts;
  Cross(0.0f, -40.5f);
  EXPECT_TRUE(finish->passed);
  EXPECT_FALSE(r.gm->raceComplete);
  EXPECT_EQ(r.gm->currentGoalAttempts, attempts + 1);
}

TEST_F(PoleTest, WhenFlagsDoNotMatterAMissOnlyKnocksTheFlagAndCounts) {
  r.player->flagsMatter = false;
  const int attempts = r.gm->currentGoalAttempts;
  Cross(0.5f, -10.3f);  // wrong side, close enough to brush it
  EXPECT_TRUE(red->passed);
  EXPECT_FALSE(r.gm->raceComplete);
  EXPECT_EQ(r.gm->currentGoalAttempts, attempts + 1);
  EXPECT_EQ(red->spriteRenderer()->sprite, r.down);
  // And a good pass does not count toward the course.
  Cross(3.0f, -20.5f);
  EXPECT_TRUE(blue->passed);
  EXPECT_EQ(r.gm->polePassCount, 0);
}

TEST_F(PoleTest, BrushingAFlagKnocksItOverOnTheSideTheSkierPushesIt) {
  // Red passed on its left, close by: knocked over as it stands.
  Cross(-0.3f, -10.3f);
  EXPECT_EQ(red->spriteRenderer()->sprite, r.down);
  EXPECT_EQ(red->transform().localScale().x, 1.0f);
  // Blue passed on its right, close by: pushed the other way, so mirrored.
  Cross(2.3f, -20.3f);
  EXPECT_EQ(blue->spriteRenderer()->sprite, r.down);
  EXPECT_EQ(blue->transform().localScale().x, -1.0f);
}

TEST_F(PoleTest, AFlagPassedWideOrHighInTheAirStaysUp) {
  Cross(-2.0f, -10.3f);  // well clear of the flag
  EXPECT_EQ(red->spriteRenderer()->sprite, r.upright);
  // Right over the blue flag but a metre up: the skis sail over it.
  r.PutSkier(2.2f, -19.5f, 1.0f);
  r.Step();
  EXPECT_TRUE(blue->passed);
  EXPECT_EQ(blue->spriteRenderer()->sprite, r.upright);
}

TEST_F(PoleTest, ResetStandsTheFlagUpWithTheLookOfTheRun) {
  Cross(0.3f, -10.3f);  // missed and knocked over
  ASSERT_EQ(red->spriteRenderer()->sprite, r.down);
  red->ResetLevel();
  EXPECT_FALSE(red->passed);
  EXPECT_EQ(red->spriteRenderer()->sprite, r.upright);
  EXPECT_EQ(red->transform().localScale(), glm::vec3(1.0f));
  // Below run 10 the gates wear the tutorial look.
  r.gm->currentLevel = 9;
  red->ResetLevel();
  EXPECT_EQ(red->spriteRenderer()->sprite, r.tutUpright);
  EXPECT_EQ(red->downSprite, r.tutDown);
}

TEST_F(PoleTest, ComingOutOfThePoolTheGateResetsItsDepthAndFinishLine) {
  finish->gameObject().SetActive(false);
  finish->passed = true;
  finish->transform().SetPosition({0.0f, -50.0f, 3.0f});
  r.mapSpawner->currentMountain = Mountain::endless;
  finish->gameObject().SetActive(true);
  EXPECT_FALSE(finish->passed);
  EXPECT_FLOAT_EQ(finish->transform().position().z, -5.0f);
  EXPECT_EQ(finish->finishLine->sharedMaterial().mainTextureOffset().x, 0.75f);
  finish->gameObject().SetActive(false);
  r.mapSpawner->currentMountain = Mountain::story;
  finish->gameObject().SetActive(true);
  EXPECT_EQ(finish->finishLine->sharedMaterial().mainTextureOffset().x, 0.25f);
}

TEST_F(PoleTest, InitSetsTheExtensionAndResets) {
  Cross(0.3f, -10.3f);
  red->transform().SetPosition({0.0f, -15.0f, 0.0f});
  red->Init(3.5f);
  EXPECT_EQ(red->timeExtensionValue, 3.5f);
  EXPECT_FALSE(red->passed);
  EXPECT_FLOAT_EQ(red->transform().position().z, -1.5f);
}

// On the endless mountain a miss costs two seconds and the run goes on; extension lines add their
// value in whole seconds, halves to even.
TEST_F(PoleTest, EndlessMissesCostTimeAndExtensionLinesAddIt) {
  r.mapSpawner->currentMountain = Mountain::endless;
  r.gm->raceTime = 20.0f;
  Cross(0.5f, -10.5f);
  EXPECT_FALSE(r.gm->raceComplete);
  EXPECT_NEAR(r.gm->raceTime, 20.0f - 2.0f - RaceScene::STEP, 1e-4f);
  EXPECT_EQ(r.gm->TimerModifierText()->text, "-2.00");

  struct Case {
    float value;
    float added;
    const char* label;
  };
  for (const Case& c : {Case{2.5f, 2.0f, "+2.00"}, Case{3.5f, 4.0f, "+4.00"}, Case{4.4f, 4.0f, "+4.00"}}) {
    finish->gameObject().SetActive(false);
    finish->gameObject().SetActive(true);
    finish->Init(c.value);
    r.player->missedFlag = true;
    r.PutSkier(0.0f, -38.0f);
    r.Step();
    const float before = r.gm->raceTime;
    Cross(30.0f, -40.5f);
    EXPECT_NEAR(r.gm->raceTime, before + c.added - RaceScene::STEP, 1e-4f) << c.value;
    EXPECT_EQ(r.gm->TimerModifierText()->text, c.label);
    EXPECT_FALSE(r.player->missedFlag) << "crossing a line gives the skier back its run";
    EXPECT_FALSE(r.gm->raceComplete);
  }
}

}  // namespace
}  // namespace fl
