#pragma once
// Turns SDL's events into the game's input: the mouse stands in for a finger
// (touch 0: press, drag, release), real touches get the lowest free finger
// ids, Escape and the phone's back button are the back key, window focus is
// reported, and closing the window asks the game to quit. Positions are
// mapped through the letterbox into the game's screen pixels.

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/core/Input.h"
#include "engine/platform/Letterbox.h"

namespace fl {

class SdlInput {
 public:
  void SetLetterbox(const Letterbox& letterbox) { letterbox_ = letterbox; }

  // Pushes what the event means into fl::Input; false when it means nothing to the game.
  bool Handle(const SDL_Event& e);
  // The game's key for an SDL key, KeyCode::None for the rest.
  static KeyCode MapKey(SDL_Keycode key);

  bool quitRequested() const { return quit_; }

 private:
  int FingerFor(SDL_FingerID finger, bool allocate);
  void ReleaseFinger(SDL_FingerID finger);
  glm::vec2 FingerPoint(const SDL_TouchFingerEvent& f) const;

  Letterbox letterbox_;
  bool mouseDown_ = false;
  bool quit_ = false;
  struct Finger {
    SDL_FingerID sdl;
    int id;
  };
  std::vector<Finger> fingers_;
};

}  // namespace fl
