// The settings' widgets: the paged strip's snapping and its page dots, the sound and day/night switches,
// and the half resolution of very dense screens.
#include <gtest/gtest.h>

#include "cameras/ColorCorrectionManager.h"
#include "engine/core/Prefs.h"
#include "engine/render/ColorCurves.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"
#include "frontend/PageIndicator.h"
#include "frontend/PerformanceManager.h"
#include "frontend/ScrollRectSnap.h"
#include "frontend/SettingsButtons.h"

namespace fl {
namespace {

// Four pages of 400 in a 400 wide window.
class SnapTest : public ::testing::Test {
 protected:
  SnapTest() {
    view = &ui.Widget("View", {0, 300, 400, 200});
    view->gameObject().AddComponent<ui::Image>();
    view->gameObject().AddComponent<RectMask2D>();
    scroll = &view->gameObject().AddComponent<ScrollRect>();
    content = &ui.Widget("Content", {0, 0, 1600, 200}, view);
    scroll->content = content;
    scroll->vertical = false;
    snap = &view->gameObject().AddComponent<ScrollRectSnap>();
    snap->snapSpeed = 12.0f;
    snap->inertiaCutoffMagnitude = 600.0f;
    snap->SetScreens(4);
    ui.Frame();
  }
  float H() const { return scroll->horizontalNormalizedPosition(); }
  // A drag to the left of `pixels` over `frames` frames, then let go.
  void DragLeft(float pixels, int frames) {
    ui.Down(0, {300, 400});
    for (int i = 1; i <= frames; ++i) ui.Move(0, {300 - pixels * static_cast<float>(i) / frames, 400});
    ui.Up(0, {300 - pixels, 400});
  }
  void Settle() {
    for (int i = 0; i < 240; ++i) ui.Frame();
  }

