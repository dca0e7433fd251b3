/*
 * Checks that switching on a PersistentsSpawner makes one each of ProgressManager, GameStats and
 * LevelLoader from its templates, passing over those that already exist. Spawn plays the part of a
 * scene start and may be called repeatedly in one engine; Count then looks through the scene. No
 * frames are run, so the managers must appear during SetActive itself.
 */
#include "world/PersistentsSpawner.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "progress/ProgressManager.h"
#include "race/GameStats.h"
#include "race/LevelLoader.h"

namespace fl {
namespace {

class PersistentsSpawnerTest : public ::testing::Test {
 protected:
  PersistentsSpawnerTest() {
    // Cleared here and in the destructor, so stored values pass neither into a test nor on to the
    // next.
    Prefs::DeleteAll();
    Scene& s = engine.scene();
    progress = &s.CreateTemplate("progress");
    progress->AddComponent<ProgressManager>();
    stats = &s.CreateTemplate("stats");
    stats->AddComponent<GameStats>();
    levels = &s.CreateTemplate("levels");
    levels->AddComponent<LevelLoader>();
  }
  ~PersistentsSpawnerTest() override { Prefs::DeleteAll(); }

  void Spawn() {
    SceneObject& o = engine.scene().CreateObject("persistents");
    o.SetActive(false);
    PersistentsSpawner& p = o.AddComponent<PersistentsSpawner>();
    p.progressManagerTemplate = progress;
    p.gameStatsTemplate = stats;
    p.levelLoaderTemplate = levels;
    o.SetActive(true);
  }

  template <class T>
  size_t Count() {
    // The true takes in switched-off objects. Templates are not counted, or the tests would find 2
    // where they expect 1.
    return engine.scene().template FindAll<T>(true).size();
  }

  Engine engine;
  SceneObject* progress = nullptr;
  SceneObject* stats = nullptr;
  SceneObject* levels = nullptr;
};

TEST_F(PersistentsSpawnerTest, EachLongLivedManagerComesToExistExactlyOnce) {
  Spawn();
  EXPECT_EQ(Count<ProgressManager>(), 1u);
  EXPECT_EQ(Count<GameStats>(), 1u);
  EXPECT_EQ(Count<LevelLoader>(), 1u);
  // Coming back to the scene's start makes no second set.
  Spawn();
  EXPECT_EQ(Count<ProgressManager>(), 1u);
  EXPECT_EQ(Count<GameStats>(), 1u);
  EXPECT_EQ(Count<LevelLoader>(), 1u);
}

TEST_F(PersistentsSpawnerTest, AManagerAlreadyThereEvenSwitchedOffIsNotMadeAgain) {
  SceneObject& own = engine.scene().CreateObject("own stats");
  own.AddComponent<GameStats>();
  own.SetActive(false);
  Spawn();
  EXPECT_EQ(Count<GameStats>(), 1u);
  EXPECT_EQ(Count<ProgressManager>(), 1u);
  EXPECT_EQ(Count<LevelLoader>(), 1u);
}

TEST_F(PersistentsSpawnerTest, AMissingTemplateIsLoggedAndTheOthersAreStillMade) {
  LogCapture capture;
  // Built by hand instead of through Spawn, to leave gameStatsTemplate unset.
  SceneObject& o = engine.scene().CreateObject("persistents");
  o.SetActive(false);
  PersistentsSpawner& p = o.AddComponent<PersistentsSpawner>();
  p.progressManagerTemplate = progress;
  p.levelLoaderTemplate = levels;
  o.SetActive(true);
  EXPECT_EQ(Count<GameStats>(), 0u);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no GameStats"));
  EXPECT_EQ(Count<ProgressManager>(), 1u);
  EXPECT_EQ(Count<LevelLoader>(), 1u);
}

}  // namespace
}  // namespace fl
