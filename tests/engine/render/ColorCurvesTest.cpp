/*
 * Checks colour grading: a curve for each channel, a pull of colours near a key towards a target,
 * and saturation. UpdateParameters bakes the curves into a lookup table and Apply grades one
 * colour with it, so a changed curve needs another UpdateParameters before it shows.
 */
#include "engine/render/ColorCurves.h"

#include <gtest/gtest.h>

namespace fl {
namespace {

glm::vec3 Grey(float v) {
  return glm::vec3(v);
}

TEST(ColorCurvesTest, IdentityCurvesLeaveColoursAlone) {
  ColorCurves cc;
  cc.UpdateParameters();
  // The table stores 8-bit values, so even an identity curve may be off by a step of 1/255.
  for (float v : {0.0f, 0.1f, 0.5f, 0.73f, 1.0f}) {
    glm::vec3 out = cc.Apply({v, 1.0f - v, v * 0.5f});
    EXPECT_NEAR(out.x, v, 1.0f / 255.0f);
    EXPECT_NEAR(out.y, 1.0f - v, 1.0f / 255.0f);
    EXPECT_NEAR(out.z, v * 0.5f, 1.0f / 255.0f);
  }
}

TEST(ColorCurvesTest, EachChannelFollowsItsOwnCurveAndIsClamped) {
  ColorCurves cc;
  cc.redChannel = AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 1.0f);    // lifted blacks
  cc.greenChannel = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.5f);  // halved
  cc.blueChannel = AnimationCurve::Linear(0.0f, -0.5f, 1.0f, 1.5f);  // steep, clamped at both ends
  cc.UpdateParameters();
  // For 0.1 the red curve gives 0.2 + 0.8 x 0.1 = 0.28, green gives 0.05, and blue gives -0.5 + 2
  // x 0.1 = -0.3, which is clamped to 0.
  struct Case {
    float in;
    glm::vec3 out;
  } cases[] = {
      {0.0f, {0.2f, 0.0f, 0.0f}},
      {0.5f, {0.6f, 0.25f, 0.5f}},
      {1.0f, {1.0f, 0.5f, 1.0f}},
      {0.1f, {0.28f, 0.05f, 0.0f}},
  };
  for (const Case& c : cases) {
    glm::vec3 out = cc.Apply(Grey(c.in));
    EXPECT_NEAR(out.x, c.out.x, 1.5f / 255.0f) << c.in;
    EXPECT_NEAR(out.y, c.out.y, 1.5f / 255.0f) << c.in;
    EXPECT_NEAR(out.z, c.out.z, 1.5f / 255.0f) << c.in;
  }
  // The baked table is what the shader samples: entry i holds the curve at i / 255.
  EXPECT_EQ(cc.lookup().At(255, 0).x, 255);
  // The lifted black is 0.2 x 255 = 51. The halved white below is 127.5, which is rounded up to
  // 128 and not cut off.
  EXPECT_EQ(cc.lookup().At(0, 0).x, 51);
  EXPECT_EQ(cc.lookup().At(255, 0).y, 128);
}

TEST(ColorCurvesTest, ChangedCurvesTakeEffectOnRebuild) {
  ColorCurves cc;
  cc.UpdateParameters();
  cc.redChannel = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_NEAR(cc.Apply(Grey(0.0f)).x, 0.0f, 1e-6f) << "the old table holds until the effect is rebuilt";
  cc.UpdateParameters();
  EXPECT_NEAR(cc.Apply(Grey(0.0f)).x, 1.0f, 1e-6f);
}

TEST(ColorCurvesTest, SelectiveColourPullsColoursNearTheKeyToTheTarget) {
  ColorCurves cc;
  cc.selective = true;
  cc.selectiveKeyColor = {1.0f, 1.0f, 1.0f, 1.0f};  // the snow
  cc.selectiveTargetColor = {0.8f, 0.6f, 0.9f, 1.0f};
  cc.UpdateParameters();
  glm::vec3 atKey = cc.Apply({1.0f, 1.0f, 1.0f});
  EXPECT_NEAR(atKey.x, 0.8f, 1e-3f);
  EXPECT_NEAR(atKey.y, 0.6f, 1e-3f);
  EXPECT_NEAR(atKey.z, 0.9f, 1e-3f);
  // A quarter unit away: half way to the target.
  glm::vec3 near = cc.Apply({0.75f, 1.0f, 1.0f});
  EXPECT_NEAR(near.x, 0.8f + (0.75f - 0.8f) * 0.5f, 2.0f / 255.0f);
  EXPECT_NEAR(near.y, 0.6f + (1.0f - 0.6f) * 0.5f, 2.0f / 255.0f);
  // Half a unit or more away: untouched.
  glm::vec3 far = cc.Apply({0.2f, 0.3f, 0.1f});
  EXPECT_NEAR(far.x, 0.2f, 1.0f / 255.0f);
  EXPECT_NEAR(far.z, 0.1f, 1.0f / 255.0f);
}

TEST(ColorCurvesTest, ZeroSaturationGivesGrey) {
  ColorCurves cc;
  cc.saturation = 0.0f;
  glm::vec3 out = cc.Apply({1.0f, 0.0f, 0.0f});
  EXPECT_NEAR(out.x, out.y, 1e-6f);
  EXPECT_NEAR(out.y, out.z, 1e-6f);
  // The grey is the brightness of the colour, not the mean of its channels: pure red keeps its
  // Rec. 709 weight of 0.2126, where a mean would give 0.333.
  EXPECT_NEAR(out.x, 0.2126f, 1e-3f);
}

}  // namespace
}  // namespace fl
