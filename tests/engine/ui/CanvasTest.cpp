/*
 * Checks how a canvas scales, lays out, hit-tests and draws its widgets. Most tests place widgets
 * by position and size from their parent's bottom-left corner, then compare world positions, the
 * widget a raycast returns, or the vertices written to a DrawList. Layout is refreshed by a frame
 * or by an explicit call, while flags such as blocksRaycasts and sortingOrder are expected to
 * count at the next query without one.
 */
#include "engine/ui/Canvas.h"

#include <functional>

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/render/DrawList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/RectMask2D.h"

namespace fl {
namespace {

TEST(CanvasScaleTest, ScalesTheReferenceLayoutToTheWindow) {
  struct Case {
    int width, height;
    float match;
    float scale;
  };
  // A match of 0 follows the width ratio and 1 the height ratio; between them the ratios blend by
  // powers, not by a plain average. At 2160x960 they are 2 and 0.5, and a match of 0.5 gives
  // sqrt(2) * sqrt(0.5) = 1, where an average would give 1.25.
  const Case cases[] = {
      {1080, 1920, 0.5f, 1.0f}, {540, 960, 0.5f, 0.5f},  {540, 960, 0.0f, 0.5f}, {2160, 1920, 0.0f, 2.0f},
      {2160, 1920, 1.0f, 1.0f}, {2160, 960, 0.5f, 1.0f},  // twice as wide, half as tall
      {720, 1920, 1.0f, 1.0f},
  };
  Engine engine;
  Canvas& canvas = Canvas::Create(engine.scene(), "Canvas");
  for (const Case& c : cases) {
    Screen::Set(c.width, c.height);
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f) << c.width << "x" << c.height << " match " << c.match;
    // No frame runs in this test, so the layout has to be refreshed by hand after the window
    // changes.
    canvas.Refresh();
    // The root covers the window in canvas units.
    Rect root = canvas.rectTransform()->WorldRect();
    EXPECT_NEAR(root.width, static_cast<float>(c.width), 1e-2f);
    EXPECT_NEAR(root.height, static_cast<float>(c.height), 1e-2f);
  }
  // In this mode the window size plays no part: the factor is the constant itself.
  canvas.scaleMode = ScaleMode::ConstantPixelSize;
  canvas.constantScaleFactor = 3.0f;
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 3.0f);
}

class CanvasTest : public ::testing::Test {
 protected:
  test::UiTestScene ui;
};

