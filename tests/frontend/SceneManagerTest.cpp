/*
 * Plays scripted key presses into a race scene and checks what SceneManager makes of them in each
 * state of the run: not started, under way, paused and finished. Back and Tap feed the script and
 * step the engine; the tests then read the pause flag, the panels and the log, where leaving for
 * the map shows as a line.
 */
#include "frontend/SceneManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "online/AdManager.h"
#include "race/RaceScene.h"

namespace fl {
namespace {

// The back key in a race: it pauses a race under way, resumes a paused one, and leaves a finished run
// (or a run not yet started) for the map.
class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() {
    r.engine.SetScriptedInput(&script);
    r.gm->StartGM(12, false);
    r.Step(2);
  }

  // Presses and releases the back key; the release acts.
  void Back() {
    // The press goes on the frame about to run and the release on the one after, so the two steps
    // play both.
    script.At(r.engine.frameCount(), InputEvent::KeyPress(KeyCode::Escape));
    script.At(r.engine.frameCount() + 1, InputEvent::KeyRelease(KeyCode::Escape));
    r.Step(2);
  }

  // Presses and releases a key; the press acts.
  void Tap(KeyCode key) {
    script.At(r.engine.frameCount(), InputEvent::KeyPress(key));
    script.At(r.engine.frameCount() + 1, InputEvent::KeyRelease(key));
    // The second step plays the release, so the key is up again before the next tap.
    r.Step(2);
  }

  RaceScene r;
  ScriptedInput script;
};

TEST_F(SceneManagerTest, TheBackKeyPausesAndResumesARace) {
  r.gm->StartRace();
  Back();
  EXPECT_TRUE(r.gm->paused);
  EXPECT_TRUE(RaceScene::Shown(r.gm->pausePanel));
  Back();
  EXPECT_FALSE(r.gm->paused);
  EXPECT_FALSE(RaceScene::Shown(r.gm->pausePanel));
}

TEST_F(SceneManagerTest, TheBackKeyLeavesAFinishedRunOrOneNotStarted) {
  LogCapture log;
  Back();
  EXPECT_TRUE(log.Contains("Map requested")) << "before the start, pausing leaves for the map";
  // Without this the line from the first back key would satisfy the check at the end.
  log.Clear();
  r.gm->StartRace();
  r.gm->FinishRace();
  ASSERT_TRUE(RaceScene::Shown(r.gm->options));
  Back();
  EXPECT_FALSE(r.gm->paused);
  EXPECT_TRUE(log.Contains("Map requested"));
}

TEST_F(SceneManagerTest, TheGuardAndAShowingAdvertHoldTheBackKey) {
  AdManager& ads = r.engine.scene().CreateObject("ads").AddComponent<AdManager>();
  r.gm->StartRace();
  r.flow->backButtonTimer = 0.3f;
  Back();
  EXPECT_FALSE(r.gm->paused) << "still inside the guard after the last back key";
  // Lets the guard run down, so that the next back key is held by the advert.
  r.Step(15);
  ads.adShowing = true;
  Back();
  EXPECT_FALSE(r.gm->paused) << "an advert is showing";
  ads.adShowing = false;
  // The keys held back earlier were dropped, not queued: it takes a new one to pause.
  Back();
  EXPECT_TRUE(r.gm->paused);
}

TEST_F(SceneManagerTest, StartPausesAndResumesAndARetriesAFinishedRun) {
  Tap(KeyCode::P);
  EXPECT_FALSE(r.gm->paused) << "nothing to pause before the start";
  r.gm->StartRace();
  Tap(KeyCode::P);
  EXPECT_TRUE(r.gm->paused);
  Tap(KeyCode::Return);
  EXPECT_TRUE(r.gm->paused) << "A does not retry from the pause panel";
  Tap(KeyCode::P);
  EXPECT_FALSE(r.gm->paused);
  r.gm->FinishRace();
  ASSERT_TRUE(RaceScene::Shown(r.gm->options));
  Tap(KeyCode::P);
  EXPECT_FALSE(r.gm->paused) << "a finished run has nothing to pause";
  // The key that did nothing on the pause panel retries here, because the run is finished and its
  // options are showing.
  Tap(KeyCode::Return);
  EXPECT_FALSE(r.gm->raceComplete) << "the run starts again";
  EXPECT_FALSE(RaceScene::Shown(r.gm->options));
}

}  // namespace
}  // namespace fl
