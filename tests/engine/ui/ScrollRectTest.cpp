/*
 * Checks scrolling by feeding touches through a test scene and reading where the content ends up.
 * The fixture puts 1000 units of content in a window 200 high, so the content's y runs from -800,
 * with the top showing, to 0 at the bottom end. Tests set a normalised position or send touches
 * frame by frame, then compare the offset, the velocity and the recorded change events. GoogleTest
 * builds a new fixture for each test, so no scroll state carries over.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/RectMask2D.h"

namespace fl {
namespace {

// A 200 × 200 window over content 200 wide and 1000 tall, scrolled to its top.
class ScrollRectTest : public ::testing::Test {
 protected:
  ScrollRectTest() {
    view = &ui.Widget("View", {100, 100, 200, 200});
    view->gameObject().AddComponent<ui::Image>();
    view->gameObject().AddComponent<RectMask2D>();
    scroll = &view->gameObject().AddComponent<ScrollRect>();
    // The tops meet when the content's corner is at 200 - 1000 = -800.
    content = &ui.Widget("Content", {0, -800, 200, 1000}, view);
    scroll->content = content;
    scroll->horizontal = false;
    scroll->onValueChanged.AddListener([this](glm::vec2 p) { changes.push_back(p); });
    ui.Frame();
  }
  float Y() const { return content->anchoredPosition.y; }
  // The default 300 frames of 1/60 s give a glide or a spring-back five seconds to finish.
  void Settle(int frames = 300) {
    for (int i = 0; i < frames; ++i) ui.Frame();
  }

  test::UiTestScene ui;
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<glm::vec2> changes;
};

TEST_F(ScrollRectTest, NormalisedPositionFollowsTheContent) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // the top shows
  scroll->SetVerticalNormalizedPosition(0.0f);
  EXPECT_FLOAT_EQ(Y(), 0.0f);
  // The offset is -800 times the position, here 0.25 * -800 = -200.
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(Y(), -200.0f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.25f);
  // Only the two calls above may count, so the frame run in the fixture must not have reported a
  // change.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_FLOAT_EQ(changes.back().y, 0.25f);
  // Setting the same place again is not a change.
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ScrollRectTest, ADragMovesTheContentWithTheFingerOnItsAxisOnly) {
  float before = Y();
  ui.Down(0, {200, 150});
  // Five steps of 20 lift the content by 100, from -800 to -700. The 50 sideways must have no
  // effect, as horizontal is off.
  for (int i = 1; i <= 5; ++i) ui.Move(0, {200 + 10.0f * i, 150 + 20.0f * i});
  EXPECT_TRUE(scroll->dragging());
  EXPECT_FLOAT_EQ(Y(), before + 100.0f);
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0.0f);
  EXPECT_GT(scroll->velocity.y, 0.0f);
  EXPECT_FLOAT_EQ(scroll->velocity.x, 0.0f);
  ui.Up(0, {250, 250});
  EXPECT_FALSE(scroll->dragging());
  EXPECT_FALSE(changes.empty());
  EXPECT_LT(changes.back().y, 1.0f);
}

TEST_F(ScrollRectTest, InertiaCarriesAFlickOnAndSlowsItDown) {
  struct Case {
    bool inertia;
    bool glides;
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    scroll->inertia = c.inertia;
    // The first case leaves the content scrolled, so each case goes back to the top and to rest
    // before its flick.
    scroll->SetVerticalNormalizedPosition(1.0f);
    scroll->StopMovement();
    ui.Frame();
    ui.Drag(0, {200, 120}, {200, 220}, 4);  // a quick flick up
    // Drag has already run the frame that handles the release, so movement after this point is the
    // glide alone.
    float released = Y();
    ui.Frame();
    float speed = scroll->velocity.y;
    Settle(20);
    if (c.glides) {
      EXPECT_GT(Y(), released + 10.0f);
      EXPECT_LT(scroll->velocity.y, speed);
      EXPECT_GT(scroll->velocity.y, 0.0f);
      Settle();
      EXPECT_FLOAT_EQ(scroll->velocity.y, 0.0f);  // comes to rest
    } else {
      EXPECT_FLOAT_EQ(Y(), released);
      EXPECT_FLOAT_EQ(scroll->velocity.y, 0.0f);
    }
  }
}

TEST_F(ScrollRectTest, PastTheEndElasticSpringsBackAndClampedStops) {
  // Dragged down from the top, past the end.
  scroll->movementType = MovementType::Elastic;
  ui.Down(0, {200, 250});
  ui.Move(0, {200, 200});
  ui.Move(0, {200, 150});
  // The finger went down by 100. Following it fully would give -900, so a value short of that
  // shows the resistance.
  float stretched = Y();
  EXPECT_LT(stretched, -800.0f);
  EXPECT_GT(stretched, -900.0f);  // follows the finger less than all the way
  ui.Up(0, {200, 150});
  Settle();
  EXPECT_NEAR(Y(), -800.0f, 0.5f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);

  scroll->movementType = MovementType::Clamped;
  // The same 100 down as before, but clamped content may not leave -800.
  ui.Drag(0, {200, 250}, {200, 150}, 2);
  EXPECT_FLOAT_EQ(Y(), -800.0f);
  // A flick towards the bottom end stops there.
  ui.Drag(0, {200, 110}, {200, 290}, 2);
  Settle();
  EXPECT_LE(Y(), 1e-3f);
  EXPECT_GE(Y(), -800.001f);
  // Starting at the bottom end leaves the flick no room, so neither offset nor speed may remain.
  scroll->SetVerticalNormalizedPosition(0.0f);
  ui.Drag(0, {200, 110}, {200, 290}, 2);
  Settle(30);
  EXPECT_NEAR(Y(), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(scroll->velocity.y, 0.0f);
}

TEST_F(ScrollRectTest, ScrollsHorizontallyForAPagedStrip) {
  scroll->horizontal = true;
  scroll->vertical = false;
  // 800 wide in a 200 window leaves 600 to scroll, so a third of the way is x = -200.
  content->sizeDelta = {800, 200};
  content->anchoredPosition = {0, 0};
  ui.Frame();
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
  scroll->SetHorizontalNormalizedPosition(1.0f / 3.0f);
  EXPECT_NEAR(content->anchoredPosition.x, -200.0f, 1e-3f);
  // Without inertia the release adds nothing: 100 to the left takes x from -200 to -300, half of
  // the 600.
  scroll->inertia = false;
  ui.Drag(0, {250, 200}, {150, 200}, 4);  // swipe left: on towards the right end
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);
}

}  // namespace
}  // namespace fl
