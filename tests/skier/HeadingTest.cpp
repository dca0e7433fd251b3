/*
 * Pins down the heading arithmetic that steering builds on: angles to rotations and back, slope
 * directions, gaps, capped turns, finger movements and the steerable range. Headings run
 * counterclockwise in degrees, with 0 up the slope, 90 to the left and 180 straight down. Each
 * test is a table of cases run through free-standing functions, so no scene is needed.
 */
#include "skier/Heading.h"

#include <cmath>

#include <gtest/gtest.h>

namespace fl {
namespace {

constexpr float EPS = 1e-3f;

TEST(HeadingTest, AnglesWrapIntoOneTurn) {
  struct Case {
    float in, out;
  } cases[] = {{180.0f, 180.0f}, {0.0f, 0.0f},     {-90.0f, 270.0f},
               {450.0f, 90.0f},  {359.5f, 359.5f}, {-360.0f, 0.0f}};
  for (const Case& c : cases) {
    // The last check folds the difference into -180 to 180: 359.9999 against 0 gives 899.9999,
    // then 179.9999 after fmod, and so -0.0001 instead of nearly 360.
    const float a = Heading::AngleOf(Heading::FromAngle(c.in));
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, 360.0f);
    // 0 and a hair under 360 are the same heading.
    EXPECT_NEAR(std::fmod(a - c.out + 540.0f, 360.0f) - 180.0f, 0.0f, EPS) << c.in;
  }
}

TEST(HeadingTest, DirectionsOnTheSlope) {
  struct Case {
    float angle;
    glm::vec2 dir;
  } cases[] = {{180.0f, {0.0f, -1.0f}},
               {90.0f, {-1.0f, 0.0f}},
               {270.0f, {1.0f, 0.0f}},
               {0.0f, {0.0f, 1.0f}},
               {135.0f, {-0.70710678f, -0.70710678f}}};
  for (const Case& c : cases) {
    const glm::vec2 d = Heading::Direction(Heading::FromAngle(c.angle));
    EXPECT_NEAR(d.x, c.dir.x, EPS) << c.angle;
    EXPECT_NEAR(d.y, c.dir.y, EPS) << c.angle;
  }
}

TEST(HeadingTest, AngleBetweenHeadingsTakesTheShortWayAndIgnoresTinyDifferences) {
  struct Case {
    float a, b, between;
  } cases[] = {{180.0f, 90.0f, 90.0f},
               {10.0f, 350.0f, 20.0f},
               {95.0f, 265.0f, 170.0f},
               {0.0f, 180.0f, 180.0f},
               {180.0f, 180.05f, 0.0f}};
  for (const Case& c : cases)
    EXPECT_NEAR(Heading::Between(Heading::FromAngle(c.a), Heading::FromAngle(c.b)), c.between, 0.01f)
        << c.a << " " << c.b;
}

// The cap is in degrees per call. From 180 toward 100 with a cap of 2 gives 178, while 181 is
// within reach and is met without overshooting.
TEST(HeadingTest, TurningTowardIsCappedAndLandsExactlyWhenClose) {
  const glm::quat down = Heading::FromAngle(180.0f);
  struct Case {
    float target, maxDegrees, result;
  } cases[] = {{100.0f, 2.0f, 178.0f}, {260.0f, 2.0f, 182.0f}, {181.0f, 2.0f, 181.0f}, {90.0f, 0.0f, 180.0f}};
  for (const Case& c : cases) {
    const glm::quat turned = Heading::TurnToward(down, Heading::FromAngle(c.target), c.maxDegrees);
    EXPECT_NEAR(Heading::AngleOf(turned), c.result, EPS) << c.target;
  }
  // A heading that is already there is handed back exactly.
  const glm::quat target = Heading::FromAngle(180.0f);
  EXPECT_EQ(Heading::TurnToward(down, target, 5.0f), target);
}

TEST(HeadingTest, ScreenMovementsReadAsHeadings) {
  struct Case {
    glm::vec2 delta;
    float angle;
  } cases[] = {{{0.0f, -10.0f}, 180.0f}, {{10.0f, 0.0f}, 270.0f},   {{-10.0f, 0.0f}, 90.0f},
               {{0.0f, 10.0f}, 0.0f},    {{10.0f, -10.0f}, 225.0f}, {{-10.0f, 10.0f}, 45.0f}};
  for (const Case& c : cases) {
    const float a = Heading::AngleOf(Heading::OfMovement(c.delta));
    EXPECT_NEAR(std::fmod(a - c.angle + 540.0f, 360.0f) - 180.0f, 0.0f, EPS) << c.delta.x << "," << c.delta.y;
  }
}

// The number is clamped as given, without wrapping it first: -80 is the same heading as 280, yet
// it ends at 95 and not at 265.
TEST(HeadingTest, SteerableRangeStopsShortOfFacingUphill) {
  struct Case {
    float in, out;
  } cases[] = {{180.0f, 180.0f}, {94.0f, 95.0f},   {5.0f, 95.0f},
               {266.0f, 265.0f}, {355.0f, 265.0f}, {-80.0f, 95.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Heading::ClampSteerable(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace fl