TEST(CanvasLayoutTest, AStillInterfaceKeepsItsLayoutAndEveryChangeIsLaidOutInTheNextFrame) {
  // The canvas lays out again only what changed since its last frame. Each case changes the interface
  // after it has been laid out, in a way the canvas must notice, and says where a widget must then be
  // (from the bottom-left of the window; widgets here sit at their parent's corner plus their position).
  auto at = [](const RectTransform& r) { return glm::vec2(r.transform().position()); };
  struct Case {
    const char* what;
    std::function<RectTransform*(test::UiTestScene&, RectTransform& panel, RectTransform& button,
                                 RectTransform& other)>
        change;  // the widget to look at afterwards
    // Called after the following frame, so it reads the positions and sizes that the change left
    // behind.
    std::function<glm::vec2(RectTransform& panel, RectTransform& other)> expected;
  };
  const Case cases[] = {
      {"the panel's position set",
       [](test::UiTestScene&, RectTransform& panel, RectTransform& button, RectTransform&) {
         panel.anchoredPosition = {30.0f, 40.0f};
         return &button;
       },
       [](RectTransform& panel, RectTransform&) { return panel.anchoredPosition + glm::vec2(5.0f, 6.0f); }},
      {"the panel's size set, the button anchored to its top-right",
       [](test::UiTestScene&, RectTransform& panel, RectTransform& button, RectTransform&) {
         // The button now hangs from the panel's far corner, so resizing alone must move it: (20,
         // 30) + (300, 120) + (5, 6) = (325, 156).
         button.SetAnchors({1, 1}, {1, 1});
         panel.sizeDelta = {300.0f, 120.0f};
         return &button;
       },
       [](RectTransform& panel, RectTransform&) {
         return panel.anchoredPosition + panel.sizeDelta + glm::vec2(5.0f, 6.0f);
       }},
      {"the button moved under the other panel",
       [](test::UiTestScene&, RectTransform&, RectTransform& button, RectTransform& other) {
         // Passing false keeps the local placement, so the button's (5, 6) now counts from the
         // other panel: (105, 406).
         button.transform().SetParent(&other.transform(), false);
         return &button;
       },
       [](RectTransform&, RectTransform& other) { return other.anchoredPosition + glm::vec2(5.0f, 6.0f); }},
      {"a new widget under the panel",
       [](test::UiTestScene& ui, RectTransform& panel, RectTransform&, RectTransform&) {
         return &ui.Widget("New", {7, 8, 10, 10}, &panel);
       },
       [](RectTransform& panel, RectTransform&) { return panel.anchoredPosition + glm::vec2(7.0f, 8.0f); }},
      {"a rectangle given to a plain object under the panel",
       [](test::UiTestScene& ui, RectTransform& panel, RectTransform&, RectTransform&) {
         SceneObject& plain = ui.engine.scene().CreateObject("Plain", &panel.transform());
         // The object goes through a frame without a rectangle first, so the canvas has to notice
         // a component added to an object it has already passed over.
         ui.Frame();
         RectTransform& r = plain.AddComponent<RectTransform>();
         r.SetAnchors({0, 0}, {0, 0});
         r.pivot = {0, 0};
         r.anchoredPosition = {9.0f, 3.0f};
         return &r;
       },
       [](RectTransform& panel, RectTransform&) { return panel.anchoredPosition + glm::vec2(9.0f, 3.0f); }},
      {"the button destroyed, the panel moved",
       [](test::UiTestScene& ui, RectTransform& panel, RectTransform& button, RectTransform&) {
         // Destruction is deferred, so a frame must pass before the panel moves. The button
         // reference is dead after that, which is why the panel is returned.
         ui.engine.scene().Destroy(button.gameObject());
         ui.Frame();  // gone at the end of this frame
         panel.anchoredPosition = {60.0f, 70.0f};
         return &panel;
       },
       [](RectTransform& panel, RectTransform&) { return panel.anchoredPosition; }},
      {"the panel slid through its Transform",
       [](test::UiTestScene&, RectTransform& panel, RectTransform& button, RectTransform&) {
         // This writes the local position, not anchoredPosition. The expected value reads
         // anchoredPosition afterwards, so the check is that the button agrees with whatever the
         // panel then reports.
         panel.transform().SetLocalPosition(panel.transform().localPosition() + glm::vec3(11.0f, 0.0f, 0.0f));
         return &button;
       },
       [](RectTransform& panel, RectTransform&) { return panel.anchoredPosition + glm::vec2(5.0f, 6.0f); }},
  };
  for (const Case& c : cases) {
    // Each case gets its own scene, because the changes reparent and destroy widgets.
    test::UiTestScene ui;
    RectTransform& panel = ui.Widget("Panel", {20, 30, 200, 100});
    RectTransform& button = ui.Widget("Button", {5, 6, 50, 20}, &panel);
    RectTransform& other = ui.Widget("Other", {100, 400, 200, 100});
    ui.Frame();
    // The second frame has nothing new to lay out, so the change is made to a settled interface.
    ui.Frame();
    ASSERT_EQ(at(button), glm::vec2(25.0f, 36.0f)) << c.what;
    RectTransform* look = c.change(ui, panel, button, other);
    ui.Frame();
    EXPECT_EQ(at(*look), c.expected(panel, other)) << c.what;
    // A frame with nothing changed leaves everything where it is.
    const glm::vec2 was = at(*look);
    ui.Frame();
    EXPECT_EQ(at(*look), was) << c.what;
  }
}

TEST_F(CanvasTest, RaycastFindsTheTopWidgetThatCatchesTouches) {
  ui::Image& back = ui.ImageWidget("Back", {0, 0, 400, 800});
  ui::Image& panel = ui.ImageWidget("Panel", {100, 100, 200, 200});
  ui::Image& label = ui.ImageWidget("Decoration", {150, 150, 50, 50}, panel.rectTransform());
  label.raycastTarget = false;
  ui.Frame();

  EXPECT_EQ(ui.canvas->Raycast({10, 10}), &back);
  EXPECT_EQ(ui.canvas->Raycast({120, 120}), &panel);
  EXPECT_EQ(ui.canvas->Raycast({100, 100}), &panel);  // the edge counts
  // The decoration sits at 150 inside the panel, so it covers 250 to 300 in the window and this
  // point is within it.
  EXPECT_EQ(ui.canvas->Raycast({260, 260}), &panel);  // under a decoration that lets touches through

  // A group that lets touches through hides the panel from touches, not its siblings.
  CanvasGroup& group = panel.gameObject().AddComponent<CanvasGroup>();
  // No frame is run after this or the SetActive calls below; the next raycast must already see
  // them.
  group.blocksRaycasts = false;
  EXPECT_EQ(ui.canvas->Raycast({120, 120}), &back);
  group.blocksRaycasts = true;
  panel.gameObject().SetActive(false);
  EXPECT_EQ(ui.canvas->Raycast({120, 120}), &back);
  back.gameObject().SetActive(false);
  EXPECT_EQ(ui.canvas->Raycast({120, 120}), nullptr);
}

