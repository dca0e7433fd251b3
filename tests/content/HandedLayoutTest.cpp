// Both hands ("leftHanded"): the one-sided controls of the race mirror to the other side of the screen
// and back, the hand figures turn over, and the pause button still takes a tap where it now stands.

#include "frontend/HandedLayout.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/ComfortSettings.h"
#include "race/GM.h"
#include "session/RaceSession.h"

namespace fl {
namespace {

// Checks the mirroring sum on bare layouts, then on live controls in a headless race. The race
// test records where four controls stand for the right hand, stores the left-handed preference,
// applies the layout to the scene and compares the new rectangles with the recorded ones. It then
// sets the preference back to 0 and applies again, so the first measurements are the reference for
// both directions.
TEST(HandedLayoutTest, ALayoutMirrorsAcrossItsParentsMiddle) {
  using L = HandedLayout::Layout;
  struct Case {
    const char* what;
    L right;
    L left;
  } cases[] = {
      {"a top-right corner",
       {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -50.0f}},
       {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {40.0f, -50.0f}}},
      {"off the middle",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-60.0f, -160.0f}},
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {60.0f, -160.0f}}},
      {"a band along one side",
       {{0.0f, 0.0f}, {0.3f, 1.0f}, {0.2f, 0.5f}, {10.0f, 0.0f}},
       {{0.7f, 0.0f}, {1.0f, 1.0f}, {0.8f, 0.5f}, {-10.0f, 0.0f}}},
  };
  for (const Case& c : cases) {
    // Only x changes: the anchors become one minus the opposite anchor, the pivot one minus
    // itself, and the offset changes sign. For the band, anchors 0 to 0.3 become 0.7 to 1, pivot
    // 0.2 becomes 0.8 and offset 10 becomes -10.
    const L m = HandedLayout::Mirrored(c.right);
    EXPECT_EQ(m.anchorMin, c.left.anchorMin) << c.what;
    EXPECT_EQ(m.anchorMax, c.left.anchorMax) << c.what;
    EXPECT_EQ(m.pivot, c.left.pivot) << c.what;
    EXPECT_EQ(m.position, c.left.position) << c.what;
    const L back = HandedLayout::Mirrored(m);
    EXPECT_EQ(back.anchorMin, c.right.anchorMin) << c.what << ": twice is the authored layout";
    EXPECT_EQ(back.position, c.right.position) << c.what;
  }
}

class HandedRaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared before the session is built, so a hand stored by an earlier test cannot decide the
    // starting layout.
    Prefs::DeleteAll();
    Screen::Set(540, 960);
    session = std::make_unique<RaceSession>(RaceSessionOptions{}, &renderer);
    ASSERT_TRUE(session->ok());
  }
  void TearDown() override { Prefs::DeleteAll(); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) session->Frame(RaceSession::FRAME_SECONDS);
  }
  static Rect OnScreen(const SceneObject& o) { return o.GetComponent<RectTransform>()->WorldRect(); }

  // Declared before the session, which is given its address, so it is destroyed after the session.
  Renderer renderer{Renderer::Mode::Headless};
  LogCapture capture;
  std::unique_ptr<RaceSession> session;
};

TEST_F(HandedRaceTest, TheOneSidedControlsChangeSidesAndBack) {
  Run(30);
  GM& gm = *session->game().gm;
  ASSERT_NE(gm.extensionDistanceHud, nullptr);
  struct Control {
    const char* name;
    SceneObject* object;
    bool turnsOver;  // a picture of a hand
  } controls[] = {
      {"the pause button", gm.pauseButton, false},
      {"the distance counter", &gm.extensionDistanceHud->gameObject(), false},
      {"the swipe hint's hand", gm.handTutorial, true},
      {"the hold hint's thumb", gm.thumbTutorial, true},
  };
  Rect right[4];
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(controls[i].object, nullptr) << controls[i].name;
    right[i] = OnScreen(*controls[i].object);
    EXPECT_GT(controls[i].object->transform().localScale().x, 0.0f) << controls[i].name;
  }
  const float width = static_cast<float>(Screen::width());
  EXPECT_GT(right[0].center().x, width * 0.75f) << "right-handed, the pause button is on the right";

  Prefs::SetInt(ComfortSettings::LEFT_HANDED, 1);
  // The call is given only the scene, so the hand has to be in the preferences by now.
  HandedLayout::ApplyAll(session->engine().scene());
  Run(1);
  for (int i = 0; i < 4; ++i) {
    const Rect left = OnScreen(*controls[i].object);
    // The edges swap roles: on a screen 540 wide, a control from 440 to 500 must end up from 40 to
    // 100.
    EXPECT_NEAR(left.min().x, width - right[i].max().x, 0.5f) << controls[i].name;
    EXPECT_NEAR(left.max().x, width - right[i].min().x, 0.5f) << controls[i].name;
    EXPECT_NEAR(left.min().y, right[i].min().y, 0.5f) << controls[i].name;
    // A negative x scale turns the picture over; the button and the counter must move without
    // being drawn backwards.
    EXPECT_EQ(controls[i].object->transform().localScale().x < 0.0f, controls[i].turnsOver)
        << controls[i].name;
  }
  EXPECT_EQ(gm.extensionDistanceHud->alignment, HorizontalAlign::Right)
      << "the counter's words hug its corner";
  // The pause button takes the tap where it now stands.
  EventSystem* events = EventSystem::current();
  ASSERT_NE(events, nullptr);
  // Aimed at the centre of the mirrored rectangle, so a touch area left behind on the right would
  // miss.
  Graphic* hit = events->Raycast(OnScreen(*gm.pauseButton).center());
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit->transform().IsChildOf(gm.pauseButton->transform()) ||
              &hit->gameObject() == gm.pauseButton);

  Prefs::SetInt(ComfortSettings::LEFT_HANDED, 0);
  HandedLayout::ApplyAll(session->engine().scene());
  Run(1);
  for (int i = 0; i < 4; ++i) {
    const Rect back = OnScreen(*controls[i].object);
    // Compared with the first measurement, which catches a switch that mirrors the present layout
    // again instead of following the preference.
    EXPECT_NEAR(back.min().x, right[i].min().x, 0.5f) << controls[i].name;
    EXPECT_GT(controls[i].object->transform().localScale().x, 0.0f) << controls[i].name;
  }
  EXPECT_EQ(gm.extensionDistanceHud->alignment, HorizontalAlign::Left);
}

}  // namespace
}  // namespace fl
