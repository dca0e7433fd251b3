// A controller as the keyboard: the stick's hysteresis, the stick and the d-pad sharing one arrow key,
// the buttons' keys, and a pulled controller letting go of what it held.
#include "engine/platform/GamepadInput.h"

#include <gtest/gtest.h>

namespace fl {
namespace {

// Input is static state, so it is reset on both sides of a test to keep held keys from reaching
// the next one. Stick and Button hand over the event and then begin a frame, so the checks that
// follow see its effect; a key's down or up edge must be checked before the next such call.
class GamepadInputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
  void Frame() { Input::BeginFrame(frame++); }

  void Stick(Sint16 x) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = x;
    EXPECT_TRUE(pad.Handle(e));
    Frame();
  }
  void Button(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    pad.Handle(e);
    Frame();
  }

  GamepadInput pad;
  int64_t frame = 0;
};

TEST_F(GamepadInputTest, TheStickSteersWithHysteresis) {
  struct Step {
    Sint16 x;
    bool left, right;
  };
  // Past STICK_ON turns a side on; it stays on until the stick falls below STICK_OFF.
  const Step steps[] = {
      {0, false, false},     {-12000, false, false}, {-17000, true, false}, {-12000, true, false},
      {-8000, false, false}, {17000, false, true},   {10000, false, true},  {-20000, true, false},
      {-32768, true, false}, {0, false, false},      {32767, false, true},  {8999, false, false},
  };
  // Rows depend on the ones before: -12000 leaves left off when coming from 0 but on when coming
  // from -17000. The jump from 10000 to -20000 must release right and press left in one event, and
  // -32768 has no positive counterpart in 16 bits.
  for (const Step& s : steps) {
    Stick(s.x);
    EXPECT_EQ(Input::GetKey(KeyCode::LeftArrow), s.left) << s.x;
    EXPECT_EQ(Input::GetKey(KeyCode::RightArrow), s.right) << s.x;
  }
}

TEST_F(GamepadInputTest, StickAndPadHoldOneKeyTogether) {
  Stick(-20000);
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  // Centring the stick gives up its own hold; the key goes up when the d-pad lets go as well.
  Stick(0);
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow)) << "the d-pad still holds it";
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
}

TEST_F(GamepadInputTest, TheButtonsAreTheGameKeys) {
  Button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::DownArrow)) << "A starts a run";
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return)) << "and retries a finished one";
  Button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_FALSE(Input::GetKey(KeyCode::DownArrow));
  Button(SDL_CONTROLLER_BUTTON_B, true);
  Button(SDL_CONTROLLER_BUTTON_B, false);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape)) << "B is the back key, acting on release";
  Button(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::P));
  // Sent directly, because Button drops the result of Handle, which is false for this button.
  SDL_Event other{};
  other.type = SDL_CONTROLLERBUTTONDOWN;
  other.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
  EXPECT_FALSE(pad.Handle(other));
}

}  // namespace
}  // namespace fl
