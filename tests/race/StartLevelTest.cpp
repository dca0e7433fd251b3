/*
 * Checks that one frame with a StartLevel in the scene moves the GM to the run it names and clears
 * the goal attempts.
 */
#include "race/StartLevel.h"

#include <gtest/gtest.h>

#include "course/ProcGen.h"
#include "engine/core/Engine.h"
#include "race/GM.h"
#include "race/LevelLoader.h"
#include "world/MapSpawner.h"

namespace fl {
namespace {

TEST(StartLevelTest, TheNamedRunIsLaidBeforeTheFirstFrame) {
  Engine engine;
  Scene& s = engine.scene();
  s.CreateObject("map").AddComponent<MapSpawner>();
  GM& gm = s.CreateObject("gm").AddComponent<GM>();
  s.CreateObject("course").AddComponent<ProcGen>();
  s.CreateObject("levels").AddComponent<LevelLoader>();  // the shipped tables
  // Both values differ from those expected, so 42 and 0 can only have been set during the frame.
  gm.currentLevel = 0;
  gm.currentGoalAttempts = 3;
  s.CreateObject("start").AddComponent<StartLevel>().levelNumber = 42;
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(gm.currentLevel, 42);
  EXPECT_EQ(gm.currentGoalAttempts, 0);
}

}  // namespace
}  // namespace fl
