/*
 * Runs frames and checks that ZDepth sets an object's z to a tenth of a world height: that of its
 * zDepthSource, or its own when none is set.
 */
#include "world/ZDepth.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace fl {
namespace {

TEST(ZDepthTest, DepthFollowsTheSourcesHeightEachFrame) {
  Engine engine;
  Scene& s = engine.scene();
  SceneObject& bird = s.CreateObject("bird");
  SceneObject& shadow = s.CreateObject("shadow", &bird.transform());
  SceneObject& deer = s.CreateObject("deer");
  ZDepth& byShadow = bird.AddComponent<ZDepth>();
  byShadow.zDepthSource = &shadow.transform();
  deer.AddComponent<ZDepth>();

  struct Frame {
    float birdY, shadowLocalY, deerY;
  };
  // The shadow is a child of the bird, so its world height is the sum of both values: -20 and -3
  // give a depth of -2.3. Resetting z to 7 before each frame shows that the depth is written anew
  // every time.
  for (const Frame& f :
       {Frame{-20.0f, -3.0f, 10.0f}, Frame{-40.0f, -3.5f, -75.0f}, Frame{5.0f, 0.0f, 0.0f}}) {
    bird.transform().SetPosition({1.0f, f.birdY, 7.0f});
    shadow.transform().SetLocalPosition({0.0f, f.shadowLocalY, 0.0f});
    deer.transform().SetPosition({2.0f, f.deerY, 7.0f});
    engine.RunFrames(1, 0.02f);
    EXPECT_FLOAT_EQ(bird.transform().position().z, (f.birdY + f.shadowLocalY) * 0.1f);
    EXPECT_FLOAT_EQ(deer.transform().position().z, f.deerY * 0.1f) << "with no source, its own height";
    EXPECT_FLOAT_EQ(bird.transform().position().y, f.birdY) << "only the depth changes";
  }
}

TEST(ZDepthTest, ACopyFollowsItsOwnPartNotTheTemplates) {
  Engine engine;
  Scene& s = engine.scene();
  SceneObject& t = s.CreateTemplate("bird");
  SceneObject& shadow = s.CreateObject("shadow", &t.transform());
  shadow.transform().SetLocalPosition({0.0f, -3.0f, 0.0f});
  t.AddComponent<ZDepth>().zDepthSource = &shadow.transform();
  SceneObject& copy = s.Instantiate(t, {0.0f, -10.0f, 0.0f}, glm::quat(1, 0, 0, 0));
  engine.RunFrames(1, 0.02f);
  // The copy's own shadow stands at -10 - 3 = -13, hence -1.3. A source still pointing at the
  // template's shadow would ignore the height the copy was placed at.
  EXPECT_FLOAT_EQ(copy.transform().position().z, -1.3f);
}

}  // namespace
}  // namespace fl
