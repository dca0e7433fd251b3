/*
 * Handle turns each SDL event it accepts into one pushed InputEvent; the rest return false and
 * change nothing. Mouse and fingers share one pool of touch ids: mouseDown_ claims id 0, while
 * fingers_ pairs SDL's finger ids with small ones, so a press of either kind looks at the other
 * before it takes an id. A press claims the id, moves look it up and the release gives it back.
 * Points go through letterbox_, which has to be current for them to land in the right place.
 */
#include "engine/platform/SdlInput.h"

#include <algorithm>

namespace fl {

KeyCode SdlInput::MapKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_p:
      return KeyCode::P;
    case SDLK_r:
      return KeyCode::R;
    case SDLK_s:
      return KeyCode::S;
    case SDLK_c:
      return KeyCode::C;
    case SDLK_F1:
      return KeyCode::F1;
    case SDLK_F2:
      return KeyCode::F2;
    case SDLK_F12:
      return KeyCode::F12;
    default:
      return KeyCode::None;
  }
}

// A finger already in fingers_ keeps its id whatever `allocate` says; an unknown one gets an id
// only when `allocate` is true, else -1. With the mouse held and one finger on id 1, the next
// finger gets 2; once the mouse is up, a new finger gets 0.
int SdlInput::FingerFor(SDL_FingerID finger, bool allocate) {
  for (const Finger& f : fingers_)
    if (f.sdl == finger) return f.id;
  if (!allocate) return -1;
  // The lowest id not held by another finger or by the mouse.
  for (int id = 0;; ++id) {
    bool taken = (id == 0 && mouseDown_) ||
                 std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    if (!taken) {
      fingers_.push_back(Finger{finger, id});
      return id;
    }
  }
}

void SdlInput::ReleaseFinger(SDL_FingerID finger) {
  std::erase_if(fingers_, [finger](const Finger& f) { return f.sdl == finger; });
}

glm::vec2 SdlInput::FingerPoint(const SDL_TouchFingerEvent& f) const {
  // Finger positions are 0..1 of the window.
  return letterbox_.WindowToScreen(glm::vec2(f.x, f.y) * glm::vec2(letterbox_.windowSize()));
}

bool SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Mouse events that SDL makes from touches are dropped, as the finger events already report
      // the same press.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      // A real finger already holds touch 0.
      if (std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.id == 0; }))
        return false;
      mouseDown_ = true;
      Input::Push(InputEvent::Down(0, letterbox_.WindowToScreen({e.button.x, e.button.y})));
      return true;
    case SDL_MOUSEMOTION:
      // Without a press there is no touch to move, so hovering is ignored.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
      Input::Push(InputEvent::Move(0, letterbox_.WindowToScreen({e.motion.x, e.motion.y})));
      return true;
    case SDL_MOUSEBUTTONUP:
      // A press refused because a finger held touch 0 left mouseDown_ false, so its release is
      // dropped too and cannot end the finger's touch.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
        return false;
      mouseDown_ = false;
      Input::Push(InputEvent::Up(0, letterbox_.WindowToScreen({e.button.x, e.button.y})));
      return true;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      // A flipped wheel reports the opposite sign; negating y gives both settings the same
      // direction. A purely sideways scroll has y = 0 and is dropped below.
      const float notches =
          static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
      if (notches == 0.0f) return false;
      Input::Push(InputEvent::Wheel(notches));
      return true;
    }
    case SDL_FINGERDOWN: {
      int id = FingerFor(e.tfinger.fingerId, true);
      Input::Push(InputEvent::Down(id, FingerPoint(e.tfinger)));
      return true;
    }
    case SDL_FINGERMOTION: {
      int id = FingerFor(e.tfinger.fingerId, false);
      // Motion or release of a finger with no recorded press is ignored, so no id is claimed
      // without a Down.
      if (id < 0) return false;
      Input::Push(InputEvent::Move(id, FingerPoint(e.tfinger)));
      return true;
    }
    case SDL_FINGERUP: {
      int id = FingerFor(e.tfinger.fingerId, false);
      if (id < 0) return false;
      Input::Push(InputEvent::Up(id, FingerPoint(e.tfinger)));
      // Frees the id for the next finger that comes down.
      ReleaseFinger(e.tfinger.fingerId);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Holding a key down gives one KeyPress, not a stream of them.
      if (e.key.repeat) return false;
      KeyCode k = MapKey(e.key.keysym.sym);
      if (k == KeyCode::None) return false;
      Input::Push(e.type == SDL_KEYDOWN ? InputEvent::KeyPress(k) : InputEvent::KeyRelease(k));
      return true;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        Input::Push(InputEvent{InputEvent::Type::FocusLost});
        return true;
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        Input::Push(InputEvent{InputEvent::Type::FocusGained});
        return true;
      }
      return false;
    case SDL_APP_WILLENTERBACKGROUND:
      Input::Push(InputEvent{InputEvent::Type::FocusLost});
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      Input::Push(InputEvent{InputEvent::Type::FocusGained});
      return true;
    case SDL_QUIT:
      quit_ = true;
      Input::Push(InputEvent{InputEvent::Type::Quit});
      return true;
    default:
      return false;
  }
}

}  // namespace fl
