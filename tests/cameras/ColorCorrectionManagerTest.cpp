// The colour stops' arithmetic: which two stops a run lies between and how far, the channel keys moved
// between them and made straight, the map's fade from the plain grade over the first runs, the challenge
// mountain's fixed grade and the endless mountain's ungraded map.
#include "cameras/ColorCorrectionManager.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/render/ColorCurves.h"
#include "world/MapSpawner.h"

namespace fl {
namespace {

// Stop i lifts black to i / 10 and brings white down to 1 - i / 10 on red, and tints the snow by i.
ColorValues Stop(float i) {
  // Each value is linear in i, so a mix of two neighbouring stops equals the stop at the
  // fractional index between them. Expected values can therefore be written with an i such as
  // 3.97.
  ColorValues v;
  v.r = AnimationCurve::Linear(0.0f, i / 10.0f, 1.0f, 1.0f - i / 10.0f);
  v.g = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f - i / 20.0f);
  v.b = AnimationCurve::Linear(0.0f, i / 20.0f, 1.0f, 1.0f);
  v.selectiveTarget = {i / 10.0f, 0.5f, 1.0f, 1.0f};
  return v;
}

// The scene owns the components; the pointers here only borrow them and stay valid while engine
// lives. The map's curves sit on a separate object, so the race and map grades can be told apart.
class GradingTest : public ::testing::Test {
 protected:
  GradingTest() {
    // Must come before the manager is added, because a leftover "lighting" preference would decide
    // whether its effects are on.
    Prefs::DeleteAll();
    SceneObject& o = engine.scene().CreateObject("Grading");
    map = &o.AddComponent<MapSpawner>();
    race = &o.AddComponent<ColorCurves>();
    mapCurves = &engine.scene().CreateObject("Map Camera").AddComponent<ColorCurves>();
    grading = &o.AddComponent<ColorCorrectionManager>();
    grading->cc = race;
    grading->mapCC = mapCurves;
    grading->colorStops = {Stop(0), Stop(1), Stop(2), Stop(3), Stop(4)};
    // Indices 7 and 9 lie outside the cycle's 0 to 4, so a result shows which grade it came from:
    // red runs 0.7 to 0.3 for the challenge and 0.9 to 0.1 for the plain grade.
    grading->challengeMountain = Stop(7);
    grading->blankColours = Stop(9);
    grading->blankKey = {0.1f, 0.2f, 0.3f, 1.0f};
    grading->regularKey = {0.9f, 0.8f, 0.7f, 1.0f};
  }
  ~GradingTest() override { Prefs::DeleteAll(); }

