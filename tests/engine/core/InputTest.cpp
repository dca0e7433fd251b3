/*
 * Drives Input through whole engine frames and checks what a component would see in each. Events
 * come either from Input::Push just before a frame or from a ScriptedInput that the engine plays
 * by frame number. Either way they show up in touches and keys once Frame has run.
 */
#include "engine/core/Input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace fl {
namespace {

using ::testing::ElementsAre;

// Records the finger's phase after each frame; frames where it is absent add nothing. The engine
// gets a pointer to the script, which therefore has to outlive the call.
std::vector<TouchPhase> PhasesOf(int id, const ScriptedInput& script, int frames) {
  Engine engine;
  engine.SetScriptedInput(&script);
  std::vector<TouchPhase> phases;
  for (int f = 0; f < frames; ++f) {
    engine.Frame(1.0f / 60.0f);
    for (const Touch& t : Input::touches())
      if (t.fingerId == id) phases.push_back(t.phase);
  }
  return phases;
}

TEST(InputTest, ASwipeGoesThroughEveryPhase) {
  ScriptedInput script;
  script.Swipe(1, 0, {100, 100}, {300, 100}, 2);
  // This Move repeats the swipe's end position, so it must not add a phase to the four expected.
  script.At(3, InputEvent::Move(0, {300, 100}));  // no real movement: stays still... then
  using P = TouchPhase;
  EXPECT_THAT(PhasesOf(0, script, 6), ElementsAre(P::Began, P::Moved, P::Moved, P::Ended));
}

TEST(InputTest, ATapWithinOneFrameStillShowsItsBeginning) {
  ScriptedInput script;
  // Down and Up share frame 0, so the end has to be held back one frame or Began would be lost.
  script.At(0, InputEvent::Down(3, {10, 10}));
  script.At(0, InputEvent::Up(3, {10, 10}));
  using P = TouchPhase;
  EXPECT_THAT(PhasesOf(3, script, 4), ElementsAre(P::Began, P::Ended));
}

TEST(InputTest, AHeldTouchIsStationaryAndTracksItsDelta) {
  Engine engine;
  Input::Push(InputEvent::Down(0, {50, 50}));
  engine.Frame(1.0f / 60.0f);
  engine.Frame(1.0f / 60.0f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::Push(InputEvent::Move(0, {60, 45}));
  Input::Push(InputEvent::Move(0, {70, 40}));
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // Both moves fall in one frame, so the delta spans them: (50, 50) to (70, 40).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, -10));
  Input::Push(InputEvent::Up(0, {70, 40}));
  engine.Frame(1.0f / 60.0f);
  // The touch is still listed as Ended in the frame of its release; one more frame removes it.
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputTest, KeysArePressedForOneFrameAndHeldUntilReleased) {
  Engine engine;
  Input::Push(InputEvent::KeyPress(KeyCode::Escape));
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(Input::backKeyDown());
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(Input::backKeyDown());
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  Input::Push(InputEvent::KeyRelease(KeyCode::Escape));
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST(InputTest, RecorderSeesEveryEventWithItsFrame) {
  Engine engine;
  std::vector<std::pair<int64_t, InputEvent::Type>> seen;
  Input::SetRecorder([&seen](int64_t f, const InputEvent& e) { seen.emplace_back(f, e.type); });
  ScriptedInput script;
  script.Tap(2, 0, {1, 1});
  engine.SetScriptedInput(&script);
  engine.RunFrames(5);
  // The lambda holds seen by reference, so it is removed before seen goes out of scope.
  Input::SetRecorder(nullptr);
  using T = InputEvent::Type;
  EXPECT_THAT(seen,
              ElementsAre(std::pair<int64_t, T>{2, T::TouchDown}, std::pair<int64_t, T>{3, T::TouchUp}));
}

TEST(ScreenTest, ADisplayWithoutDensityGetsTheDefault) {
  Screen::Set(1080, 1920, 0.0f);
  EXPECT_EQ(Screen::dpi(), Screen::kDefaultDpi);
  Screen::Set(540, 960, 320.0f);
  EXPECT_EQ(Screen::dpi(), 320.0f);
}

}  // namespace
}  // namespace fl
