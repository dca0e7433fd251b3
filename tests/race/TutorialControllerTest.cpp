// Hint markers along a course, and the pieces of their hints.

#include "race/TutorialController.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "foundation/Helper2D.h"
#include "race/RaceScene.h"
#include "race/TutorialPointer.h"

namespace fl {
namespace {

// Runs markers in a full race scene and records, in order, which of them had their "Swipe" trigger
// played.
class TutorialControllerTest : public ::testing::Test {
 protected:
  TutorialControllerTest() { r.Step(); }

  // A marker at height y with its hint and an animator that writes down its "Swipe"s.
  TutorialController& Marker(float y, bool swipe, bool first) {
    Scene& s = r.engine.scene();
    SceneObject& o = s.CreateObject("marker");
    // The object stays inactive until its fields, hint and trigger handler are in place, so the
    // marker does not come alive half set up.
    o.SetActive(false);
    o.transform().SetPosition({0.0f, y, 0.0f});
    auto& marker = o.AddComponent<TutorialController>();
    marker.swipe = swipe;
    marker.firstTutorial = first;
    marker.tutorial = &s.CreateObject("hint", &o.transform());
    marker.animator = &o.AddComponent<Animator>();
    // The co_return makes the lambda a coroutine, as a Sequence needs; it only notes the marker
    // and ends.
    marker.animator->OnTrigger("Swipe", [this, &marker](Animator&) -> Sequence {
      swipes.push_back(&marker);
      co_return;
    });
    o.SetActive(true);
    return marker;
  }

  RaceScene r;
  std::vector<const TutorialController*> swipes;
};

// A hint shows when its marker is first and its kind fits the run: hold in a tutorial, swipe
// outside one. A swipe marker plays its trigger once even when hidden, and once more when shown,
// hence the counts of 0, 1 and 2.
TEST_F(TutorialControllerTest, AtSetUpOnlyTheFirstMarkerOfTheWantedKindShows) {
  struct Case {
    bool first, swipe, tutorialActive;
    bool shown;
    int swipesPlayed;
  };
  const Case cases[] = {
      {true, false, true, true, 0},   {true, true, false, true, 2},   {true, true, true, false, 1},
      {true, false, false, false, 0}, {false, false, true, false, 0}, {false, true, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first ? "first" : "later") + (c.swipe ? " swipe" : " hold") +
                 (c.tutorialActive ? " in a tutorial" : ""));
    r.gm->tutorialActive = c.tutorialActive;
    swipes.clear();
    TutorialController& marker = Marker(-10.0f, c.swipe, c.first);
    // The hint starts in the opposite state, so set-up has to change it in every case.
    marker.tutorial->SetActive(!c.shown);
    r.Step();  // its first frame
    EXPECT_EQ(RaceScene::Shown(marker.tutorial), c.shown);
    EXPECT_EQ(static_cast<int>(swipes.size()), c.swipesPlayed);
    EXPECT_FALSE(marker.passed);
    // The marker is removed and a frame run, so that it takes no part in the next case.
    r.engine.scene().Destroy(marker.gameObject());
    r.Step();
  }
}

TEST_F(TutorialControllerTest, PassingAMarkerHandsOverToTheNextOne) {
  r.gm->tutorialActive = false;
  r.PutSkier(0.0f, 0.0f);
  TutorialController& first = Marker(-10.0f, true, true);
  TutorialController& second = Marker(-30.0f, true, false);
  first.nextTutorial = &second;
  r.Step();
  ASSERT_TRUE(RaceScene::Shown(first.tutorial));
  ASSERT_FALSE(RaceScene::Shown(second.tutorial));

  // Heights fall along the course, so -9.9 is just short of the marker at -10 and -10.1 just past
  // it.
  r.PutSkier(0.0f, -9.9f);
  r.Step();
  EXPECT_FALSE(first.passed) << "still above it";
  r.PutSkier(0.0f, -10.1f);
  // Drops the triggers played at set-up, leaving the one that comes with the handover.
  swipes.clear();
  r.Step();
  EXPECT_TRUE(first.passed);
  EXPECT_FALSE(RaceScene::Shown(first.tutorial)) << "a swipe hint goes once passed";
  EXPECT_TRUE(RaceScene::Shown(second.tutorial));
  EXPECT_EQ(swipes, std::vector<const TutorialController*>{&second});

  // Passed is passed: the marker does nothing more until it is set up again.
  first.tutorial->SetActive(true);
  // The hint was switched back on by hand; a marker still acting on the skier below it would hide
  // it again.
  r.Step();
  EXPECT_TRUE(RaceScene::Shown(first.tutorial));
  first.SetupTutorial();
  EXPECT_FALSE(first.passed);
}

// Both chains are passed in a tutorial run. The swipe marker still counts as passed, but only the
// hold marker shows its successor.
TEST_F(TutorialControllerTest, AHoldHintStaysAfterItIsPassedAndCallsNoOneOnTheWrongRun) {
  r.gm->tutorialActive = true;
  TutorialController& hold = Marker(-10.0f, false, true);
  TutorialController& next = Marker(-30.0f, false, false);
  hold.nextTutorial = &next;
  TutorialController& swipe = Marker(-10.0f, true, true);
  TutorialController& swipeNext = Marker(-30.0f, true, false);
  swipe.nextTutorial = &swipeNext;
  r.PutSkier(0.0f, 0.0f);
  r.Step();
  // -12 is past both markers at -10 and well short of those at -30, so the second hints can show
  // only through a handover.
  r.PutSkier(0.0f, -12.0f);
  r.Step();
  EXPECT_TRUE(hold.passed);
  EXPECT_TRUE(RaceScene::Shown(hold.tutorial));
  EXPECT_TRUE(RaceScene::Shown(next.tutorial));
  EXPECT_TRUE(swipe.passed);
  EXPECT_FALSE(RaceScene::Shown(swipeNext.tutorial)) << "a swipe chain is not for this run";
}

TEST(TutorialPointerTest, ThePointerStaysUprightHoweverItsMarkerTurns) {
  RaceScene r;
  SceneObject& marker = r.engine.scene().CreateObject("marker");
  SceneObject& finger = r.engine.scene().CreateObject("finger", &marker.transform());
  finger.AddComponent<TutorialPointer>();
  for (float turn : {0.0f, 35.0f, 180.0f, 300.0f}) {
    SCOPED_TRACE(turn);
    Helper2D::SetEulerZ(marker.transform(), turn);
    // Tilts the pointer off its marker too, so each turn, even 0, leaves something to put right.
    Helper2D::SetLocalEulerZ(finger.transform(), 12.0f);
    r.Step();
    // Folds the angle into -180 to 180, so a hair under upright passes: 359.9995 becomes -0.0005
    // and not a miss of nearly 360.
    EXPECT_NEAR(std::fmod(finger.transform().eulerAngles().z + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
  }
}

}  // namespace
}  // namespace fl
