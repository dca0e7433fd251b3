/*
 * Drives a whole skier scene step by step and checks the rules of the run: speed, turning,
 * steering input, cliffs, crashes, missed flags and resets. Most tests build a fresh SkierScene,
 * start the race, set the player's fields directly and take one or a few steps, so that a single
 * rule decides the result. Input is scripted by frame number, counted from the current frame.
 * Waits are counted in fixed steps, 50 to a second. The last test replays a longer run twice and
 * compares the results exactly.
 */
#include "skier/Player.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Helper2D.h"
#include "race/Pole.h"
#include "skier/SkierMotion.h"
#include "skier/SkierScene.h"

namespace fl {
namespace {

// One fixed step is 0.02 s, so rates given per second are multiplied by it: 100 degrees a second
// is 2 degrees a step.
constexpr float STEP = SkierScene::STEP;

float HeadingOf(const glm::quat& q) {
  return Heading::AngleOf(q);
}

glm::vec2 Position2D(const Transform& t) {
  return {t.position().x, t.position().y};
}

// --- Speed on the fall line ------------------------------------------------------------------------------

TEST(PlayerTest, StraightDownOnSoftSnowAccelerationAndTwoPercentLossEachStep) {
  SkierScene s;
  s.StartRacing();
  s.player->acceleration = 21.0f;
  float previous = 0.0f;
  // Each step gives v = (v + 21 × 0.02) × 0.98, which stands still at 20.58. The gap to that speed
  // shrinks by 0.98 a step, and after 600 steps it is far below the 0.01 allowed at the end.
  for (int i = 0; i < 600; ++i) {
    const glm::vec2 before = Position2D(s.player->transform());
    s.Step();
    const float v = glm::length(s.player->velocity);
    // Below the push speed the skier is also pushed along its heading.
    const float push = previous < SkierMotion::PUSH_SPEED && previous + 21.0f * STEP < SkierMotion::PUSH_SPEED
                           ? 30.0f
                           : 0.0f;
    // The exact formula is checked just for steps that began above the push speed. In the slower
    // steps at the start the push is added as well, and there the heading, the sideways speed and
    // the distance moved are what is checked.
    if (push == 0.0f && previous > SkierMotion::PUSH_SPEED) {
      EXPECT_NEAR(v, (previous + 21.0f * STEP) * 0.98f, 1e-4f) << i;
    }
    EXPECT_FLOAT_EQ(HeadingOf(s.player->angle), 180.0f);
    EXPECT_NEAR(s.player->velocity.x, 0.0f, 1e-5f);
    // The root moves by the velocity times the boost.
    const glm::vec2 moved = Position2D(s.player->transform()) - before;
    EXPECT_NEAR(moved.y, s.player->velocity.y * s.player->boost * STEP, 1e-5f);
    previous = v;
  }
  // Acceleration and loss balance at 0.98 × acceleration (20.58) straight down.
  EXPECT_NEAR(previous, 0.98f * 21.0f, 0.01f);
}

// On ice the rate falls by 3.25 degrees a second for each unit of speed, from 100 at rest: 100 -
// 3.25 × 20 = 35. Deep snow has a flat 70, which is ignored when the ground is also icy.
TEST(PlayerTest, TurnRateDependsOnTheSnow) {
  struct Case {
    const char* name;
    bool icy, deep;
    float speed, degreesPerSecond;
  } cases[] = {
      {"soft", false, false, 5.0f, 100.0f},
      {"deep", false, true, 5.0f, 70.0f},
      {"icy at rest", true, false, 0.0f, 100.0f},
      {"icy at 10", true, false, 10.0f, 67.5f},
      {"icy at 20", true, false, 20.0f, 35.0f},
      {"icy at 26, still falling", true, false, 26.0f, 15.5f},
      {"ice wins over deep", true, true, 20.0f, 35.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkierScene s;
    s.StartRacing();
    s.player->acceleration = 0.0f;
    s.player->onIcyGround = c.icy;
    s.player->onDeepSnow = c.deep;
    s.player->velocity = {0.0f, -c.speed};
    // The target is 80 degrees away, far more than the 2 degrees the fastest case can turn in one
    // step, so the rate limit and not the target decides the result.
    s.player->targetAngle = Heading::FromAngle(100.0f);
    s.Step();
    EXPECT_NEAR(HeadingOf(s.player->angle), 180.0f - c.degreesPerSecond * STEP, 1e-3f);
  }
}

// The push adds 30 a second, or 15 on ice, and the snow's loss is taken afterwards: 0.98 on soft
// snow, 0.99 on ice, 0.92 in deep snow. From 14 on soft snow that is (14 + 0.6) × 0.98 = 14.308.
// Acceleration is zero so that the push stands alone.
TEST(PlayerTest, BelowFifteenTheSkierIsPushedAlongTheWantedHeading) {
  struct Case {
    const char* name;
    bool icy, deep;
    float speed, after;
  } cases[] = {
      {"soft from rest", false, false, 0.0f, 30.0f * STEP * 0.98f},
      {"ice pushes half as hard", true, false, 0.0f, 15.0f * STEP * 0.99f},
      {"deep snow", false, true, 0.0f, 30.0f * STEP * 0.92f},
      {"just below", false, false, 14.0f, (14.0f + 30.0f * STEP) * 0.98f},
      {"at speed: no push", false, false, 15.5f, 15.5f * 0.98f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkierScene s;
    s.StartRacing();
    s.player->acceleration = 0.0f;
    s.player->onIcyGround = c.icy;
    s.player->onDeepSnow = c.deep;
    s.player->velocity = {0.0f, -c.speed};
    s.Step();
    EXPECT_NEAR(glm::length(s.player->velocity), c.after, 1e-4f);
  }

  // Stalled while facing down but asking for the right: the push goes right.
  SkierScene s;
  s.StartRacing();
  s.player->acceleration = 0.0f;
  // One step turns the skier by just 2 degrees, so a push along the facing would go almost
  // straight down. Along the wanted 265 it is about eleven times as strong sideways as downhill.
  s.player->targetAngle = Heading::FromAngle(265.0f);
  s.Step();
  EXPECT_GT(s.player->velocity.x, 0.2f);
  EXPECT_GT(s.player->velocity.x, 5.0f * std::fabs(s.player->velocity.y));
}

// The extra loss grows with the cube of the angle off the fall line. At 45 of 90 degrees it is
// 0.08 × 0.5³ = 0.01, so 18 becomes 18 × 0.98 × 0.99, about 17.46. Straight across it is the full
// 0.08.
TEST(PlayerTest, SkiingAcrossTheSlopeCostsUpToEightPercentAStep) {
  struct Case {
    float heading, factor;
  } cases[] = {{180.0f, 0.98f},
               {90.0f, 0.98f * 0.92f},
               {270.0f, 0.98f * 0.92f},
               {135.0f, 0.98f * (1.0f - 0.08f * 0.125f)}};
  for (const Case& c : cases) {
    SkierScene s;
    s.StartRacing();
    s.player->acceleration = 0.0f;
    // Setting both headings alike keeps the skier from turning during the step, and a speed of 18
    // is above the push limit, so nothing but the losses changes the speed.
    s.player->angle = s.player->targetAngle = Heading::FromAngle(c.heading);
    s.player->velocity = Heading::Direction(s.player->angle) * 18.0f;
    s.Step();
    EXPECT_NEAR(glm::length(s.player->velocity), 18.0f * c.factor, 1e-4f) << c.heading;
  }
}

// At speed the boost gains 0.0625 a second up to 1.2, so going from 1 to 1.2 takes 3.2 s. Below
// speed it loses 3 a second: 1.1 is down to 1.04 after one step.
TEST(PlayerTest, BoostBuildsSlowlyAtSpeedAndFallsQuicklyBelowIt) {
  struct Case {
    float speed, boost, after;
  } cases[] = {{20.0f, 1.0f, 1.0f + 0.0625f * STEP},
               {20.0f, 1.2f, 1.2f},
               {5.0f, 1.1f, 1.1f - 3.0f * STEP},
               {5.0f, 1.0f, 1.0f},
               // Nothing clamps it: a little below 1 it stays until the skier is fast again.
               {5.0f, 1.01f, 1.01f - 3.0f * STEP}};
  for (const Case& c : cases) {
    SkierScene s;
    s.StartRacing();
    s.player->velocity = {0.0f, -c.speed};
    s.player->boost = c.boost;
    s.Step();
    EXPECT_NEAR(s.player->boost, c.after, 1e-6f) << c.speed << " " << c.boost;
  }
}

// --- Steering input ----------------------------------------------------------------------------------------

TEST(PlayerTest, TouchAndHoldTurns175DegreesPerInchWithinTheSteerableRange) {
  struct Case {
    float slidePixels, target;
  } cases[] = {{0.0f, 180.0f},   {16.0f, 197.5f},  {-40.0f, 136.25f},
               {160.0f, 265.0f}, {-160.0f, 95.0f}, {320.0f, 265.0f}};
  // The screen has 160 pixels to the inch, so 16 pixels right is 0.1 inch and adds 17.5 degrees.
  // 320 pixels would ask for 180 + 350 = 530, which must be clamped to 265 before any wrapping;
  // wrapped first it would be 170, a turn the wrong way.
  for (const Case& c : cases) {
    SkierScene s;
    s.player->swipeMode = false;
    s.StartRacing();
    const int64_t f = s.frame();
    s.script.At(f, InputEvent::Down(0, {270.0f, 200.0f}));
    s.script.At(f + 1, InputEvent::Move(0, {270.0f + c.slidePixels, 200.0f}));
    s.Step(3);
    EXPECT_NEAR(HeadingOf(s.player->targetAngle), c.target, 1e-3f) << c.slidePixels;
  }
}

// Two slides of 16 pixels go from 180 to 197.5 and then 215. Measured from where the finger went
// down, the second slide would count as 32 pixels and end at 232.5.
TEST(PlayerTest, HoldingStillDoesNotSteerAndEachSlideCountsFromTheLastPlace) {
  SkierScene s;
  s.player->swipeMode = false;
  s.StartRacing();
  const int64_t f = s.frame();
  s.script.At(f, InputEvent::Down(0, {270.0f, 200.0f}));
  s.script.At(f + 1, InputEvent::Move(0, {286.0f, 200.0f}));  // 0.1 inch right
  s.script.At(f + 2, InputEvent::Move(0, {302.0f, 200.0f}));  // another 0.1 inch
  s.script.At(f + 3, InputEvent::Move(0, {302.0f, 260.0f}));  // straight up the screen: no sideways slide
  s.Step(2);
  EXPECT_NEAR(HeadingOf(s.player->targetAngle), 197.5f, 1e-3f);
  s.Step();
  EXPECT_NEAR(HeadingOf(s.player->targetAngle), 215.0f, 1e-3f);
  s.Step(10);
  EXPECT_NEAR(HeadingOf(s.player->targetAngle), 215.0f, 1e-3f);
}

TEST(PlayerTest, SwipeAsksForTheHeadingOfTheFlickWithinTheSteerableRange) {
  struct Case {
    glm::vec2 flick;
    float target;
  } cases[] = {
      {{0.0f, -50.0f}, 180.0f},  {{-50.0f, -50.0f}, 135.0f},
      {{50.0f, -50.0f}, 225.0f}, {{50.0f, 0.0f}, 265.0f},
      {{-50.0f, 0.0f}, 95.0f},   {{0.0f, 50.0f}, 95.0f},
      {{5.0f, 50.0f}, 265.0f},   {{-5.0f, 50.0f}, 95.0f},
      {{10.0f, -10.0f}, 180.0f},  // under a fifth of an inch: not a flick
  };
  // A flick must cover a fifth of an inch, 32 pixels here; (10, -10) is about 14 long and is
  // ignored. Uphill flicks land on the limit of their own side: (5, 50) is a heading of about 354
  // and becomes 265, (-5, 50) is about 6 and becomes 95. Exactly up is heading 0 and goes to 95.
  for (const Case& c : cases) {
    SkierScene s;
    s.player->swipeMode = true;
    s.StartRacing();
    const int64_t f = s.frame();
    const glm::vec2 from{270.0f, 480.0f};
    s.script.At(f, InputEvent::Down(0, from));
    s.script.At(f + 1, InputEvent::Move(0, from + c.flick));
    s.Step(3);
    EXPECT_NEAR(HeadingOf(s.player->targetAngle), c.target, 1e-3f) << c.flick.x << "," << c.flick.y;
  }
}

TEST(PlayerTest, AQuickSecondFlickTheSameWayCountsFromAShortMove) {
  SkierScene s;
  s.player->swipeMode = true;
  s.StartRacing();
  const int64_t f = s.frame();
  // Moves of 10 px (0.06 inch) down and to the right: even two together are short of a flick, but
  // after the first, a move of more than 0.05 inch in the same direction counts at once.
  s.script.At(f, InputEvent::Down(0, {270.0f, 480.0f}));
  s.script.At(f + 1, InputEvent::Move(0, {277.0f, 473.0f}));
  s.Step(2);
  EXPECT_NEAR(HeadingOf(s.player->targetAngle), 180.0f, 1e-3f);
  // The second move is as short as the first, about 9.9 pixels, yet it sets the heading of (7,
  // -7), which is 225. On its own the first one left the target at 180.
  s.script.At(s.frame(), InputEvent::Move(0, {284.0f, 466.0f}));
  s.Step();
  EXPECT_NEAR(HeadingOf(s.player->targetAngle), 225.0f, 1e-3f);
}

TEST(PlayerTest, ArrowKeysTurnTheTargetWithoutTheLimit) {
  SkierScene s;
  s.StartRacing();
  s.script.At(s.frame(), InputEvent::KeyPress(KeyCode::LeftArrow));
  s.script.At(s.frame() + 25, InputEvent::KeyRelease(KeyCode::LeftArrow));
  s.Step(30);
  // 0.5 s at 180 degrees a second: past the steerable range, which only touches are held to.
  EXPECT_NEAR(HeadingOf(s.player->targetAngle), 90.0f, 1e-2f);
  // 50 steps at 3.6 degrees add 180, from 90 to 270, again beyond the 265 that holds for touches.
  // The down arrow then sets 180 at once instead of turning there.
  s.script.At(s.frame(), InputEvent::KeyPress(KeyCode::RightArrow));
  s.script.At(s.frame() + 50, InputEvent::KeyRelease(KeyCode::RightArrow));
  s.Step(55);
  EXPECT_NEAR(HeadingOf(s.player->targetAngle), 270.0f, 1e-2f);
  s.script.At(s.frame(), InputEvent::KeyPress(KeyCode::DownArrow));
  s.Step(2);
  EXPECT_FLOAT_EQ(HeadingOf(s.player->targetAngle), 180.0f);
}

// --- Starting the run --------------------------------------------------------------------------------------

TEST(PlayerTest, TheFirstValidTouchOrTheDownArrowStartsTheRun) {
  // In hold mode the height of the touch decides: on level 0 a touch at 0.3 starts and one at 0.5
  // does not, while on a later level 0.5 starts and 0.7 does not. In swipe mode the height does
  // not matter, but the finger must make a real flick, which also sets the first target heading.
  struct Case {
    const char* name;
    bool swipe;
    int level;
    float screenHeight;  // fraction of the screen, 0 at the bottom
    glm::vec2 move;      // after the touch went down (swipe mode)
    bool downArrow;
    bool starts;
    float target;
  } cases[] = {
      {"hold, first run, low touch", false, 0, 0.3f, {0, 0}, false, true, 180.0f},
      {"hold, first run, middle of the screen", false, 0, 0.5f, {0, 0}, false, false, 180.0f},
      {"hold, later run, middle", false, 1, 0.5f, {0, 0}, false, true, 180.0f},
      {"hold, later run, top", false, 1, 0.7f, {0, 0}, false, false, 180.0f},
      {"swipe, a flick down-left", true, 0, 0.7f, {-40.0f, -40.0f}, false, true, 135.0f},
      {"swipe, a flick up is held across the slope", true, 0, 0.5f, {-1.0f, 40.0f}, false, true, 95.0f},
      {"swipe, a touch without a flick", true, 0, 0.5f, {10.0f, -10.0f}, false, false, 180.0f},
      {"the down arrow", false, 0, 0.0f, {0, 0}, true, true, 180.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkierScene s;
    s.gm->currentLevel = c.level;
    s.player->swipeMode = c.swipe;
    s.Step(10);  // past the start delay
    const int64_t f = s.frame();
    if (c.downArrow) {
      s.script.At(f, InputEvent::KeyPress(KeyCode::DownArrow));
    } else {
      const glm::vec2 at{270.0f, c.screenHeight * SkierScene::SCREEN_H};
      s.script.At(f, InputEvent::Down(0, at));
      if (c.swipe) s.script.At(f + 1, InputEvent::Move(0, at + c.move));
    }
    s.Step(3);
    EXPECT_EQ(s.gm->raceStarted, c.starts);
    EXPECT_NEAR(HeadingOf(s.player->targetAngle), c.target, 1e-3f);
  }
}

TEST(PlayerTest, NoStartWhileTheSkierMayNotStart) {
  SkierScene s;
  s.Step(10);
  // Cleared after the ten steps and not before them, because the delayed CanStart at the beginning
  // would otherwise set it again.
  s.player->canStart = false;
  s.script.At(s.frame(), InputEvent::KeyPress(KeyCode::DownArrow));
  s.script.At(s.frame() + 1, InputEvent::Down(0, {270.0f, 100.0f}));
  s.Step(5);
  EXPECT_FALSE(s.gm->raceStarted);
  // A story event holding the start keeps it held through the delayed CanStart.
  s.player->cantReallyStart = true;
  s.player->CanStart();
  EXPECT_FALSE(s.player->canStart);
  s.player->cantReallyStart = false;
  s.player->CanStart();
  EXPECT_TRUE(s.player->canStart);
}

TEST(PlayerTest, ATouchThatBeganInAFrameWithoutAStepIsStillANewGesture) {
  SkierScene s;
  // At 60 frames a second and 50 steps a second one frame in six runs no step. A thumb put down in
  // such a frame must still count as a new gesture, not as a slide from where the last one ended.
  s.player->swipeMode = false;
  s.StartRacing();
  s.engine.RunFrames(1, 1.0f / 60.0f);
  s.script.At(s.frame(), InputEvent::Down(0, {100.0f, 200.0f}));
  s.script.At(s.frame() + 1, InputEvent::Up(0, {100.0f, 200.0f}));
  s.engine.RunFrames(3, 1.0f / 60.0f);
  // Find a frame that runs no step and put the thumb down there, far from the last gesture.
  int64_t quiet = -1;
  // Six frames at 60 a second hold five steps, so the pattern repeats every six frames and twelve
  // frames must contain a quiet one. The frame six later is quiet as well.
  for (int i = 0; i < 12 && quiet < 0; ++i) {
    const int64_t f = s.frame();
    s.engine.RunFrames(1, 1.0f / 60.0f);
    if (s.engine.stepsLastFrame() == 0) quiet = f + 6;  // six frames on, the same phase of the cycle
  }
  ASSERT_GE(quiet, 0);
  s.engine.RunFrames(static_cast<int>(quiet - s.frame()), 1.0f / 60.0f);
  // The last gesture ended at x = 100. If this new touch went unnoticed, the slide would be
  // measured from there as 316 pixels, nearly two inches, and the target would hit the 265 limit
  // instead of 197.5.
  s.script.At(s.frame(), InputEvent::Down(0, {400.0f, 200.0f}));
  s.script.At(s.frame() + 1, InputEvent::Move(0, {416.0f, 200.0f}));  // 0.1 inch right at once
  s.engine.RunFrames(1, 1.0f / 60.0f);
  // The test proves nothing unless the finger really went down in a frame without a step, so that
  // is made certain here.
  ASSERT_EQ(s.engine.stepsLastFrame(), 0);
  s.engine.RunFrames(3, 1.0f / 60.0f);
  EXPECT_NEAR(HeadingOf(s.player->targetAngle), 197.5f, 1e-3f);
}

// --- Cliffs ------------------------------------------------------------------------------------------------

TEST(PlayerTest, GoingOverACliffLeavesTheTrailAndTheShadowBehind) {
  SkierScene s;
  s.StartRacing();
  s.Step(5);
  TrailRenderer* firstTrail = s.player->trail.Get();
  ASSERT_NE(firstTrail, nullptr);
  // The shadow drops by the cliff's height at once while the skier's root stays, which is what
  // shows the skier in the air. A negative fallSpeed means still rising. The old trail loses its
  // parent so that it stays on the slope, and the list keeps hold of it for later.
  s.player->HitCliff(2.0f);
  EXPECT_TRUE(s.player->falling);
  EXPECT_FLOAT_EQ(s.shadow->localPosition().y, -2.0f);
  EXPECT_FLOAT_EQ(s.player->fallHeight, 2.0f);
  EXPECT_FLOAT_EQ(s.player->fallSpeed, -2.0f);
  EXPECT_FALSE(s.collider->enabled());
  EXPECT_FALSE(s.player->trail);
  EXPECT_EQ(firstTrail->transform().parent(), nullptr);
  ASSERT_EQ(s.player->trailRendererList.size(), 1u);
}

TEST(PlayerTest, LandingKeepsLessSpeedTheHigherTheFall) {
  struct Case {
    std::vector<float> ledges;
    float fallHeight, kept;
    int particles;
  } cases[] = {{{1.0f}, 1.0f, 0.9f, 25},  {{2.0f}, 2.0f, 0.8f, 50},  {{1.5f, 1.0f}, 2.5f, 0.75f, 62},
               {{4.0f}, 4.0f, 0.6f, 100}, {{6.0f}, 6.0f, 0.6f, 150}, {{2.31f}, 2.31f, 0.769f, 57}};
  // A landing keeps 1 - 0.1 × height of the speed but at least 0.6, so 4 and 6 both keep 0.6. The
  // burst has 25 particles per unit of height, cut to a whole number and not capped: 2.5 gives 62
  // and 2.31 gives 57. Ledges met during one flight add up, so 1.5 and 1 land as 2.5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fallHeight);
    SkierScene s;
    s.StartRacing();
    s.Step(3);
    s.player->velocity = {1.0f, -10.0f};
    s.player->HitCliff(c.ledges[0]);
    for (size_t i = 1; i < c.ledges.size(); ++i) {
      // Three steps later the skier is still in the air, so this ledge deepens the same fall
      // instead of starting a new one. The shadow sinks further from wherever it is by then.
      s.Step(3);
      const float before = s.shadow->localPosition().y;
      s.player->HitCliff(c.ledges[i]);
      EXPECT_FLOAT_EQ(s.shadow->localPosition().y, before - c.ledges[i]);
    }
    EXPECT_FLOAT_EQ(s.player->fallHeight, c.fallHeight);
    // In the air nothing changes the velocity.
    const int steps = s.StepUntil([&] { return !s.player->falling; }, 500);
    ASSERT_LT(steps, 500);
    EXPECT_NEAR(s.player->velocity.x, 1.0f * c.kept, 1e-4f);
    EXPECT_NEAR(s.player->velocity.y, -10.0f * c.kept, 1e-4f);
    EXPECT_EQ(s.shadow->localPosition().y, 0.0f);
    EXPECT_TRUE(s.collider->enabled());
    EXPECT_EQ(s.landingBurst->particleCount(), c.particles);
    // A new trail is laid, hidden for a moment; the one left at the edge stays on the slope.
    ASSERT_EQ(s.player->trailRendererList.size(), 2u);
    EXPECT_TRUE(s.player->trail);
    EXPECT_EQ(&s.player->trail->transform().parent()->gameObject(), s.skier);
    s.Step(4);
    EXPECT_FLOAT_EQ(s.player->trail->time, SkierScene::TRAIL_TIME);
  }
}

TEST(PlayerTest, TheShadowStaysOnTheGroundAndTheCameraDipsOnLanding) {
  SkierScene s;
  s.StartRacing();
  s.Step(3);
  s.player->velocity = {0.0f, -8.0f};
  s.player->HitCliff(3.0f);
  float lowest = 0.0f;
  while (s.player->falling) {
    const float before = s.shadow->position().y;
    const float rootBefore = s.player->transform().position().y;
    s.Step();
    // The landing step puts the shadow back under the skier and would break the checks below, so
    // the loop leaves before them.
    if (!s.player->falling) break;
    EXPECT_LT(s.shadow->position().y, s.player->transform().position().y);
    // While the skier falls, its root moves down faster than the snow speed alone. The shadow's
    // local offset shrinks by just that difference, so in the world it keeps sliding at 8 times
    // the boost.
    if (s.player->fallSpeed > 0.0f) {
      // Falling: the ground point moves only with the skier's speed over the snow.
      EXPECT_NEAR(s.shadow->position().y - before, -8.0f * s.player->boost * STEP, 1e-4f);
      EXPECT_LT(s.player->transform().position().y - rootBefore, -8.0f * s.player->boost * STEP);
    }
    lowest = std::min(lowest, s.shadow->localPosition().y);
  }
  EXPECT_FLOAT_EQ(lowest, -3.0f);
  // The camera's anchor jumps down by half the height plus one and eases back over 0.2 s.
  const float dip = s.cameraTarget->localPosition().y;
  // The full dip for a height of 3 is 3 / 2 + 1 = 2.5. The easing back may already have begun
  // within the landing step, so a range is checked and not the exact value.
  EXPECT_LT(dip, -1.0f);
  EXPECT_GE(dip, -2.5f);
  s.Step(12);
  EXPECT_EQ(s.cameraTarget->localPosition().y, 0.0f);
}

// The vote stays 1 up to a height of 2, then falls by 0.125 for each further unit and stops at
// 0.75 from 4 on. Hard turns have a vote of their own, which reaches 0.8 at 90 degrees off.
TEST(PlayerTest, LongFallsSlowTimeAndHardTurnsTooALittle) {
  struct Case {
    float height, vote;
  } cases[] = {{1.0f, 1.0f}, {2.0f, 1.0f}, {3.0f, 0.875f}, {4.0f, 0.75f}, {9.0f, 0.75f}};
  for (const Case& c : cases) {
    SkierScene s;
    s.StartRacing();
    s.player->HitCliff(c.height);
    s.Step();  // still rising: the shadow is as deep as the cliff
    EXPECT_FLOAT_EQ(s.player->timeScale->scale, c.vote) << c.height;
  }
  SkierScene s;
  s.StartRacing();
  s.player->velocity = {0.0f, -10.0f};
  s.player->targetAngle = Heading::FromAngle(265.0f);  // 85 degrees off after this step's turn
  s.Step();
  // The step turns 2 of the 85 degrees before the gap is measured, which leaves 83 and a vote of
  // about 0.816.
  EXPECT_NEAR(s.player->timeScale->scale, Helper2D::Map(83.0f, 0.0f, 90.0f, 1.0f, 0.8f), 1e-4f);
}

TEST(PlayerTest, SlowMotionShortensTheStepNotTheStepRate) {
  SkierScene s;
  s.timeManager->SetEnabled(true);
  s.StartRacing();
  s.player->HitCliff(5.0f);
  s.Step(2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.75f);
  // The step shrinks along with the clock: a frame of 0.02 s passes 0.015 s of game time, which is
  // exactly one shortened step. With the step left at 0.02 s, some frames would run none and the
  // motion would stutter.
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.75f * STEP);
  EXPECT_EQ(s.engine.stepsLastFrame(), 1);
  s.StepUntil([&] { return !s.player->falling; });
  s.Step();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

// The hard turn votes for about 0.816. Once the skier is inactive its own steps can no longer
// raise that again, so its vote has to stop counting, or the game would stay slow.
TEST(PlayerTest, ASkierSwitchedOffInSlowMotionLeavesTheGameAtFullSpeed) {
  SkierScene s;
  s.timeManager->SetEnabled(true);
  s.StartRacing();
  s.player->velocity = {0.0f, -10.0f};
  s.player->targetAngle = Heading::FromAngle(265.0f);
  s.Step();
  ASSERT_LT(Time::timeScale(), 0.9f);
  s.skier->SetActive(false);
  s.Step();
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The falling flag is still set, but the shadow, the collider and the trail stay as they were on
// the snow.
TEST(PlayerTest, ACliffAfterAMissedFlagDropsNothing) {
  SkierScene s;
  s.StartRacing();
  s.player->missedFlag = true;
  s.player->HitCliff(3.0f);
  EXPECT_TRUE(s.player->falling);
  EXPECT_EQ(s.shadow->localPosition().y, 0.0f);
  EXPECT_TRUE(s.collider->enabled());
  EXPECT_TRUE(s.player->trail);
}

// --- Turning pose and sprays -------------------------------------------------------------------------------

TEST(PlayerTest, HardTurnsThrowSnowOffTheOuterSki) {
  struct Case {
    float target;
    float leftFactor, rightFactor;
  } cases[] = {{100.0f, 6.0f, 1.0f}, {260.0f, 1.0f, 6.0f}, {170.0f, 1.0f, 1.0f}, {195.0f, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    SkierScene s;
    s.StartRacing();
    s.player->velocity = {0.0f, -10.0f};
    s.player->targetAngle = Heading::FromAngle(c.target);
    s.Step();
    // The gap is measured after the step's turn, so 80 degrees off has become 78, while the speed
    // in the formula is the 10 the step began with. That gives 1.5 times the spray rate, times
    // about 1.62 for the turn.
    const float g = std::min(Heading::Between(s.player->angle, s.player->targetAngle), 90.0f);
    const float base =
        Helper2D::Map(10.0f, 0.0f, 20.0f, SkierScene::SPRAY_RATE, 2.0f * SkierScene::SPRAY_RATE) *
        Helper2D::Map(g, 0.0f, 90.0f, 0.75f, 1.75f);
    EXPECT_NEAR(s.leftSpray->emissionRate, base * c.leftFactor, 1e-3f) << c.target;
    // The 80 degree turns multiply one side by 6: the left when turning toward 100, the right when
    // turning toward 260. Gaps of 10 and 15 degrees leave both sides at the base rate.
    EXPECT_NEAR(s.rightSpray->emissionRate, base * c.rightFactor, 1e-3f) << c.target;
    EXPECT_TRUE(s.leftSpray->isPlaying());
  }
}

TEST(PlayerTest, IceChattersTheCameraForAsLongAsTheSkierIsOnIt) {
  SkierScene s;
  s.StartRacing();
  s.player->onIcyGround = true;
  s.Step();
  EXPECT_FLOAT_EQ(s.rig->shakeIntensity, 0.1f);
  EXPECT_FLOAT_EQ(s.rig->shakeFrequency, 0.01f);
  s.Step(10);
  EXPECT_FLOAT_EQ(s.rig->shakeIntensity, 0.1f);
  s.player->onIcyGround = false;
  s.Step();
  // A frequency of zero means no shake is running. The anchor must be back at its origin too, or
  // the camera would stay shifted after the ice.
  EXPECT_EQ(s.rig->shakeFrequency, 0.0f);
  EXPECT_EQ(s.shakeAnchor->localPosition(), glm::vec3(0.0f));
}

// --- Leaving the course ------------------------------------------------------------------------------------

TEST(PlayerTest, FarToTheSideOfTheNextGateIsAMissOrACrash) {
  struct Case {
    float skierX;
    bool flagsMatter;
    bool missed, crashed;
  } cases[] = {{99.0f, true, false, false}, {101.0f, true, true, false}, {-101.0f, false, false, true}};
  // The limit is 100 units to either side of the next gate. With the gate at x = 0 the skier's x
  // is that distance, and the gate lies 500 below so that one step cannot reach it. Past the limit
  // it is a missed flag that ends the race while flags matter, and a crash once they don't.
  for (const Case& c : cases) {
    SkierScene s;
    SceneObject& gate = s.engine.scene().CreateObject("gate");
    gate.transform().SetPosition({0.0f, -500.0f, 0.0f});
    Pole& pole = gate.AddComponent<Pole>();
    pole.colour = FlagColour::red;
    s.StartRacing();
    s.gm->nextPole = &pole;
    s.player->flagsMatter = c.flagsMatter;
    s.skier->transform().SetPosition({c.skierX, 0.0f, 0.0f});
    s.Step();
    EXPECT_EQ(s.player->missedFlag, c.missed) << c.skierX;
    EXPECT_EQ(s.gm->raceComplete, c.missed) << c.skierX;
    EXPECT_EQ(s.player->hitObstacle, c.crashed) << c.skierX;
  }
}

// --- Stopping ----------------------------------------------------------------------------------------------

TEST(PlayerTest, AfterTheFinishTheSkierSkidsToAStop) {
  SkierScene s;
  s.StartRacing();
  s.Step(20);
  s.gm->raceComplete = true;
  s.player->velocity = {3.0f, -20.0f};
  s.player->boost = 1.0f;
  const float v0 = glm::length(s.player->velocity);
  // The damping starts at 1 and drops by 0.01 with each step, so these three steps multiply the
  // speed by 1 × 0.99 × 0.98.
  s.Step(3);
  // Damped by 1, 0.99 and 0.98: the skid tightens every step.
  EXPECT_NEAR(glm::length(s.player->velocity), v0 * 0.99f * 0.98f, 1e-4f);
  // The spray follows the speed that is left, two particles a second for each unit: about 19.6
  // after these steps gives about 39.2.
  EXPECT_NEAR(s.skidSpray->emissionRate,
              Helper2D::Map(glm::length(s.player->velocity), 20.0f, 0.0f, 40.0f, 0.0f), 1e-4f);
  EXPECT_TRUE(s.skidSpray->isPlaying());
  EXPECT_FALSE(s.player->stoppedMoving);
  // The limit of 200 ends the loop if the skier never stops; the check below then fails instead of
  // the test hanging.
  const int steps = s.StepUntil([&] { return s.player->stoppedMoving; }, 200);
  EXPECT_LT(steps, 60);
  EXPECT_FALSE(s.skidSpray->isPlaying());
  EXPECT_EQ(s.player->timeScale->scale, 1.0f);
  // Standing across the slope.
  EXPECT_NEAR(s.player->skis->localEulerZ(), 270.0f, 1e-3f);
}

// --- Crashes -----------------------------------------------------------------------------------------------

TEST(PlayerTest, ACrashThrowsTheSkierAwayFromWhatItHitAndRetriesTheRun) {
  struct Case {
    float obstacleX;
    float rootTurn, bloodX;
  } cases[] = {{1.5f, 90.0f, 0.0f}, {0.5f, 270.0f, 2.0f}};
  // An obstacle at 1.5 is to the right of the skier at 1, so the body is turned to 90, which
  // points left, and the pool lies one unit to the left at 0. An obstacle at 0.5 gives the mirror
  // image, 270 and 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.obstacleX);
    SkierScene s;
    s.gm->currentLevelStartPoint = {3.0f, 5.0f};
    s.StartRacing();
    s.skier->transform().SetPosition({1.0f, -40.0f, 0.0f});
    s.player->velocity = {2.0f, -12.0f};
    const int attempts = s.gm->currentGoalAttempts;
    s.player->HitObstacle({c.obstacleX, -41.0f, 0.0f}, false);

    EXPECT_TRUE(s.player->hitObstacle);
    EXPECT_FALSE(s.collider->enabled());
    EXPECT_EQ(s.gm->currentGoalAttempts, attempts + 1);
    EXPECT_NEAR(s.skier->transform().localEulerZ(), c.rootTurn, 1e-3f);
    EXPECT_NEAR(s.bloodPool->transform().position().x, c.bloodX, 1e-4f);
    EXPECT_TRUE(s.rig->targetDead);
    EXPECT_EQ(s.rig->velocity, glm::vec2(2.0f, -12.0f));
    EXPECT_FLOAT_EQ(s.rig->shakeIntensity, 0.3f);
    EXPECT_NEAR(s.player->skis->localEulerZ(), 180.0f, 1e-3f);

    // The crashed skier slides on at a fifth of its speed.
    const glm::vec2 before = Position2D(s.skier->transform());
    s.Step();
    EXPECT_NEAR(Position2D(s.skier->transform()).x - before.x, 2.0f * STEP * 0.2f, 1e-5f);
    EXPECT_NEAR(Position2D(s.skier->transform()).y - before.y, -12.0f * STEP * 0.2f, 1e-5f);
    // Six steps, 0.12 s, after the crash the shake is over, but the skier still lies there because
    // the retry comes later.
    s.Step(5);
    EXPECT_EQ(s.rig->shakeFrequency, 0.0f);
    EXPECT_TRUE(s.player->hitObstacle);

    // 0.3 s after the crash the run is tried again from its start.
    s.Step(12);
    EXPECT_FALSE(s.player->hitObstacle);
    EXPECT_EQ(s.skier->transform().position(), glm::vec3(3.0f, 5.0f, 0.0f));
    EXPECT_NEAR(s.skier->transform().localEulerZ(), 0.0f, 1e-3f);
    EXPECT_FALSE(s.gm->raceStarted);
    EXPECT_FALSE(s.rig->targetDead);
  }
}

TEST(PlayerTest, ACrashOnTheEndlessMountainNeverRetries) {
  SkierScene s;
  s.mapSpawner->currentMountain = Mountain::endless;
  s.StartRacing();
  s.player->velocity = {0.0f, -12.0f};
  s.player->HitObstacle({5.0f, 0.0f, 0.0f}, false);
  const glm::vec3 at = s.player->transform().position();
  // Two seconds, many times the 0.3 s after which a normal run would be tried again.
  s.Step(100);
  EXPECT_TRUE(s.player->hitObstacle);
  EXPECT_EQ(s.player->transform().position(), at);  // no slide on the endless mountain either
}

TEST(PlayerTest, ACrashOnceFlagsNoLongerMatterStopsTheSkierWithoutARetry) {
  SkierScene s;
  s.StartRacing();
  s.player->flagsMatter = false;
  s.player->velocity = {0.0f, -12.0f};
  s.player->HitObstacle({5.0f, 0.0f, 0.0f}, true);
  EXPECT_NEAR(s.player->transform().localEulerZ(), 0.0f, 1e-3f);  // a second death is not thrown again
  // 30 steps are 0.6 s, twice the usual pause. A retry would have cleared both hitObstacle and
  // raceStarted, so the two checks below show that none came.
  s.Step(30);
  EXPECT_TRUE(s.player->hitObstacle);
  EXPECT_EQ(s.player->velocity, glm::vec2(0.0f));
  EXPECT_TRUE(s.gm->raceStarted);
}

TEST(PlayerTest, TheSprawlIsDrawnFromTheGameGenerator) {
  auto sprawl = [](uint32_t seed) {
    SkierScene s;
    s.StartRacing();
    // Seeded right before the crash, so whatever random numbers the scene drew earlier cannot
    // change the pose.
    Random::InitState(seed);
    s.player->HitObstacle({5.0f, 0.0f, 0.0f}, false);
    return std::vector<float>{s.player->leftSki->localPosition().y, s.player->leftSki->localEulerZ(),
                              s.player->rightSki->localEulerZ(), s.player->leftArm->localEulerZ(),
                              s.player->rightArmHand->localEulerZ()};
  };
  const std::vector<float> a = sprawl(42), b = sprawl(42), c = sprawl(43);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Entries 1 and 2 are the turns of the skis. They are whole degrees from 15 to 44; the rounding
  // check would fail if they were drawn as fractions.
  for (float skiTurn : {a[1], a[2]}) {
    EXPECT_GE(skiTurn, 15.0f);
    EXPECT_LE(skiTurn, 44.0f);
    EXPECT_NEAR(skiTurn, std::round(skiTurn), 1e-3f);
  }
}

TEST(PlayerTest, BleedingGrowsThePoolOverFourSeconds) {
  SkierScene s;
  s.StartRacing();
  s.player->StartSequence(s.player->Bleed(), "Bleed");
  EXPECT_TRUE(s.bloodPool->activeSelf());
  // Growth is even: 100 steps are 2 of the 4 seconds, so the pool has half of its final 0.9. The
  // next 110 steps go past the end, where the size must be exactly 0.9 and no larger.
  s.Step(100);
  EXPECT_NEAR(s.bloodPool->transform().localScale().x, 0.45f, 0.02f);
  s.Step(110);
  EXPECT_EQ(s.bloodPool->transform().localScale(), glm::vec3(0.9f, 0.9f, 1.0f));
}

// --- Missed flags and the reset ----------------------------------------------------------------------------

TEST(PlayerTest, AMissedFlagRetriesAfterAPauseThatIsLongerInTheTutorial) {
  struct Case {
    bool tutorial;
    int stepsBefore, stepsAfter;
  } cases[] = {{false, 24, 26}, {true, 49, 51}};
  // The pause is 0.5 s or 25 steps, and 1 s or 50 steps in the tutorial. Looking one step before
  // and one step after leaves room for rounding in the timer while still fixing the length.
  for (const Case& c : cases) {
    SkierScene s;
    s.gm->tutorialActive = c.tutorial;
    s.StartRacing();
    s.Step(30);
    s.gm->MissFlag(true);
    EXPECT_TRUE(s.player->missedFlag);
    const float speed = glm::length(s.player->velocity);
    s.Step(c.stepsBefore);
    EXPECT_TRUE(s.player->missedFlag) << c.tutorial;
    EXPECT_LT(glm::length(s.player->velocity), speed);  // skidding to a stop meanwhile
    s.Step(c.stepsAfter - c.stepsBefore);
    EXPECT_FALSE(s.player->missedFlag) << c.tutorial;
    EXPECT_FALSE(s.gm->raceComplete);
  }
}

TEST(PlayerTest, AfterARetryTheSkierStandsAtTheStartAndOldTrailsAreGone) {
  SkierScene s;
  s.gm->currentLevelStartPoint = {-2.0f, 10.0f};
  s.StartRacing();
  s.Step(10);
  s.player->HitCliff(1.0f);
  s.StepUntil([&] { return !s.player->falling; });
  s.Step(10);
  ASSERT_EQ(s.player->trailRendererList.size(), 2u);
  TrailRenderer* jumpTrail = s.player->trailRendererList[0].Get();
  TrailRenderer* current = s.player->trail.Get();
  // These values are disturbed on purpose, so that the checks after the retry show they were reset
  // and had not simply kept their defaults.
  s.player->targetAngle = Heading::FromAngle(120.0f);
  s.player->boost = 1.1f;
  s.player->onDeepSnow = true;

  s.gm->RetryLevel(false, false);
  EXPECT_EQ(s.player->transform().position(), glm::vec3(-2.0f, 10.0f, 0.0f));
  EXPECT_FLOAT_EQ(HeadingOf(s.player->angle), 180.0f);
  EXPECT_FLOAT_EQ(HeadingOf(s.player->targetAngle), 180.0f);
  EXPECT_EQ(s.player->velocity, glm::vec2(0.0f));
  EXPECT_EQ(s.player->boost, 1.0f);
  EXPECT_FALSE(s.player->onDeepSnow);
  EXPECT_FALSE(s.player->canStart);
  // Both trails get a time of -1 in the same call that moves the skier; otherwise the current one
  // would draw a line from the old place to the start.
  EXPECT_EQ(jumpTrail->time, -1.0f);
  EXPECT_EQ(current->time, -1.0f);
  EXPECT_NEAR(s.player->skis->localEulerZ(), 270.0f, 1e-3f);

  // The start is held for 0.1 s, the current trail draws again from 0.05 s.
  s.script.At(s.frame(), InputEvent::KeyPress(KeyCode::DownArrow));
  // The key must be let go here, because starting later needs a fresh press and not one that is
  // still held.
  s.script.At(s.frame() + 1, InputEvent::KeyRelease(KeyCode::DownArrow));
  // After 0.06 s the current trail is back but the 0.1 s hold still runs, so the press is ignored.
  // The trail from the jump stays hidden for good.
  s.Step(3);
  EXPECT_FALSE(s.gm->raceStarted);
  EXPECT_FLOAT_EQ(current->time, SkierScene::TRAIL_TIME);
  EXPECT_EQ(jumpTrail->time, -1.0f);
  s.Step(3);
  EXPECT_TRUE(s.player->canStart);
  s.script.At(s.frame(), InputEvent::KeyPress(KeyCode::DownArrow));
  s.Step();
  EXPECT_TRUE(s.gm->raceStarted);
}

TEST(PlayerTest, ARetryAfterACrashInTheAirLaysAFreshTrail) {
  SkierScene s;
  s.StartRacing();
  s.Step(5);
  // The cliff takes the trail away and no landing follows to lay a new one, so the retry has to do
  // it. It must also end the fall and bring the shadow back under the skier.
  s.player->HitCliff(4.0f);
  s.Step(3);
  s.player->HitObstacle(s.player->transform().position() + glm::vec3(1.0f, 0.0f, 0.0f), false);
  ASSERT_FALSE(s.player->trail);
  // 20 steps are 0.4 s: 0.3 s until the retry and then enough time for the new trail's short
  // hiding to end.
  s.Step(20);  // the crash plays out and the run is tried again
  ASSERT_FALSE(s.player->hitObstacle);
  EXPECT_FALSE(s.player->falling);
  ASSERT_TRUE(s.player->trail);
  EXPECT_EQ(&s.player->trail->transform().parent()->gameObject(), s.skier);
  EXPECT_EQ(s.player->trailRendererList.size(), 2u);
  EXPECT_FLOAT_EQ(s.player->trail->time, SkierScene::TRAIL_TIME);
  EXPECT_EQ(s.player->trailRendererList[0]->time, -1.0f);
  EXPECT_EQ(s.shadow->localPosition().y, 0.0f);
}

TEST(PlayerTest, TheNextRunStartsWhereTheLastOneEnded) {
  SkierScene s;
  s.StartRacing();
  s.Step(40);
  const glm::vec3 at = s.player->transform().position();
  const size_t trails = s.player->trailRendererList.size();
  // With true the skier, its trails and their drawing time stay as they are, unlike after a retry,
  // but the start is held again in the same way.
  s.player->ResetLevel(true);
  EXPECT_EQ(s.player->transform().position(), at);
  EXPECT_EQ(s.player->trailRendererList.size(), trails);
  EXPECT_EQ(s.player->trail->time, SkierScene::TRAIL_TIME);
  EXPECT_FALSE(s.player->canStart);
}

// --- Determinism -------------------------------------------------------------------------------------------

TEST(PlayerTest, TheSameInputGivesTheSameRunBitForBit) {
  // The script starts the run and then plays two swipes and a long slow drag, so that both input
  // modes have something to react to.
  auto run = [](bool swipe) {
    SkierScene s;
    s.player->swipeMode = swipe;
    s.Step(10);
    ScriptedInput& in = s.script;
    const int64_t f = s.frame();
    in.At(f, InputEvent::KeyPress(KeyCode::DownArrow));
    in.At(f + 2, InputEvent::KeyRelease(KeyCode::DownArrow));
    in.Swipe(f + 20, 0, {270.0f, 400.0f}, {330.0f, 340.0f}, 4);
    in.Swipe(f + 70, 0, {300.0f, 400.0f}, {240.0f, 330.0f}, 3);
    in.At(f + 120, InputEvent::Down(0, {270.0f, 100.0f}));
    for (int i = 1; i < 40; ++i) in.At(f + 120 + i, InputEvent::Move(0, {270.0f + 3.0f * i, 100.0f}));
    in.At(f + 161, InputEvent::Up(0, {390.0f, 100.0f}));
    // Frames of 1/60 s do not line up with the 0.02 s steps, so some frames run no step. The input
    // bridging that gap has to repeat exactly as well.
    for (int i = 0; i < 300; ++i) s.engine.RunFrames(1, 1.0f / 60.0f);
    const glm::vec3 p = s.player->transform().position();
    return std::vector<float>{p.x,
                              p.y,
                              s.player->velocity.x,
                              s.player->velocity.y,
                              s.player->boost,
                              Heading::AngleOf(s.player->angle)};
  };
  for (bool swipe : {false, true}) {
    const std::vector<float> a = run(swipe), b = run(swipe);
    // Compared without a tolerance: even a difference in the last bit would mean that something
    // outside the input affects the run.
    EXPECT_EQ(a, b);
    EXPECT_LT(a[1], -20.0f);  // it did ski
  }
}

}  // namespace
}  // namespace fl
