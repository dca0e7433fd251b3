/*
 * Drives a trail through whole engine frames and checks which points it keeps and what ribbon it
 * draws. The trail object hangs under a skier who is moved before each frame runs, so points come
 * from the engine's own update. Tests then read the points, oldest at index 0, or turn them into a
 * draw list.
 */
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace fl {
namespace {

class TrailRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    skier.transform().SetPosition({0.0f, 0.0f, 0.0f});
    trailObject.transform().SetParent(&skier.transform(), false);
    trail.time = 0.5f;
    trail.startWidth = 0.4f;
    trail.endWidth = 0.0f;
    // Well below the 0.1 that Ski moves per frame, so point counts follow the number of frames.
    trail.minVertexDistance = 0.01f;
  }
  // One frame of 1/60 s in which the skier moves `dy` down the slope.
  void Ski(int frames, float dy = -0.1f) {
    for (int i = 0; i < frames; ++i) {
      skier.transform().Translate({0.0f, dy, 0.0f});
      engine.Frame(1.0f / 60.0f);
    }
  }
  DrawList Draw() {
    DrawList list;
    WorldRect bounds;
    // When Prepare returns false the list stays empty, which is how a wiped trail is recognised.
    if (trail.Prepare(bounds)) trail.Draw(list);
    return list;
  }
  // Declared first because the references below are initialised from it in declaration order.
  Engine engine;
  SceneObject& skier = engine.scene().CreateObject("skier");
  SceneObject& slope = engine.scene().CreateObject("slope");
  SceneObject& trailObject = engine.scene().CreateObject("trail");
  TrailRenderer& trail = trailObject.AddComponent<TrailRenderer>();
};

TEST_F(TrailRendererTest, KeepsOnlyThePointsOfTheLastTimeSeconds) {
  Ski(60);
  // Half a second at 60 frames a second: about 30 points behind the skier.
  EXPECT_NEAR(trail.positionCount(), 31, 1);
  EXPECT_NEAR(trail.GetPosition(trail.positionCount() - 1).y, skier.transform().position().y, 1e-4f);
  // 30 frames of 0.1 make 3.0; the tolerance allows the oldest point to be one frame off.
  EXPECT_NEAR(trail.GetPosition(0).y, skier.transform().position().y + 3.0f, 0.15f);
}

TEST_F(TrailRendererTest, TheRibbonTapersFromHeadToTail) {
  Ski(20);
  DrawList list = Draw();
  const auto& v = list.vertices();
  ASSERT_GE(v.size(), 4u);
  // Head pair first: full width across the direction of travel (x).
  EXPECT_NEAR(glm::distance(v[0].position, v[1].position), 0.4f, 1e-4f);
  EXPECT_NEAR(v[0].position.y, v[1].position.y, 1e-5f);
  float tail = glm::distance(v[v.size() - 2].position, v[v.size() - 1].position);
  EXPECT_LT(tail, 0.4f * 0.5f);
  EXPECT_EQ(list.batches().size(), 1u);
}

TEST_F(TrailRendererTest, NegativeTimeWipesItUntilTimeIsRestored) {
  Ski(20);
  trail.time = -1.0f;
  Ski(1);
  EXPECT_EQ(trail.positionCount(), 0);
  EXPECT_TRUE(Draw().empty());
  Ski(5);
  EXPECT_EQ(trail.positionCount(), 0) << "nothing is laid while the time is negative";
  trail.time = 0.5f;  // "ResetTrail"
  Ski(5);
  EXPECT_GE(trail.positionCount(), 5);
  // The first point is laid after the first of the five moves, so four moves of 0.1 separate it
  // from the skier.
  EXPECT_NEAR(trail.GetPosition(0).y, skier.transform().position().y + 0.4f, 1e-3f)
      << "the new trail starts where the skier is, not where it was wiped";
}

TEST_F(TrailRendererTest, ADetachedTrailStaysOnTheSnowAndWearsAway) {
  Ski(30);
  glm::vec3 dropped = trailObject.transform().position();
  trailObject.transform().SetParent(&slope.transform(), true);
  Ski(10);
  EXPECT_EQ(trailObject.transform().position(), dropped);
  // The skier moves towards lower y, so a point below the drop height would have followed him.
  for (int i = 0; i < trail.positionCount(); ++i)
    EXPECT_GE(trail.GetPosition(i).y, dropped.y - 1e-4f) << "no point follows the skier after the jump";
  int left = trail.positionCount();
  EXPECT_GT(left, 0);
  // With the 10 frames above this makes 50, about 0.83 s, past the 0.5 s lifetime.
  Ski(40);
  EXPECT_LT(trail.positionCount(), 2) << "worn away after its time";
}

TEST_F(TrailRendererTest, NotEmittingLaysNothingNewAndClearEmpties) {
  Ski(10);
  trail.emitting = false;
  int before = trail.positionCount();
  Ski(5);
  EXPECT_LE(trail.positionCount(), before);
  trail.Clear();
  EXPECT_EQ(trail.positionCount(), 0);
}

}  // namespace
}  // namespace fl
