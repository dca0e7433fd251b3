// The ski trail: marks laid one unit apart along the line through the gates down to 15 units below the
// camera, recycled once more than 15 units above it, continued straight down from a story run's finish,
// stopped at the last gate on the endless mountain, and started again above the run's start after a reset.
#include "world/PathMaker.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "foundation/ObjectPool.h"
#include "race/GM.h"
#include "race/Pole.h"
#include "world/MapSpawner.h"

namespace fl {
namespace {

class PathMakerTest : public ::testing::Test {
 protected:
  PathMakerTest() {
    Log::SetConsole(false);
    Scene& s = engine.scene();
    root = &s.CreateObject("Game").transform();
    gm = &s.CreateObject("GM", root).AddComponent<GM>();
    spawner = &s.CreateObject("Map").AddComponent<MapSpawner>();
    mark = &s.CreateTemplate("Mark");
    mark->AddComponent<PathTile>();
    SceneObject& o = s.CreateObject("Path");
    o.SetActive(false);
    maker = &o.AddComponent<PathMaker>();
    maker->pathTileTemplate = mark;
    maker->gameRoot = root;
    o.SetActive(true);
    Gate(FlagColour::red, 0.0f, -10.0f);
    Gate(FlagColour::blue, 4.0f, -30.0f);
    Gate(FlagColour::finish, 0.0f, -50.0f);
    maker->ResetPath();
  }

  void Gate(FlagColour colour, float x, float y) {
    SceneObject& g = engine.scene().CreateObject("Gate", root);
    g.transform().SetPosition({x, y, 0.0f});
    Pole& p = g.AddComponent<Pole>();
    p.colour = colour;
    gm->poleList.push_back(&p);
  }

  // The mark laid at height y, if any.
  const SceneObject* MarkAt(float y) const {
    for (const SceneObject* t : maker->tileList)
      if (std::fabs(t->transform().position().y - y) < 1e-4f) return t;
    return nullptr;
  }

  Engine engine;
  Transform* root = nullptr;
  GM* gm = nullptr;
  MapSpawner* spawner = nullptr;
  SceneObject* mark = nullptr;
  PathMaker* maker = nullptr;
};

TEST_F(PathMakerTest, MarksFollowTheLineThroughTheGatesAheadOfTheCamera) {
  EXPECT_EQ(ObjectPool::CountPooled(*mark), PathMaker::POOL_SIZE);
  maker->Step(0.0f);
  // From 15 above the start down to 14 below the camera, one a unit, top first.
  ASSERT_EQ(maker->tileList.size(), 30u);
  EXPECT_FLOAT_EQ(maker->tileList.front()->transform().position().y, 15.0f);
  EXPECT_FLOAT_EQ(maker->tileList.back()->transform().position().y, -14.0f);
  EXPECT_FLOAT_EQ(maker->currentYVal, -15.0f);
  for (const SceneObject* t : maker->tileList) {
    EXPECT_EQ(t->transform().parent(), root);
    EXPECT_FLOAT_EQ(t->transform().position().z, PathMaker::MARK_Z);
  }
  // Between the red gate and the blue one the line runs from a unit left of the red flag to a unit right
  // of the blue one, at their heights.
  maker->Step(-20.0f);
  const SceneObject* m = MarkAt(-20.0f);
  ASSERT_NE(m, nullptr);
  const float lineX = maker->LineX(-20.0f);
  EXPECT_FLOAT_EQ(lineX, 2.0f);  // halfway from -1 to 5
  const float x = m->transform().position().x;
  EXPECT_TRUE(x == lineX || x == lineX - 1.0f) << x;
}

TEST_F(PathMakerTest, MarksLeftBehindAreRecycledAndTheTrailRunsOnBelowTheFinish) {
  maker->Step(0.0f);
  maker->Step(-100.0f);
  // 15 above the camera stays, 16 above has gone.
  EXPECT_NE(MarkAt(-85.0f), nullptr);
  EXPECT_EQ(MarkAt(-84.0f), nullptr);
  EXPECT_FLOAT_EQ(maker->tileList.front()->transform().position().y, -85.0f);
  // Below the finish (0, -50) the trail goes straight down from it.
  for (const SceneObject* t : maker->tileList) {
    const float px = t->transform().position().x;
    EXPECT_TRUE(px == 0.0f || px == -1.0f) << px;
  }
  EXPECT_EQ(ObjectPool::CountSpawned(*mark), static_cast<int>(maker->tileList.size()));
  // A reset empties the trail and starts it above the run's start.
  gm->currentLevelStartPoint = {3.0f, -200.0f};
  maker->ResetPath();
  EXPECT_TRUE(maker->tileList.empty());
  EXPECT_EQ(ObjectPool::CountSpawned(*mark), 0);
  maker->Step(-200.0f);
  EXPECT_FLOAT_EQ(maker->tileList.front()->transform().position().y, -185.0f);
}

TEST_F(PathMakerTest, OnTheEndlessMountainTheTrailStopsAtTheLastGate) {
  spawner->currentMountain = Mountain::endless;
  maker->Step(-60.0f);
  // The last mark lies above the last gate (0, -50); none is laid at or below it.
  EXPECT_FLOAT_EQ(maker->tileList.back()->transform().position().y, -49.0f);
  EXPECT_FLOAT_EQ(maker->currentYVal, -50.0f);
  // The next batch's gate carries it on.
  Gate(FlagColour::red, 2.0f, -80.0f);
  maker->Step(-60.0f);
  EXPECT_FLOAT_EQ(maker->tileList.back()->transform().position().y, -74.0f);
}

}  // namespace
}  // namespace fl
