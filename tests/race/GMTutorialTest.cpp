// The first story runs teach the controls: hint texts and figures by run and control mode, the wrong-side
// hints, the forced hint and a change of control mode while a run is on screen.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "race/GM.h"
#include "race/RaceScene.h"
#include "skier/SkierScene.h"

namespace fl {
namespace {

// Runs gm inside a RaceScene whose first step is already taken when a test body begins. The tests
// write SwipeMode before StartGM or RefreshTutorialType, 0 standing for touch and 1 for swipe,
// then drive gm through its race calls and look at which hints are on screen.
class GMTutorialTest : public ::testing::Test {
 protected:
  GMTutorialTest() : gm(*r.gm) { r.Step(); }

  static bool Shown(const Component* c) { return RaceScene::Shown(c); }
  static bool Shown(const SceneObject* o) { return RaceScene::Shown(o); }

  // gm refers into r, so r has to stay declared above it: members are initialised in declaration
  // order.
  RaceScene r;
  GM& gm;
};

TEST_F(GMTutorialTest, TheFirstRunsHintInTouchModeKeepsItsTextOnARetryAndShortensAfterAConversation) {
  Prefs::SetInt("SwipeMode", 0);
  gm.StartGM(0, false);
  EXPECT_EQ(gm.tutorialText->text, "TOUCH AND HOLD\nWITH YOUR THUMB");
  EXPECT_TRUE(Shown(gm.thumbTutorial));
  EXPECT_FALSE(Shown(gm.timer));

  gm.StartRace();
  EXPECT_TRUE(Shown(gm.thumbTutorial)) << "on the first run the thumb stays to show where to hold";
  EXPECT_FALSE(Shown(gm.tutorialText));
  gm.RetryLevel();
  EXPECT_TRUE(Shown(gm.tutorialText));
  EXPECT_EQ(gm.tutorialText->text, "TOUCH AND HOLD\nWITH YOUR THUMB") << "a retry keeps the text already set";
  EXPECT_TRUE(Shown(gm.thumbTutorial));
  EXPECT_FALSE(Shown(gm.timer));

  // The same run now gets one line instead of two, so the text depends on how the player came to
  // the start as well as on the run.
  gm.ConversationComplete();
  EXPECT_EQ(gm.tutorialText->text, "TOUCH AND HOLD");
  EXPECT_TRUE(Shown(gm.thumbTutorial));
}

TEST_F(GMTutorialTest, RunFiveHasNoTutorialAndShowsTheClockAtTheStart) {
  for (int swipe : {0, 1}) {
    SCOPED_TRACE(swipe);
    Prefs::SetInt("SwipeMode", swipe);
    gm.StartGM(5, false);
    EXPECT_FALSE(gm.tutorialActive);
    EXPECT_FALSE(Shown(gm.tutorialText));
    EXPECT_FALSE(Shown(gm.handTutorial));
    EXPECT_FALSE(Shown(gm.thumbTutorial));
    gm.StartRace();
    EXPECT_TRUE(Shown(gm.timer));
    gm.RetryLevel();
    EXPECT_FALSE(Shown(gm.tutorialText));
  }
}

TEST_F(GMTutorialTest, ChoosingAControlModeSwapsTheHintAndTheFigure) {
  struct Case {
    const char* name;
    int stored;  // -1: not written
    bool swipe;
    const char* hint;
  };
  for (const Case& c : {Case{"absent", -1, true, "FLICK TO SKI"}, Case{"touch", 0, false, "TOUCH AND HOLD"},
                        Case{"swipe", 1, true, "FLICK TO SKI"}}) {
    SCOPED_TRACE(c.name);
    Prefs::DeleteAll();
    // A stored -1 leaves the key absent after DeleteAll, and that row expects the same as a stored
    // 1: without a choice RefreshTutorialType settles on swipe.
    if (c.stored >= 0) Prefs::SetInt("SwipeMode", c.stored);
    gm.RefreshTutorialType();
    EXPECT_EQ(gm.swipeMode, c.swipe);
    EXPECT_EQ(r.player->swipeMode, c.swipe);
    EXPECT_EQ(gm.tutorialText->text, c.hint);
    EXPECT_EQ(Shown(gm.handTutorial), c.swipe);
    EXPECT_EQ(Shown(gm.thumbTutorial), !c.swipe);
    EXPECT_EQ(gm.handTutorialActive, c.swipe);
  }
  // The figure chosen is the one a retry brings back.
  Prefs::SetInt("SwipeMode", 0);
  gm.StartGM(2, false);
  // The run starts with touch stored and the choice changes while its hint is up. StartRace and
  // then RetryLevel must use the new figure, not the one that went with StartGM.
  Prefs::SetInt("SwipeMode", 1);
  gm.RefreshTutorialType();
  gm.StartRace();
  gm.RetryLevel();
  EXPECT_TRUE(Shown(gm.handTutorial));
  EXPECT_FALSE(Shown(gm.thumbTutorial));
}

TEST_F(GMTutorialTest, AForcedHintShowsOnceAfterAConversation) {
  Prefs::SetInt("SwipeMode", 0);
  gm.StartGM(8, false);
  // Run 8 brings no thumb of its own; without this check the one seen below might not come from
  // the forced flag.
  ASSERT_FALSE(Shown(gm.thumbTutorial));
  r.flow->forceShowTutorial = true;
  gm.ConversationComplete();
  EXPECT_TRUE(Shown(gm.thumbTutorial));
  EXPECT_FALSE(r.flow->forceShowTutorial);
  gm.StartRace();
  EXPECT_FALSE(Shown(gm.thumbTutorial));
  gm.RetryLevel();
  gm.ConversationComplete();
  EXPECT_FALSE(Shown(gm.thumbTutorial)) << "only once";
}

TEST_F(GMTutorialTest, TheNextTutorialRunGetsTheShortTouchHint) {
  Prefs::SetInt("SwipeMode", 0);
  r.AddGate(FlagColour::finish, 0.0f, -40.0f);
  gm.StartGM(0, false);
  gm.StartRace();
  gm.FinishRace();
  // Downhill is negative y: the finish lies at -40 and the skier is set 5 units past it, marked as
  // stopped by hand instead of being skied there.
  r.PutSkier(0.0f, -45.0f);
  r.player->stoppedMoving = true;
  gm.NextLevel();
  r.Step(60);  // the camera's move to the skier, then the retry
  // These two stop the test if the move to run 1 has not happened, since the checks after them
  // would then be looking at run 0.
  ASSERT_EQ(gm.currentLevel, 1);
  ASSERT_FALSE(gm.raceComplete);
  EXPECT_TRUE(gm.tutorialActive);
  EXPECT_TRUE(Shown(gm.tutorialText));
  EXPECT_EQ(gm.tutorialText->text, "TOUCH AND HOLD") << "the long hint is the first run's";
  EXPECT_TRUE(Shown(gm.thumbTutorial));
  EXPECT_FALSE(Shown(gm.timer));
}

TEST_F(GMTutorialTest, PausingHidesTheThumb) {
  Prefs::SetInt("SwipeMode", 0);
  gm.StartGM(0, false);
  gm.StartRace();
  ASSERT_TRUE(Shown(gm.thumbTutorial));
  gm.Pause();
  EXPECT_FALSE(Shown(gm.thumbTutorial));
  EXPECT_TRUE(gm.paused);
}

// The skier's own physics: it skis straight down from the origin.
class GMTutorialFlowTest : public ::testing::Test {
 protected:
  GMTutorialFlowTest() {
    Prefs::DeleteAll();
    Scene& scene = s.engine.scene();
    scene.CreateObject("events").AddComponent<CharacterEventManager>();
    scene.CreateObject("flow").AddComponent<SceneManager>();
    scene.CreateObject("levels").AddComponent<LevelLoader>();
    SceneObject& mistake = scene.CreateObject("mistake");
    s.gm->tutorialMistake = &mistake.AddComponent<ui::Image>();
    s.gm->tutorialMistakeText =
        &scene.CreateObject("mistake text", &mistake.transform()).AddComponent<Text>();
    s.gm->tutorialText = &scene.CreateObject("hint").AddComponent<Text>();
    s.gm->thumbTutorial = &scene.CreateObject("thumb");
    s.gm->timer = &scene.CreateObject("clock").AddComponent<Text>();
  }
  // Prefs outlives the fixture, so it is emptied here for the next test.
  ~GMTutorialFlowTest() override { Prefs::DeleteAll(); }

