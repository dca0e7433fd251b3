#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

namespace fl {
namespace {

// World input as the skier's steering would read it, in its own Update, made
// before the event system's turn in the frame.
class Steering : public Component {
 public:
  void FixedUpdate() override { Read(stepSeen); }
  void Update() override { Read(frameSeen); }
  void Read(std::vector<int>& seen) {
    seen.clear();
    for (const Touch& t : EventSystem::WorldTouches()) seen.push_back(t.fingerId);
  }
  std::vector<int> stepSeen;
  std::vector<int> frameSeen;
};

// Records what a handler is told, in order.
class Recorder : public Component, public PointerHandler {
 public:
  uint32_t HandledEvents() const override { return 0xFFu; }
  void OnPointerDown(PointerEvent&) override { log += "down "; }
  void OnPointerUp(PointerEvent&) override { log += "up "; }
  void OnPointerClick(PointerEvent&) override { log += "click "; }
  void OnPointerMove(PointerEvent& e) override { log += e.dragging ? "move(drag) " : "move "; }
  void OnPointerCancel(PointerEvent&) override { log += "cancel "; }
  void OnBeginDrag(PointerEvent&) override { log += "begin "; }
  void OnDrag(PointerEvent&) override { log += "drag "; }
  void OnEndDrag(PointerEvent&) override { log += "end "; }
  std::string log;
};

TEST(EventSystemTest, ATouchThatBeginsOnAWidgetIsNotWorldInput) {
  Screen::Set(400, 800);
  Engine engine;
  // Made first, so it runs before the event system in every pass.
  Steering& steering = engine.scene().CreateObject("Skier").AddComponent<Steering>();
  EventSystem& events = engine.scene().CreateObject("EventSystem").AddComponent<EventSystem>();
  Canvas& canvas = Canvas::Create(engine.scene(), "Canvas");
  canvas.referenceResolution = {400, 800};
  RectTransform& pause =
      engine.scene().CreateObject("Pause", &canvas.transform()).AddComponent<RectTransform>();
  pause.SetAnchors({1, 1}, {1, 1});
  pause.pivot = {1, 1};
  pause.sizeDelta = {80, 80};
  pause.gameObject().AddComponent<ui::Image>();
  engine.Frame(1.0f / 60.0f);

  Input::Push(InputEvent::Down(0, {380, 780}));  // on the pause button
  Input::Push(InputEvent::Down(1, {200, 200}));  // on the snow
  engine.Frame(0.05f);
  EXPECT_TRUE(EventSystem::IsTouchCaptured(0));
  EXPECT_FALSE(EventSystem::IsTouchCaptured(1));
  EXPECT_EQ(steering.stepSeen, std::vector<int>{1});
  EXPECT_EQ(steering.frameSeen, std::vector<int>{1});

  // Sliding off the widget does not hand the touch to the world, nor does
  // sliding onto one take a world touch away.
  Input::Push(InputEvent::Move(0, {200, 300}));
  Input::Push(InputEvent::Move(1, {380, 780}));
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(steering.frameSeen, std::vector<int>{1});
  EXPECT_FALSE(EventSystem::IsPointerOverWidget(0));
  EXPECT_TRUE(EventSystem::IsPointerOverWidget(1));

  // Lifted and put down on the snow again, it is the world's.
  Input::Push(InputEvent::Up(0, {200, 300}));
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(EventSystem::IsTouchCaptured(0));  // still the interface's while it ends
  Input::Push(InputEvent::Down(0, {100, 100}));
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(EventSystem::IsTouchCaptured(0));
  EXPECT_EQ(steering.frameSeen, (std::vector<int>{1, 0}));

  // Without an event system everything is world input.
  events.gameObject().SetActive(false);
  EXPECT_EQ(EventSystem::current(), nullptr);
  Input::Push(InputEvent::Down(2, {380, 780}));
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(EventSystem::IsTouchCaptured(2));
  Input::Reset();
}

TEST(EventSystemTest, DeliversPressMovesAndDragsInOrder) {
  test::UiTestScene ui;
  ui::Image& list = ui.ImageWidget("List", {0, 0, 400, 400});
  Recorder& listRec = list.gameObject().AddComponent<Recorder>();
  ui::Image& row = ui.ImageWidget("Row", {0, 0, 400, 50}, list.rectTransform());
  // The row takes presses only, so drags go to the list.
  class PressOnly : public Recorder {
   public:
    uint32_t HandledEvents() const override {
      return POINTER_DOWN | POINTER_UP | POINTER_CLICK | POINTER_MOVE | POINTER_CANCEL;
    }
  };
  Recorder& rowRec = row.gameObject().AddComponent<PressOnly>();
  ui.Frame();

  ui.Drag(0, {100, 20}, {100, 25}, 1);
  EXPECT_EQ(rowRec.log, "down move up click ");
  EXPECT_EQ(listRec.log, "");

  rowRec.log.clear();
  ui.Drag(0, {100, 20}, {100, 80}, 3);
  EXPECT_EQ(rowRec.log, "down cancel ");
  EXPECT_EQ(listRec.log, "begin drag drag drag end ");

  // The list itself takes both.
  rowRec.log.clear();
  listRec.log.clear();
  ui.Drag(0, {100, 200}, {100, 260}, 2);
  EXPECT_EQ(listRec.log, "down begin move(drag) drag move(drag) drag up click end ");

  // A cancelled touch ends the drag without a click.
  listRec.log.clear();
  ui.Down(0, {100, 200});
  ui.Move(0, {100, 260});
  ui.Cancel(0, {100, 260});
  EXPECT_EQ(listRec.log, "down begin move(drag) drag cancel end ");
}

TEST(EventSystemTest, ButtonsOnAWorldCanvasArePressedThroughTheCamera) {
  test::UiTestScene ui;
  SceneObject& cam = ui.engine.scene().CreateObject("Map Camera");
  Camera& camera = cam.AddComponent<Camera>();
  camera.orthographicSize = 10.0f;  // 20 units over 800 pixels: 40 pixels a unit
  cam.transform().SetPosition({0, 0, -10});
  Canvas& map = Canvas::Create(ui.engine.scene(), "Map", RenderMode::WorldSpace);
  map.worldCamera = &camera;
  map.rectTransform()->sizeDelta = {10, 10};
  map.transform().SetPosition({0, 5, 0});
  RectTransform& run =
      ui.engine.scene().CreateObject("Run 1", &map.transform()).AddComponent<RectTransform>();
  run.sizeDelta = {2, 2};  // centred on the canvas: world (-1..1, 4..6)
  run.gameObject().AddComponent<ui::Image>();
  int clicks = 0;
  run.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  ui.Frame();

  // World (0, 5) is 200 pixels above the centre of the screen.
  ui.Down(0, {200, 600});
  ui.Up(0, {200, 600});
  EXPECT_EQ(clicks, 1);
  ui.Down(0, {200, 400});
  ui.Up(0, {200, 400});
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(map.pixelScale(), 40.0f);
}

}  // namespace
}  // namespace fl