TEST_F(CanvasTest, MasksCutWhatTheyHideFromDrawingAndTouches) {
  RectTransform& window = ui.Widget("Window", {100, 100, 100, 100});
  window.gameObject().AddComponent<RectMask2D>();
  // In the window the row spans x 150 to 250 and y 150 to 170, while the mask ends at x = 200. The
  // touch at 220 is on the row but outside the mask, so it finds nothing.
  ui::Image& inside = ui.ImageWidget("Row", {50, 50, 100, 20}, &window);  // sticks out to the right
  ui.Frame();
  EXPECT_EQ(ui.canvas->Raycast({180, 160}), &inside);
  EXPECT_EQ(ui.canvas->Raycast({220, 160}), nullptr);

  DrawList list;
  ui.canvas->Populate(list);
  ASSERT_EQ(list.quadCount(), 1);
  const auto& v = list.vertices();
  EXPECT_FLOAT_EQ(v[0].position.x, 150.0f);
  EXPECT_FLOAT_EQ(v[1].position.x, 200.0f);  // cut at the window's edge
  EXPECT_FLOAT_EQ(v[2].position.y, 170.0f);
  // Half of the row's 100 units remain, so the texture coordinate stops at 50 / 100 = 0.5. Leaving
  // it at 1 would squeeze the whole picture into the visible half.
  EXPECT_FLOAT_EQ(v[1].local.x, 0.5f);  // and the texture with it
}

TEST_F(CanvasTest, DrawsInOrderScaledWithGroupAlpha) {
  ui.canvas->scaleMode = ScaleMode::ConstantPixelSize;
  ui.canvas->constantScaleFactor = 2.0f;
  ui::Image& a = ui.ImageWidget("A", {10, 20, 30, 40});
  a.color = {1.0f, 0.0f, 0.0f, 1.0f};
  ui::Image& b = ui.ImageWidget("B", {0, 0, 10, 10});
  b.color = {0.0f, 0.0f, 1.0f, 0.5f};
  b.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  ui::Image& hidden = ui.ImageWidget("Hidden", {0, 0, 10, 10});
  hidden.gameObject().AddComponent<CanvasGroup>().alpha = 0.0f;

  DrawList list;
  CanvasRenderer::DrawScreenCanvases(ui.engine.scene(), list);
  // The widget with zero group alpha adds no quad at all, rather than a transparent one.
  ASSERT_EQ(list.quadCount(), 2);
  const auto& v = list.vertices();
  // Screen pixels: canvas units times 2.
  EXPECT_EQ(v[0].position, glm::vec2(20, 40));
  // The opposite corner of A is (10 + 30, 20 + 40) = (40, 60), doubled to (80, 120).
  EXPECT_EQ(v[2].position, glm::vec2(80, 120));
  EXPECT_EQ(v[0].colour, glm::u8vec4(255, 0, 0, 255));
  // Each quad has four vertices, so index 4 begins B. Its alpha is 0.25 * 255 = 63.75, rounded to
  // 64.
  EXPECT_EQ(v[4].colour, glm::u8vec4(0, 0, 255, 64));  // 0.5 × 0.5
}

TEST_F(CanvasTest, HigherSortingOrderDrawsLaterAndTakesTouchesFirst) {
  ui::Image& under = ui.ImageWidget("Under", {0, 0, 100, 100});
  Canvas& top = Canvas::Create(ui.engine.scene(), "Popup");
  top.referenceResolution = {400, 800};
  top.sortingOrder = 5;
  ui::Image& over = ui.ImageWidget("Over", {0, 0, 100, 100});
  // The helper made this widget on the scene's own canvas; moving it with false keeps its local
  // placement, so both images cover (50, 50) and only the sorting order decides between them.
  over.transform().SetParent(&top.transform(), false);
  ui.Frame();
  EXPECT_EQ(ui.events->Raycast({50, 50}), &over);
  top.sortingOrder = -5;
  EXPECT_EQ(ui.events->Raycast({50, 50}), &under);
  std::vector<Canvas*> order = Canvas::ScreenCanvases(ui.engine.scene());
  ASSERT_EQ(order.size(), 2u);
  // The list runs from the lowest order to the highest, so the canvas at -5 comes first and is
  // drawn beneath the other.
  EXPECT_EQ(order[0], &top);
}

}  // namespace
}  // namespace fl