  test::UiTestScene ui;
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  ScrollRectSnap* snap = nullptr;
};

TEST_F(SnapTest, FourPagesSitAtThirdsAndTheCreditsPositionIsPageOne) {
  ASSERT_EQ(snap->points().size(), 4u);
  EXPECT_FLOAT_EQ(snap->points()[0], 0.0f);
  EXPECT_FLOAT_EQ(snap->points()[1], 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(snap->points()[2], 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(snap->points()[3], 1.0f);
  EXPECT_EQ(snap->NearestTo(0.333f), 1);
  EXPECT_EQ(snap->NearestTo(1.0f / 6.0f), 0) << "a tie goes to the lower page";
  snap->SetScreens(0);
  EXPECT_FLOAT_EQ(snap->points()[0], 0.0f);
}

TEST_F(SnapTest, ASlowDragSnapsBackAndAFlickFromTheSamePlaceTurnsThePage) {
  // About 40 % of the way to page 1 (160 of the strip's 1200 pixels of travel; the first pixels of a touch
  // only tell a drag from a tap).
  DragLeft(200.0f, 40);
  EXPECT_NEAR(H(), 0.4f / 3.0f, 0.015f);
  Settle();
  EXPECT_NEAR(H(), 0.0f, 1e-3f) << "a slow drag that stopped short goes back";
  DragLeft(200.0f, 2);
  Settle();
  EXPECT_NEAR(H(), 1.0f / 3.0f, 1e-3f) << "a flick turns one page";
  // Past half a page a slow drag lands on the next page.
  DragLeft(260.0f, 60);
  Settle();
  EXPECT_NEAR(H(), 2.0f / 3.0f, 1e-3f);
  // Sent to a page, it glides there.
  snap->SetPos(1);
  Settle();
  EXPECT_NEAR(H(), 1.0f / 3.0f, 1e-3f);
}

TEST(PageIndicatorTest, TheDotOfTheNearestPageIsLit) {
  test::UiTestScene ui;
  RectTransform& row = ui.Widget("Dots", {0, 0, 200, 20});
  for (int i = 0; i < 4; ++i) ui.ImageWidget("Dot", {50.0f * i, 0, 20, 20}, &row);
  PageIndicator& dots = row.gameObject().AddComponent<PageIndicator>();
  ASSERT_EQ(dots.images.size(), 4u);
  struct Case {
    float x;
    int lit;
  } cases[] = {{0.0f, 0}, {1.0f / 6.0f - 1e-4f, 0}, {0.17f, 1}, {0.49f, 1}, {0.51f, 2}, {0.9f, 3}, {1.0f, 3}};
  for (const Case& c : cases) {
    dots.ValueChanged({c.x, 0.0f});
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(dots.images[static_cast<size_t>(i)]->color,
                i == c.lit ? dots.activeColor : dots.inactiveColor)
          << "x " << c.x << " dot " << i;
  }
}

TEST(SettingsButtonsTest, TheSwitchesFlipTheirPreferencesAndShowTheirState) {
  Prefs::DeleteAll();
  test::UiTestScene ui;
  SceneObject& holder = ui.engine.scene().CreateObject("Switches");
  Text& soundText = ui.Widget("Sound", {0, 0, 100, 20}).gameObject().AddComponent<Text>();
  SoundButton& sound = holder.AddComponent<SoundButton>();
  sound.text = &soundText;
  sound.Refresh();
  EXPECT_EQ(soundText.text, "SOUND ON");
  sound.SwitchState();
  EXPECT_EQ(Prefs::GetInt("mute", 0), 1);
  EXPECT_EQ(soundText.text, "SOUND OFF");
  sound.SwitchState();
  EXPECT_EQ(Prefs::GetInt("mute", 1), 0);
  EXPECT_EQ(soundText.text, "SOUND ON");

  // The day and night cycle switches the race camera's grade, and the map's on the story mountain.
  ColorCorrectionManager& grading = holder.AddComponent<ColorCorrectionManager>();
  ColorCurves& race = holder.AddComponent<ColorCurves>();
  SceneObject& mapCamera = ui.engine.scene().CreateObject("Map Camera");
  ColorCurves& map = mapCamera.AddComponent<ColorCurves>();
  grading.cc = &race;
  grading.mapCC = &map;
  Text& lightingText = ui.Widget("Lighting", {0, 0, 100, 20}).gameObject().AddComponent<Text>();
  LightingButton& lighting = holder.AddComponent<LightingButton>();
  lighting.text = &lightingText;
  lighting.Refresh();
  EXPECT_EQ(lightingText.text, LightingButton::TEXT_ON);
  EXPECT_TRUE(race.enabled());
  lighting.SwitchState();
  EXPECT_EQ(Prefs::GetInt("lighting", 1), 0);
  EXPECT_EQ(lightingText.text, LightingButton::TEXT_OFF);
  EXPECT_FALSE(race.enabled());
  EXPECT_FALSE(map.enabled());
  // The map's grade comes back as soon as the map is graded again; the race camera stays ungraded.
  grading.SetMapColorValues(20);
  EXPECT_TRUE(map.enabled());
  EXPECT_FALSE(race.enabled());
  lighting.SwitchState();
  EXPECT_TRUE(race.enabled());
  Prefs::DeleteAll();
}

TEST(PerformanceManagerTest, OnlyWideDenseScreensRenderAtHalfResolution) {
  struct Case {
    int width, height;
    float dpi;
    bool halves;
  } cases[] = {{1440, 2960, 480.0f, true},
               {1080, 2220, 380.0f, false},
               {1000, 2000, 500.0f, false},
               {1440, 2560, 390.0f, false}};
  for (const Case& c : cases) {
    PerformanceManager::inputMultiplier = 1.0f;
    glm::ivec2 set{0, 0};
    PerformanceManager::setResolution = [&set](int w, int h, bool) { set = {w, h}; };
    test::UiTestScene ui;
    Screen::Set(c.width, c.height, c.dpi);
    ui.engine.scene().CreateObject("Performance").AddComponent<PerformanceManager>();
    EXPECT_EQ(PerformanceManager::inputMultiplier, c.halves ? 2.0f : 1.0f) << c.width << " at " << c.dpi;
    EXPECT_EQ(set, c.halves ? glm::ivec2(c.width / 2, c.height / 2) : glm::ivec2(0, 0));
  }
  PerformanceManager::inputMultiplier = 1.0f;
  PerformanceManager::setResolution = nullptr;
}

}  // namespace
}  // namespace fl