  Pole& Gate(FlagColour colour, float x, float y) {
    SceneObject& o = s.engine.scene().CreateObject("gate");
    o.transform().SetPosition({x, y, 0.0f});
    o.AddComponent<SpriteRenderer>();
    Pole& pole = o.AddComponent<Pole>();
    pole.colour = colour;
    return pole;
  }

  SkierScene s;
};

TEST_F(GMTutorialFlowTest, ARedGatePassedOnTheRightShowsRedIsLeftAndTheRetryComesASecondLater) {
  struct Case {
    int run;
    float retryAfter;
  };
  for (const Case& c : {Case{2, 1.0f}, Case{12, 0.5f}}) {
    SCOPED_TRACE(c.run);
    // The second case reuses the scene. The old gates are destroyed while the list still holds
    // them, then the list and nextPole are emptied before the step, so that it can't follow a
    // pointer to a gate that is gone.
    for (Pole* old : s.gm->poleList) s.engine.scene().Destroy(old->gameObject());
    s.gm->poleList.clear();
    s.gm->nextPole = nullptr;
    s.Step();
    // The skier goes down x = 0: right of a red flag at x = -1.5, where red must be kept to the left.
    Gate(FlagColour::red, -1.5f, -12.0f);
    Gate(FlagColour::finish, 0.0f, -80.0f);
    s.gm->StartGM(c.run, false);
    s.StartRacing();
    // The finish at -80 is far below the red gate at -12, so the mistake completes the race first.
    // 300 steps of 0.02 s give the skier 6 s to make it.
    s.StepUntil([&] { return s.gm->raceComplete; }, 300);
    ASSERT_TRUE(s.gm->raceComplete);
    EXPECT_EQ(s.gm->timer->text, "WRONG SIDE");
    EXPECT_EQ(RaceScene::Shown(s.gm->tutorialMistake), c.run == 2);
    if (c.run == 2) {
      EXPECT_EQ(s.gm->tutorialMistakeText->text, "RED = LEFT");
      EXPECT_EQ(s.gm->tutorialMistake->color, s.gm->tutorialMistakeRed);
    }
    // Counts the steps until the retry clears raceComplete. Run 2 expects 1.0 s, or 50 steps; run
    // 12 expects 0.5 s, or 25. The 0.03 tolerance admits one step either way, 0.98 to 1.02 s, but
    // not two.
    const int steps = s.StepUntil([&] { return !s.gm->raceComplete; }, 200);
    EXPECT_NEAR(steps * 0.02f, c.retryAfter, 0.03f);
    EXPECT_FALSE(RaceScene::Shown(s.gm->tutorialMistake));
    EXPECT_EQ(RaceScene::Shown(s.gm->tutorialText), c.run == 2) << "the hint comes back with the retry";
    EXPECT_EQ(RaceScene::Shown(s.gm->thumbTutorial), c.run == 2);
    EXPECT_EQ(RaceScene::Shown(s.gm->timer), c.run != 2);
  }
}

}  // namespace
}  // namespace fl
