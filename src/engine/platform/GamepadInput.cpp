/*
 * Translates SDL controller events into key events pushed to Input. Directions pass through Steer,
 * which merges stick and d-pad into one key state, while the other buttons push their keys
 * directly. The held flags are shared by all open controllers. Open has to succeed before Handle
 * accepts a new device.
 */
#include "engine/platform/GamepadInput.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace fl {

void GamepadInput::Open() {
  // SDL counts subsystem starts, and the destructor quits only once, so a second start must not
  // happen.
  if (opened_) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::WarningF("No game controllers: {}", SDL_GetError());
    return;
  }
  opened_ = true;
}

GamepadInput::~GamepadInput() {
  // Controllers are closed while their subsystem is still running.
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  if (opened_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Either source of a direction (stick or d-pad) holds the key; it lifts when neither does.
void GamepadInput::Steer(KeyCode key, bool& held, bool now) {
  if (held == now) return;
  // held refers to one of the four flags read here, so the combined state is taken before and
  // after the write. With the stick already left, pressing d-pad left gives true both times and
  // pushes nothing; the key lifts once both are released.
  const bool otherBefore = key == KeyCode::LeftArrow ? (stickLeft_ || padLeft_) : (stickRight_ || padRight_);
  held = now;
  const bool otherAfter = key == KeyCode::LeftArrow ? (stickLeft_ || padLeft_) : (stickRight_ || padRight_);
  if (otherBefore == otherAfter) return;
  Input::Push(otherAfter ? InputEvent::KeyPress(key) : InputEvent::KeyRelease(key));
}

bool GamepadInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      if (!opened_) return false;
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (c == nullptr) {
        Log::WarningF("A game controller could not be opened: {}", SDL_GetError());
        return false;
      }
      controllers_.push_back(c);
      Log::MessageF("Game controller: {}", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed");
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      // For a removal, which is an instance id; for an addition it is a device index, hence the
      // different lookup.
      SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which);
      if (c == nullptr) return false;
      // Taken off the list so that the destructor does not close it again.
      std::erase(controllers_, c);
      SDL_GameControllerClose(c);
      // A pulled controller lets go of everything it held.
      Steer(KeyCode::LeftArrow, stickLeft_, false);
      Steer(KeyCode::LeftArrow, padLeft_, false);
      Steer(KeyCode::RightArrow, stickRight_, false);
      Steer(KeyCode::RightArrow, padRight_, false);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return false;
      const Sint16 x = e.caxis.value;
      // At x = -12000 a left already held stays on, being below -9000, but a new one does not
      // start, as that needs less than -16000.
      const bool left = stickLeft_ ? x < -STICK_OFF : x < -STICK_ON;
      const bool right = stickRight_ ? x > STICK_OFF : x > STICK_ON;
      // A flick from -20000 to 20000 in one event releases left before it presses right.
      Steer(KeyCode::LeftArrow, stickLeft_, left);
      Steer(KeyCode::RightArrow, stickRight_, right);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      // These buttons keep no held flag, so each down or up event pushes its keys.
      auto key = [down](KeyCode k) {
        Input::Push(down ? InputEvent::KeyPress(k) : InputEvent::KeyRelease(k));
      };
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          Steer(KeyCode::LeftArrow, padLeft_, down);
          return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          Steer(KeyCode::RightArrow, padRight_, down);
          return true;
        case SDL_CONTROLLER_BUTTON_A:
          key(KeyCode::DownArrow);
          key(KeyCode::Return);
          return true;
        case SDL_CONTROLLER_BUTTON_B:
          key(KeyCode::Escape);
          return true;
        case SDL_CONTROLLER_BUTTON_START:
          key(KeyCode::P);
          return true;
        default:
          return false;
      }
    }
    default:
      return false;
  }
}

}  // namespace fl
