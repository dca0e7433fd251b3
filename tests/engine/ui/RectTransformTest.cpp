#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace fl {
namespace {

// A 400 x 200 root widget with its corner at the origin, like a canvas.
class RectTransformTest : public ::testing::Test {
 protected:
  RectTransformTest() {
    root = &engine.scene().CreateObject("Canvas").AddComponent<RectTransform>();
    root->pivot = {0.0f, 0.0f};
    root->sizeDelta = {400.0f, 200.0f};
  }
  RectTransform& Child(RectTransform& parent) {
    auto& o = engine.scene().CreateObject("Child", &parent.transform());
    return o.AddComponent<RectTransform>();
  }
  Engine engine;
  RectTransform* root = nullptr;
};

TEST_F(RectTransformTest, AnchorsPivotAndPositionPlaceTheRectangle) {
  struct Case {
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // in the canvas
  };
  const Case cases[] = {
      // Fixed size at the centre.
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {180, 90, 40, 20}},
      // Fixed size from the top-right corner, pivot at its own top-right.
      {{1, 1}, {1, 1}, {1, 1}, {-10, -5}, {40, 20}, {350, 175, 40, 20}},
      // Stretched across the width, 30 high, at the bottom.
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 30}, {0, 0, 400, 30}},
      // Stretched over everything, 20 smaller each way, shifted right by 5.
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-20, -20}, {15, 10, 380, 180}},
  };
  for (const Case& c : cases) {
    RectTransform& r = Child(*root);
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.anchoredPosition = c.anchoredPosition;
    r.sizeDelta = c.sizeDelta;
    root->UpdateLayoutRecursive();
    Rect got = r.CanvasRect();
    EXPECT_FLOAT_EQ(got.x, c.expected.x);
    EXPECT_FLOAT_EQ(got.y, c.expected.y);
    EXPECT_FLOAT_EQ(got.width, c.expected.width);
    EXPECT_FLOAT_EQ(got.height, c.expected.height);
  }
}

TEST_F(RectTransformTest, StretchWithMarginsAndNestedScale) {
  RectTransform& panel = Child(*root);
  panel.pivot = {0.25f, 0.75f};
  panel.Stretch({10, 20, 30, 40});  // left, bottom, right, top
  RectTransform& box = Child(panel);
  box.SetAnchors({0, 0}, {0, 0});
  box.pivot = {0, 0};
  box.sizeDelta = {50, 10};
  // Scaling the panel about its pivot scales everything under it.
  panel.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  root->UpdateLayoutRecursive();

  Rect p = panel.rect();
  EXPECT_FLOAT_EQ(p.width, 360.0f);
  EXPECT_FLOAT_EQ(p.height, 140.0f);
  // The pivot sits at the same place it would unscaled: 25% across, 75% up the inner area.
  glm::vec3 pivotAt = panel.transform().position();
  EXPECT_FLOAT_EQ(pivotAt.x, 10.0f + 0.25f * 360.0f);
  EXPECT_FLOAT_EQ(pivotAt.y, 20.0f + 0.75f * 140.0f);
  Rect b = box.CanvasRect();
  EXPECT_FLOAT_EQ(b.x, pivotAt.x - 2.0f * 0.25f * 360.0f);
  EXPECT_FLOAT_EQ(b.y, pivotAt.y - 2.0f * 0.75f * 140.0f);
  EXPECT_FLOAT_EQ(b.width, 100.0f);
  EXPECT_FLOAT_EQ(b.height, 20.0f);
}

TEST_F(RectTransformTest, ResizingTheParentMovesAnchoredChildrenAndMovingTheTransformIsKept) {
  RectTransform& corner = Child(*root);
  corner.SetAnchors({1, 0}, {1, 0});
  corner.pivot = {1, 0};
  corner.sizeDelta = {20, 20};
  root->UpdateLayoutRecursive();
  EXPECT_FLOAT_EQ(corner.CanvasRect().x, 380.0f);

  root->sizeDelta = {600, 200};  // the window got wider
  root->UpdateLayoutRecursive();
  EXPECT_FLOAT_EQ(corner.CanvasRect().x, 580.0f);

  // A tween slides it left through its Transform: the next layout keeps that.
  glm::vec3 p = corner.transform().localPosition();
  corner.transform().SetLocalPosition(p - glm::vec3(100, 0, 0));
  root->UpdateLayoutRecursive();
  EXPECT_FLOAT_EQ(corner.anchoredPosition.x, -100.0f);
  EXPECT_FLOAT_EQ(corner.CanvasRect().x, 480.0f);

  corner.SetWidth(50);
  EXPECT_FLOAT_EQ(corner.size().x, 50.0f);
  EXPECT_FLOAT_EQ(corner.size().y, 20.0f);
}

}  // namespace
}  // namespace fl
