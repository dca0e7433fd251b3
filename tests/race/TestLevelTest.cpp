#include "race/TestLevel.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "race/GM.h"

namespace fl {
namespace {

class TestLevelTest : public ::testing::Test {
 protected:
  TestLevelTest() {
    TestLevel::loadGameScene = [this](Scene& scene) {
      ++loads;
      loadedInto = &scene;
    };
  }
  // The loader is static and its lambda holds this fixture, so it must be cleared before the
  // fixture goes.
  ~TestLevelTest() override { TestLevel::loadGameScene = nullptr; }

  Engine engine;
  int loads = 0;
  Scene* loadedInto = nullptr;
};

TEST_F(TestLevelTest, ASceneWithoutARaceGetsTheGameSceneOnTop) {
  engine.scene().CreateObject("test").AddComponent<TestLevel>();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(loadedInto, &engine.scene());
}

TEST_F(TestLevelTest, ASceneWithItsOwnRaceIsLeftAloneEvenWhileTheRaceIsSwitchedOff) {
  SceneObject& root = engine.scene().CreateObject("game");
  // The GM is inactive through its parent, so a search of active objects alone would miss it and
  // load a second race.
  root.SetActive(false);
  engine.scene().CreateObject("gm", &root.transform()).AddComponent<GM>();
  engine.scene().CreateObject("test").AddComponent<TestLevel>();
  EXPECT_EQ(loads, 0);
}

TEST_F(TestLevelTest, WithNoWayToLoadTheGameSceneTheRequestIsLogged) {
  TestLevel::loadGameScene = nullptr;
  LogCapture capture;
  engine.scene().CreateObject("test").AddComponent<TestLevel>();
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"GameScene\""));
}

}  // namespace
}  // namespace fl
