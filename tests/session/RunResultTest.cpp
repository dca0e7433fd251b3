// The RESULT line and the watcher that fills it in: times cut as the clock shows them, and a crash
// timed at the step it happened in.
#include "session/RunResult.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "race/GM.h"
#include "skier/Player.h"
#include "world/MapSpawner.h"

namespace fl {
namespace {

TEST(RunResultTest, TheLineCarriesEveryField) {
  struct Case {
    RunResult r;
    const char* line;
  } cases[] = {
      {{"story", 10, true, false, false, 23.47f, 26.0f},
       "RESULT mountain=story run=10 finished=1 missed=0 crashed=0 time=23.47 goal=26.00"},
      {{"challenge", 3, false, true, false, 5.0f, 12.5f},
       "RESULT mountain=challenge run=3 finished=0 missed=1 crashed=0 time=5.00 goal=12.50"},
      {{"endless", -1, false, false, true, 0.99f, 0.0f},
       "RESULT mountain=endless run=-1 finished=0 missed=0 crashed=1 time=0.99 goal=0.00"},
      // A clock that never ran reads zero, not minus zero.
      {{"story", 0, false, false, false, -0.0f, 0.0f},
       "RESULT mountain=story run=0 finished=0 missed=0 crashed=0 time=0.00 goal=0.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.r.Format(), c.line);
}

TEST(RunResultTest, TimesAreCutToHundredthsAsTheClockShowsThem) {
  EXPECT_DOUBLE_EQ(RunResult::CutToHundredths(23.4789f), static_cast<double>(23.47f));
  // t - 0.005 = 5.000 exactly: the clock never rounds a time up.
  EXPECT_DOUBLE_EQ(RunResult::CutToHundredths(5.005f), 5.0);
  EXPECT_DOUBLE_EQ(RunResult::CutToHundredths(0.999f), static_cast<double>(0.99f));
}

class RunWatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene& scene = engine.scene();
    watcher = &scene.CreateObject("Run Watcher").AddComponent<RunWatcher>();
    map = &scene.CreateObject("Map").AddComponent<MapSpawner>();
    player = &scene.CreateObject("Player").AddComponent<Player>();
    gm = &scene.CreateObject("GM").AddComponent<GM>();
    gm->currentLevel = 7;
    gm->timeRequired = 30.0f;
    gm->raceStarted = true;
    gm->raceTime = 3.2f;
  }

  Engine engine;
  RunWatcher* watcher = nullptr;
  MapSpawner* map = nullptr;
  Player* player = nullptr;
  GM* gm = nullptr;
};

TEST_F(RunWatcherTest, ACrashIsTimedBeforeTheClockTakesAnotherStep) {
  engine.RunFrames(1);
  ASSERT_FALSE(watcher->done());
  const float before = gm->raceTime;
  // The crash comes from a contact, after the step's updates; the watcher sees it in the next step, before
  // the race's clock adds that step.
  player->hitObstacle = true;
  engine.RunFrames(3);
  ASSERT_TRUE(watcher->done());
  EXPECT_TRUE(watcher->result().crashed);
  EXPECT_FALSE(watcher->result().finished);
  EXPECT_FLOAT_EQ(watcher->result().time, GM::CutToHundredths(before));
  EXPECT_GT(gm->raceTime, before);
  EXPECT_EQ(watcher->result().run, 7);
}

TEST_F(RunWatcherTest, FinishedMissedAndGivenUpReadFromTheRace) {
  struct Case {
    bool complete, missed;
    const char* mountainLine;
    Mountain mountain;
    bool finished;
  } cases[] = {
      {true, false, "mountain=story", Mountain::story, true},
      {true, true, "mountain=challenge", Mountain::challenge, false},
  };
  for (const Case& c : cases) {
    Engine fresh;
    Scene& scene = fresh.scene();
    auto& w = scene.CreateObject("Run Watcher").AddComponent<RunWatcher>();
    scene.CreateObject("Map").AddComponent<MapSpawner>().currentMountain = c.mountain;
    auto& p = scene.CreateObject("Player").AddComponent<Player>();
    auto& g = scene.CreateObject("GM").AddComponent<GM>();
    g.raceStarted = true;
    g.raceTime = 12.0f;
    fresh.RunFrames(2);
    EXPECT_FALSE(w.done());
    g.raceComplete = c.complete;
    p.missedFlag = c.missed;
    fresh.RunFrames(2);
    ASSERT_TRUE(w.done());
    EXPECT_EQ(w.result().finished, c.finished);
    EXPECT_EQ(w.result().missed, c.missed);
    EXPECT_NE(w.result().Format().find(c.mountainLine), std::string::npos) << w.result().Format();
  }

  // A finish the race has already cut reads as the card shows it, not cut a second time.
  {
    Engine fresh;
    Scene& scene = fresh.scene();
    auto& w = scene.CreateObject("Run Watcher").AddComponent<RunWatcher>();
    scene.CreateObject("Map").AddComponent<MapSpawner>();
    scene.CreateObject("Player").AddComponent<Player>();
    auto& g = scene.CreateObject("GM").AddComponent<GM>();
    g.raceComplete = true;
    g.raceTime = GM::CutToHundredths(10.6251f);
    ASSERT_FLOAT_EQ(g.raceTime, 10.62f);
    fresh.RunFrames(1);
    ASSERT_TRUE(w.done());
    EXPECT_NE(w.result().Format().find("time=10.62 "), std::string::npos) << w.result().Format();
  }

  // Giving up leaves the try unfinished at the time it had reached, and the verdict is kept.
  engine.RunFrames(5);
  watcher->GiveUp();
  ASSERT_TRUE(watcher->done());
  EXPECT_FALSE(watcher->result().finished);
  EXPECT_GT(watcher->result().time, 3.2f);
  gm->raceComplete = true;
  engine.RunFrames(2);
  EXPECT_FALSE(watcher->result().finished);
}

}  // namespace
}  // namespace fl
