#pragma once
// A game controller as the keyboard: the left stick and the d-pad steer as the arrow keys do, A is the
// down arrow (it starts a run) and Return (it retries a finished one), B is the back key, Start is P
// (pause). Controllers plugged in before or during the game are opened as SDL announces them.
//
// The stick turns a direction on past STICK_ON of its travel and off again only below STICK_OFF, so a
// thumb resting near the threshold does not chatter the key.

#include <SDL.h>

#include <vector>

#include "engine/core/Input.h"

namespace fl {

class GamepadInput {
 public:
  static constexpr Sint16 STICK_ON = 16000;
  static constexpr Sint16 STICK_OFF = 9000;

  // Starts SDL's controller support (a failure leaves the game to the keyboard, with a warning).
  void Open();
  ~GamepadInput();

  // Pushes what the event means into fl::Input; false when it means nothing to the game.
  bool Handle(const SDL_Event& e);

 private:
  void Steer(KeyCode key, bool& held, bool now);

  bool opened_ = false;
  bool stickLeft_ = false;
  bool stickRight_ = false;
  bool padLeft_ = false;
  bool padRight_ = false;
  std::vector<SDL_GameController*> controllers_;
};

}  // namespace fl
