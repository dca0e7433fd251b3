#include "foundation/PathMover.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fl {
namespace {

constexpr float FRAME = 1.0f / 64.0f;

class PathMoverTest : public ::testing::Test {
 protected:
  PathMover& AddMover() {
    walker.SetActive(false);
    PathMover& m = walker.AddComponent<PathMover>();
    m.points = {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {4.0f, -4.0f, 0.0f}};
    m.moveDuration = 0.25f;
    m.stopDuration = 0.25f;
    return m;
  }
  void Frames(int n) { engine.RunFrames(n, FRAME); }
  glm::vec3 At() const { return walker.transform().localPosition(); }

  Engine engine;
  SceneObject& walker = engine.scene().CreateObject("walker");
};

TEST_F(PathMoverTest, WalksRoundThePointsMovingAndPausingInTurn) {
  AddMover();
  walker.SetActive(true);
  Frames(1);
  // Placed on the first point, then one sixteenth of the way to the second in the same frame.
  EXPECT_EQ(At(), glm::vec3(1.0f / 4.0f, 0.0f, 0.0f));
  // A move of 16 frames ends on the point; then it stands for 16 frames.
  Frames(16);
  EXPECT_EQ(At(), glm::vec3(4.0f, 0.0f, 0.0f));
  Frames(15);
  EXPECT_EQ(At(), glm::vec3(4.0f, 0.0f, 0.0f));
  Frames(1);
  EXPECT_LT(At().y, 0.0f);
  Frames(16);
  EXPECT_EQ(At(), glm::vec3(4.0f, -4.0f, 0.0f));
  // And back round to the first point.
  Frames(32);
  EXPECT_EQ(At(), glm::vec3(0.0f, 0.0f, 0.0f));
}

TEST_F(PathMoverTest, StartsAtItsStartIndexWrappedIntoThePath) {
  for (int start : {1, 4, -2}) {
    SCOPED_TRACE(start);
    Engine fresh;
    SceneObject& o = fresh.scene().CreateObject("o");
    o.SetActive(false);
    PathMover& m = o.AddComponent<PathMover>();
    m.points = {{0.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 0.0f}, {8.0f, 8.0f, 0.0f}};
    m.moveDuration = 1.0f;
    m.startIndex = start;
    o.SetActive(true);
    fresh.RunFrames(1, FRAME);
    // From point 1 toward point 2: x stays 8 and y has begun to climb.
    EXPECT_EQ(o.transform().localPosition().x, 8.0f);
    EXPECT_GT(o.transform().localPosition().y, 0.0f);
  }
}

TEST_F(PathMoverTest, ArrivalSquashesTheScaleAndEasesItBack) {
  PathMover& m = AddMover();
  m.stopScale = {1.5f, 0.5f, 1.0f};
  m.stopTweenDuration = 0.125f;
  m.stopEase = EaseType::QuadOut;
  walker.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
  walker.SetActive(true);
  Frames(16);
  EXPECT_EQ(walker.transform().localScale(), glm::vec3(2.0f));
  Frames(1);
  // Arrived this frame: the squash shows, and the scale heads back to the walker's own.
  const glm::vec3 squashed = walker.transform().localScale();
  EXPECT_LT(squashed.x, 2.0f);
  EXPECT_LT(squashed.y, 1.0f);
  Frames(8);
  EXPECT_EQ(walker.transform().localScale(), glm::vec3(2.0f));
}

TEST_F(PathMoverTest, WithoutPointsItSaysSoAndStaysPut) {
  LogCapture capture;
  PathMover& m = AddMover();
  m.points.clear();
  walker.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  walker.SetActive(true);
  Frames(3);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "has no points"));
  EXPECT_EQ(At(), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(PathMoverTest, APathWithNoTimeInItStillLetsTheFrameEnd) {
  PathMover& m = AddMover();
  m.moveDuration = 0.0f;
  m.stopDuration = 0.0f;
  walker.SetActive(true);
  Frames(1);
  EXPECT_EQ(At(), glm::vec3(4.0f, 0.0f, 0.0f));
  Frames(1);
  EXPECT_EQ(At(), glm::vec3(4.0f, -4.0f, 0.0f));
}

}  // namespace
}  // namespace fl
