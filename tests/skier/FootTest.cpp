/*
 * Puts a Foot and a plain object under the same two turned parents and checks that one frame
 * brings the Foot's world angle back to zero, while the plain one keeps its turn.
 */
#include "skier/Foot.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "foundation/Helper2D.h"

namespace fl {
namespace {

TEST(FootTest, BootsStandUprightHoweverTheSkierIsTurned) {
  Engine engine;
  SceneObject& skier = engine.scene().CreateObject("skier");
  SceneObject& skis = engine.scene().CreateObject("skis", &skier.transform());
  SceneObject& boot = engine.scene().CreateObject("boot", &skis.transform());
  boot.AddComponent<Foot>();
  SceneObject& glove = engine.scene().CreateObject("glove", &skis.transform());  // no Foot: turns along

  for (float turn : {90.0f, 200.0f, -45.0f}) {
    Helper2D::SetLocalEulerZ(skier.transform(), turn);
    Helper2D::SetLocalEulerZ(skis.transform(), 30.0f);
    engine.RunFrames(1);
    const float z = boot.transform().eulerZ();
    // An angle a hair below zero may read as 359.9995, so values above 180 are folded to negatives
    // first.
    EXPECT_NEAR(z > 180.0f ? z - 360.0f : z, 0.0f, 1e-3f) << turn;
    EXPECT_GT(std::abs(glove.transform().eulerZ()), 1.0f) << turn;
  }
}

}  // namespace
}  // namespace fl
