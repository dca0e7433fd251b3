/*
 * Drives a button with simulated touches and counts its clicks, to pin down when a touch becomes a
 * press. The fixture places the button at x 100 to 200 and y 100 to 150 and runs a frame so that
 * it is laid out before the first touch. Tests cover sliding off, cancelling, switching off,
 * tinting and a surrounding scroll list.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"

namespace fl {
namespace {

class ButtonTest : public ::testing::Test {
 protected:
  ButtonTest() {
    image = &ui.ImageWidget("Button", {100, 100, 100, 50});
    button = &image->gameObject().AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    ui.Frame();
  }
  test::UiTestScene ui;
  ui::Image* image = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, ATouchThatLiftsOverTheButtonPressesIt) {
  struct Case {
    const char* what;
    std::vector<glm::vec2> path;  // down, moves..., up
    int clicks;
  };
  const Case cases[] = {
      {"a tap", {{150, 120}, {150, 120}}, 1},
      {"a wobble inside", {{150, 120}, {190, 140}, {110, 110}}, 1},
      {"slid off", {{150, 120}, {300, 300}}, 0},
      {"slid off and back", {{150, 120}, {300, 300}, {150, 120}}, 1},
      {"began outside", {{50, 50}, {150, 120}}, 0},
  };
  // The scene is shared by all cases, so the counter starts again for each. The first point is the
  // touch down and the last is the lift; only points between them are sent as moves, so a
  // two-point path has none.
  for (const Case& c : cases) {
    clicks = 0;
    ui.Down(0, c.path.front());
    for (size_t i = 1; i + 1 < c.path.size(); ++i) ui.Move(0, c.path[i]);
    ui.Up(0, c.path.back());
    ui.Frame();
    EXPECT_EQ(clicks, c.clicks) << c.what;
  }
}

TEST_F(ButtonTest, CancelledTouchesAndSwitchedOffButtonsDoNothing) {
  ui.Down(0, {150, 120});
  ui.Cancel(0, {150, 120});
  EXPECT_EQ(clicks, 0);

  button->interactable = false;
  ui.Down(0, {150, 120});
  ui.Up(0, {150, 120});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(image->stateTint, button->colors.disabledColor);

  // A group above switches it off the same way; Click obeys it too.
  button->interactable = true;
  CanvasGroup& group = ui.canvas->gameObject().AddComponent<CanvasGroup>();
  group.interactable = false;
  ui.Down(0, {150, 120});
  ui.Up(0, {150, 120});
  // Click called from code is refused too while the group is off, and works again as soon as the
  // flag is restored, with no frame needed.
  button->Click();
  EXPECT_EQ(clicks, 0);
  group.interactable = true;
  button->Click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ShowsItsPressedTintOnlyWhileTheFingerIsOnIt) {
  // The tint goes into stateTint, apart from color, so a colour set by the game survives presses.
  image->color = {0.2f, 0.4f, 0.6f, 1.0f};
  ui.Down(0, {150, 120});
  EXPECT_TRUE(button->pressed());
  EXPECT_EQ(image->stateTint, button->colors.pressedColor);
  ui.Move(0, {300, 300});
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(image->stateTint, button->colors.normalColor);
  ui.Up(0, {300, 300});
  // The game's own colour is left alone.
  EXPECT_EQ(image->color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST_F(ButtonTest, DraggingTheListItSitsInCancelsThePress) {
  RectTransform& view = ui.Widget("List", {0, 0, 400, 400});
  view.gameObject().AddComponent<ui::Image>();
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  // The content starts 400 below the view's corner, so the button at y = 500 inside it lands at
  // -400 + 500 = 100, its old place in the window. The same touch points therefore still hit it.
  RectTransform& content = ui.Widget("Content", {0, -400, 400, 800}, &view);
  scroll.content = &content;
  scroll.horizontal = false;
  button->transform().SetParent(&content.transform(), false);
  button->gameObject().GetComponent<RectTransform>()->anchoredPosition = {100, 500};
  ui.Frame();

  // Under the drag threshold it is still a tap.
  ui.Drag(0, {150, 120}, {150, 125}, 2);
  EXPECT_EQ(clicks, 1);
  // Past it the list scrolls and the button is not pressed, even lifted over it.
  ui.Drag(0, {150, 120}, {150, 160}, 4);
  ui.Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->pressed());
  EXPECT_GT(content.anchoredPosition.y, -400.0f);
}

}  // namespace
}  // namespace fl
