/*
 * Starts 400 objects one at a time from a fixed seed and checks that each makes a single choice in
 * its first frame, to stay or to move to altPos.
 */
#include "world/RandomPosSwitch.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace fl {
namespace {

TEST(RandomPosSwitchTest, HalfTheObjectsMoveToTheirOtherPlaceWhenTheyStart) {
  Engine engine;
  Random::InitState(11);
  const glm::vec3 home{1.0f, -5.0f, 0.2f};
  const glm::vec3 alt{-4.0f, -9.0f, 0.3f};
  int moved = 0;
  const int made = 400;
  for (int i = 0; i < made; ++i) {
    SceneObject& o = engine.scene().CreateObject("billboard");
    o.transform().SetPosition(home);
    o.AddComponent<RandomPosSwitch>().altPos = alt;
    EXPECT_EQ(o.transform().position(), home) << "nothing moves before the first frame";
    engine.RunFrames(1, 0.02f);
    const glm::vec3 p = o.transform().position();
    ASSERT_TRUE(p == home || p == alt);
    if (p == alt) ++moved;
    // A second frame would expose a choice repeated every frame.
    engine.RunFrames(1, 0.02f);
    EXPECT_EQ(o.transform().position(), p) << "the flip is made once";
  }
  // The bounds are 160 and 240 around an expected 200, about four standard deviations of 10.
  EXPECT_GT(moved, made * 4 / 10);
  EXPECT_LT(moved, made * 6 / 10);
}

}  // namespace
}  // namespace fl