  Engine engine;
  MapSpawner* map = nullptr;
  ColorCurves* race = nullptr;
  ColorCurves* mapCurves = nullptr;
  ColorCorrectionManager* grading = nullptr;
};

// The length is asserted first because the checks below index both keys. Keys of 0.9 and 0.1 at
// times 0 and 1, for example, need a slope of -0.8.
void ExpectKeys(const AnimationCurve& curve, float v0, float v1, const char* what) {
  ASSERT_EQ(curve.length(), 2) << what;
  EXPECT_NEAR(curve[0].value, v0, 1e-5f) << what;
  EXPECT_NEAR(curve[1].value, v1, 1e-5f) << what;
  // Straight: both tangents of the segment are its slope, the outer ones 0.
  const float slope = (v1 - v0) / (curve[1].time - curve[0].time);
  EXPECT_NEAR(curve[0].outTangent, slope, 1e-5f) << what;
  EXPECT_NEAR(curve[1].inTangent, slope, 1e-5f) << what;
  EXPECT_EQ(curve[0].inTangent, 0.0f) << what;
  EXPECT_EQ(curve[1].outTangent, 0.0f) << what;
}

TEST_F(GradingTest, RunsWalkTheStopsAndComeBackEvery132Runs) {
  // Five stops make four legs of 33 runs, 132 in all. Run 40 is 7 runs into the leg from stop 1,
  // run 131 is 99 + 32, and run 172 wraps to 40.
  struct Case {
    int run, first;
    float f;
  } cases[] = {{0, 0, 0.0f},   {33, 1, 0.0f},         {40, 1, 7.0f / 33.0f}, {131, 3, 32.0f / 33.0f},
               {132, 0, 0.0f}, {172, 1, 7.0f / 33.0f}};
  for (const Case& c : cases) {
    const ColorCorrectionManager::StopPair pair = grading->PairFor(c.run);
    EXPECT_EQ(pair.first, c.first) << c.run;
    EXPECT_EQ(pair.second, c.first + 1) << c.run;
    EXPECT_NEAR(pair.f, c.f, 1e-6f) << c.run;
  }
  grading->SetColorValues(131);
  const float i = 3.0f + 32.0f / 33.0f;
  ExpectKeys(race->redChannel, i / 10.0f, 1.0f - i / 10.0f, "red of run 131");
  EXPECT_NEAR(race->selectiveTargetColor.x, i / 10.0f, 1e-5f);
  grading->SetColorValues(0);
  // A copy, since the next call overwrites redChannel.
  const AnimationCurve first = race->redChannel;
  grading->SetColorValues(132);
  EXPECT_EQ(race->redChannel, first) << "runs 0 and 132 look the same";
}

TEST_F(GradingTest, TheMapFadesInFromThePlainGradeOverTheFirst15Runs) {
  grading->SetMapColorValues(0);
  ExpectKeys(mapCurves->redChannel, 0.9f, 0.1f, "run 0 is the plain grade");
  EXPECT_EQ(mapCurves->selectiveKeyColor, grading->blankKey);
  EXPECT_TRUE(mapCurves->selective);
  // From run 15 on the map follows the cycle as the race does, with its regular key.
  grading->SetMapColorValues(15);
  grading->SetColorValues(15);
  // Exact equality: by run 15 no trace of the plain grade may be left in the mix.
  EXPECT_EQ(mapCurves->redChannel, race->redChannel);
  EXPECT_EQ(mapCurves->selectiveTargetColor, race->selectiveTargetColor);
  EXPECT_EQ(mapCurves->selectiveKeyColor, grading->regularKey);
  grading->SetMapColorValues(14);
  // The plain grade still weighs 1/15, giving 0.06. The rest is stop 0 itself, not run 14's place
  // in the cycle, which would lift black further.
  ExpectKeys(mapCurves->redChannel, 0.9f / 15.0f, 1.0f - 0.9f / 15.0f, "run 14 is nearly the first stop");
  grading->SetMapColorValues(5);
  // At run 5 the plain grade weighs 1 - 5/15, so red runs from 0.6 to 0.4.
  ExpectKeys(mapCurves->redChannel, 0.9f * 2.0f / 3.0f, 1.0f - 0.9f * 2.0f / 3.0f, "a third of the way");
}

TEST_F(GradingTest, TheChallengeGradeIgnoresTheRunAndTheEndlessMapIsNotGraded) {
  map->currentMountain = Mountain::challenge;
  grading->SetColorValues(3);
  const AnimationCurve red = race->redChannel;
  grading->SetColorValues(30);
  EXPECT_EQ(race->redChannel, red);
  EXPECT_EQ(race->redChannel, grading->challengeMountain.r);
  // Run 12 would fall inside the fade on the usual map; here the fixed grade must come through
  // unmixed.
  grading->SetMapColorValues(12);
  EXPECT_EQ(mapCurves->redChannel, grading->challengeMountain.r);
  EXPECT_FALSE(mapCurves->selective);
  // Checked before the switch to endless, so the later false can only come from that call.
  EXPECT_TRUE(mapCurves->enabled());
  map->currentMountain = Mountain::endless;
  grading->SetMapColorValues(12);
  EXPECT_FALSE(mapCurves->enabled());
}

TEST(GradingLightingTest, TheLightingPreferenceDecidesBothEffectsWhenTheManagerIsCreated) {
  Prefs::DeleteAll();
  Prefs::SetInt("lighting", 0);
  Engine engine;
  SceneObject& o = engine.scene().CreateObject("Grading");
  // Kept inactive until cc is assigned, so the manager already has its effect to switch off when
  // the object becomes active.
  o.SetActive(false);
  ColorCurves& race = o.AddComponent<ColorCurves>();
  ColorCorrectionManager& grading = o.AddComponent<ColorCorrectionManager>();
  grading.cc = &race;
  o.SetActive(true);
  EXPECT_FALSE(race.enabled());
  grading.SetColorValues(40);
  EXPECT_FALSE(race.enabled()) << "grading a run does not switch the effect";
  Prefs::DeleteAll();
}

}  // namespace
}  // namespace fl
