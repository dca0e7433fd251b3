#include "skier/PlayerInput.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace fl {
namespace {

// Reads the input the way the skier does: touch and key at every physics step, a note every frame.
class Reader : public Component {
 public:
  void FixedUpdate() override {
    touches.push_back(input.SampleTouch());
    downs.push_back(input.TakeDownPressed());
  }
  void Update() override { input.NoteFrame(); }

  PlayerInput input;
  std::vector<PlayerInput::StepTouch> touches;
  std::vector<bool> downs;
};

class PlayerInputTest : public ::testing::Test {
 protected:
  PlayerInputTest() {
    Screen::Set(400, 800);
    reader = &engine.scene().CreateObject("skier").AddComponent<Reader>();
    engine.SetScriptedInput(&script);
  }
  // One frame that runs exactly one physics step.
  void Step() { engine.Frame(0.02f); }
  // One frame that runs none.
  void Idle() { engine.Frame(0.001f); }
  const PlayerInput::StepTouch& last() const { return reader->touches.back(); }

  Engine engine;
  ScriptedInput script;
  Reader* reader = nullptr;
};

TEST_F(PlayerInputTest, EachStepSeesWhatTheFingerDidSinceTheStepBefore) {
  struct Expect {
    bool present, began, moved;
    float x;
  };
  const int64_t f = engine.frameCount();
  script.At(f, InputEvent::Down(0, {100, 100}));
  script.At(f + 1, InputEvent::Move(0, {120, 100}));
  // f + 2: stands still
  script.At(f + 3, InputEvent::Move(0, {130, 100}));  // a frame with no step...
  script.At(f + 4, InputEvent::Move(0, {140, 100}));  // ...so the next step sees both moves at once
  script.At(f + 5, InputEvent::Up(0, {150, 100}));    // lifted: still seen, where it was lifted
  // f + 6: gone
  const bool steps[] = {true, true, true, false, true, true, true};
  const Expect expected[] = {{true, true, false, 100}, {true, false, true, 120}, {true, false, false, 120},
                             {true, false, true, 140}, {true, false, true, 150}, {false, false, false, 0}};
  size_t e = 0;
  for (bool step : steps) {
    step ? Step() : Idle();
    if (!step) continue;
    ASSERT_LT(e, std::size(expected));
    const Expect& x = expected[e++];
    EXPECT_EQ(last().present, x.present) << e;
    EXPECT_EQ(last().began, x.began) << e;
    EXPECT_EQ(last().moved, x.moved) << e;
    if (x.present) {
      EXPECT_EQ(last().position.x, x.x) << e;
    }
  }
}

TEST_F(PlayerInputTest, AFingerThatWentDownAndMovedBeforeAnyStepSawItBeganWhereItWentDown) {
  struct Case {
    const char* name;
    bool idleFirst;  // it went down in a frame that ran no step
    bool sameFrame;  // and moved in the frame it went down
  } cases[] = {{"down between steps, moved in the next frame", true, false},
               {"down and moved within one frame", false, true},
               {"down and moved between steps", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reader->touches.clear();
    Step();
    const int64_t f = engine.frameCount();
    script.At(f, InputEvent::Down(0, {100, 100}));
    script.At(c.sameFrame ? f : f + 1, InputEvent::Move(0, {140, 100}));
    if (c.idleFirst) Idle();
    Step();
    EXPECT_TRUE(last().began);
    EXPECT_TRUE(last().moved);
    EXPECT_EQ(last().downPosition, glm::vec2(100, 100));
    EXPECT_EQ(last().position, glm::vec2(140, 100));
    script.At(engine.frameCount(), InputEvent::Up(0, {140, 100}));
    Step();
    Step();
    EXPECT_FALSE(last().present);
  }
}

TEST_F(PlayerInputTest, ALiftedFingerPutDownAgainIsANewTouchEvenWithTheSameId) {
  const int64_t f = engine.frameCount();
  script.At(f, InputEvent::Down(0, {100, 100}));
  script.At(f + 1, InputEvent::Up(0, {100, 100}));
  script.At(f + 2, InputEvent::Down(0, {300, 500}));
  Step();
  Step();  // seen being lifted
  Idle();  // down again where no step sees it
  Step();
  EXPECT_TRUE(last().began);
  EXPECT_FALSE(last().moved);
  EXPECT_EQ(last().downPosition, glm::vec2(300, 500));
}

TEST_F(PlayerInputTest, AQuickTapBetweenStepsIsStillSeenAsANewTouch) {
  Step();
  const int64_t f = engine.frameCount();
  script.At(f, InputEvent::Down(0, {100, 100}));
  script.At(f + 1, InputEvent::Up(0, {100, 100}));
  Idle();  // put down in a frame that runs no step
  Step();  // lifted in the next
  EXPECT_TRUE(last().present);
  EXPECT_TRUE(last().began);
  Step();
  EXPECT_FALSE(last().present);
  // Another finger taking over is a new gesture too.
  script.At(engine.frameCount(), InputEvent::Down(3, {10, 10}));
  Step();
  script.At(engine.frameCount(), InputEvent::Down(4, {300, 300}));
  script.At(engine.frameCount(), InputEvent::Up(3, {10, 10}));
  Step();
  Step();
  EXPECT_EQ(last().fingerId, 4);
  EXPECT_TRUE(last().began);
}

TEST_F(PlayerInputTest, ADownArrowPressCountsOnceEvenInAFrameWithoutAStep) {
  Step();
  script.At(engine.frameCount(), InputEvent::KeyPress(KeyCode::DownArrow));
  script.At(engine.frameCount() + 1, InputEvent::KeyRelease(KeyCode::DownArrow));
  Idle();
  Idle();
  Step();
  Step();
  EXPECT_EQ(reader->downs, (std::vector<bool>{false, true, false}));

  // Pressed in a frame that runs two steps: the first step takes it.
  reader->downs.clear();
  script.At(engine.frameCount(), InputEvent::KeyPress(KeyCode::DownArrow));
  engine.Frame(0.04f);
  EXPECT_EQ(reader->downs, (std::vector<bool>{true, false}));

  // A press not yet taken is forgotten by a reset.
  reader->downs.clear();
  script.At(engine.frameCount(), InputEvent::KeyRelease(KeyCode::DownArrow));
  script.At(engine.frameCount() + 1, InputEvent::KeyPress(KeyCode::DownArrow));
  Step();
  Idle();
  reader->input.Reset();
  Step();
  EXPECT_EQ(reader->downs, (std::vector<bool>{false, false}));
}

TEST_F(PlayerInputTest, ATouchThatBeganOnTheInterfaceIsNotSteering) {
  engine.scene().CreateObject("EventSystem").AddComponent<EventSystem>();
  Canvas& canvas = Canvas::Create(engine.scene(), "Canvas");
  canvas.referenceResolution = {400, 800};
  RectTransform& pause =
      engine.scene().CreateObject("Pause", &canvas.transform()).AddComponent<RectTransform>();
  pause.SetAnchors({1, 1}, {1, 1});
  pause.pivot = {1, 1};
  pause.sizeDelta = {80, 80};
  pause.gameObject().AddComponent<ui::Image>();
  Step();

  script.At(engine.frameCount(), InputEvent::Down(0, {380, 780}));  // the pause button
  Step();
  EXPECT_FALSE(last().present);
  script.At(engine.frameCount(), InputEvent::Move(0, {200, 200}));  // dragged onto the snow: still not
  Step();
  EXPECT_FALSE(last().present);
  script.At(engine.frameCount(), InputEvent::Down(1, {200, 300}));  // a second finger on the snow
  Step();
  EXPECT_TRUE(last().present);
  EXPECT_TRUE(last().began);
  EXPECT_EQ(last().fingerId, 1);
}

}  // namespace
}  // namespace fl
