/*
 * Feeds hand-made SDL events to SdlInput and checks what the static Input then reports. An event
 * goes in through Handle, Input::BeginFrame starts the next frame, and touches, keys, focus and
 * quit are read after that. The number of frames between checks matters, since a new press or an
 * ended touch is news for one frame. Input is reset around each test because it outlives the
 * fixture.
 */
#include "engine/platform/SdlInput.h"

#include <gtest/gtest.h>

namespace fl {
namespace {

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    // Window and drawable both have the size of the picture, so there are no bars: x passes
    // unchanged and y becomes 960 - y.
    input.SetLetterbox(Letterbox({540, 960}, {540, 960}));
  }
  void TearDown() override { Input::Reset(); }
  void Frame() { Input::BeginFrame(frame++); }

  static SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = 0;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      // Anything but SDL_TOUCH_MOUSEID stands for a real mouse; the synthesised press further down
      // overrides this.
      e.button.which = 0;
    }
    return e;
  }
  // SDL gives finger positions as fractions of the window with y running down: (0.25, 1.0) is x =
  // 0.25 * 540 = 135 at the bottom edge, y = 0.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  static SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }

  SdlInput input;
  int64_t frame = 1;
};

TEST_F(SdlInputTest, TheMouseIsTouchZeroThroughPressDragAndRelease) {
  input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 900));
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 60)) << "screen y runs up from the bottom";

  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary) << "held still";

  input.Handle(Mouse(SDL_MOUSEMOTION, 150, 880));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The touch went from (100, 60) to (150, 80), as 960 - 880 = 80.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(50, 20));

  input.Handle(Mouse(SDL_MOUSEBUTTONUP, 150, 880));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);

  // Moving without a button pressed is no touch at all.
  EXPECT_FALSE(input.Handle(Mouse(SDL_MOUSEMOTION, 10, 10)));
  SDL_Event synthesised = Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
  synthesised.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(input.Handle(synthesised)) << "SDL's mouse copy of a real touch is not a second touch";
}

TEST_F(SdlInputTest, RealFingersTakeTheLowestFreeIds) {
  input.Handle(Finger(SDL_FINGERDOWN, 7001, 0.5f, 0.5f));
  input.Handle(Finger(SDL_FINGERDOWN, 7002, 0.25f, 1.0f));
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(270, 480));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(135, 0));

  input.Handle(Finger(SDL_FINGERUP, 7001, 0.5f, 0.5f));
  Frame();
  // The first frame still carries the lifted finger as ended and the second drops it, so that two
  // touches are left once finger 7003 lands.
  Frame();
  input.Handle(Finger(SDL_FINGERDOWN, 7003, 0.1f, 0.1f));
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  // The new touch is last in the list although its id is the lowest, so list order is not id
  // order.
  EXPECT_EQ(Input::touches().back().fingerId, 0) << "the freed id 0 is reused";
  EXPECT_FALSE(input.Handle(Finger(SDL_FINGERMOTION, 9999, 0.0f, 0.0f))) << "a finger never seen going down";
}

TEST_F(SdlInputTest, KeysBackButtonFocusAndQuit) {
  struct Case {
    SDL_Keycode sdl;
    KeyCode key;
  } cases[] = {{SDLK_ESCAPE, KeyCode::Escape},
               {SDLK_AC_BACK, KeyCode::Escape},
               {SDLK_LEFT, KeyCode::LeftArrow},
               {SDLK_SPACE, KeyCode::Space},
               {SDLK_p, KeyCode::P},
               {SDLK_F12, KeyCode::F12},
               {SDLK_q, KeyCode::None}};
  // Two SDL keys share Escape, and a key without a mapping gives None.
  for (const Case& c : cases) EXPECT_EQ(SdlInput::MapKey(c.sdl), c.key) << c.sdl;

  input.Handle(Key(SDL_KEYDOWN, SDLK_AC_BACK));
  Frame();
  EXPECT_TRUE(Input::backKeyDown()) << "the phone's back button";
  input.Handle(Key(SDL_KEYDOWN, SDLK_AC_BACK, true));
  Frame();
  EXPECT_FALSE(Input::backKeyDown()) << "key repeat is not a new press";
  input.Handle(Key(SDL_KEYUP, SDLK_AC_BACK));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));

  input.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  Frame();
  EXPECT_FALSE(Input::hasFocus());
  input.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  Frame();
  EXPECT_TRUE(Input::hasFocus());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  input.Handle(quit);
  // Read before the next frame begins: SdlInput knows of the quit as soon as Handle returns.
  EXPECT_TRUE(input.quitRequested());
  Frame();
  EXPECT_TRUE(Input::quitRequested());
}

}  // namespace
}  // namespace fl
