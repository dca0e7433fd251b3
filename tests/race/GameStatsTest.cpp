/*
 * Checks that GameStats registers itself and protects its object when it becomes active, and that
 * its event calls write nothing to the log, even with analytics switched on.
 */
#include "race/GameStats.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fl {
namespace {

TEST(GameStatsTest, IsFoundAsTheSingleManagerAndMarksItsObjectToSurviveASceneChange) {
  Engine engine;
  SceneObject& holder = engine.scene().CreateObject("stats");
  // AddComponent on an inactive object leaves the mark unset; it appears on activation, so the
  // test can see both states.
  holder.SetActive(false);
  GameStats& stats = holder.AddComponent<GameStats>();
  EXPECT_FALSE(IsMarkedDontDestroyOnLoad(holder));
  holder.SetActive(true);
  EXPECT_TRUE(IsMarkedDontDestroyOnLoad(holder));
  EXPECT_EQ(GameStats::Instance(), &stats);
}

TEST(GameStatsTest, EveryEventIsAcceptedQuietly) {
  Engine engine;
  GameStats& stats = engine.scene().CreateObject("stats").AddComponent<GameStats>();
  stats.analyticsActive = true;
  LogCapture capture;
  stats.InitialControlChoiceSend(true);
  stats.ControlChoiceChangeSend(false);
  stats.LevelFailed(12);
  stats.LevelCompleted(12, true, false, -1.5f);
  stats.ChallengeLevelCompleted(3, 41.2f, 45.0f, 50.0f, 40.0f);
  stats.AdShown();
  stats.RewardedAdShown(true);
  engine.RunFrames(1);
  EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
}  // namespace fl
