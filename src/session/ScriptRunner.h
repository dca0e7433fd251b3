#pragma once
// Scripted input for a whole game session (`--script FILE`): one command a line, fed through the same
// input queue as the mouse, on the game's own clock (one frame is 1/60 s), so the same script gives the
// same session, headless or in a window.
//
//   tap X Y                      press and lift at (X, Y)
//   drag X1 Y1 X2 Y2 SECONDS     press at the first point, slide to the second over SECONDS, lift
//   key NAME                     press and release escape (the back key), down, left, right or f11
//   wait SECONDS                 let the game run
//   shot FILE.png                write the picture on the screen now (in a window)
//   quit                         end the session
//
// Coordinates are pixels of a 540 x 960 screen from its top-left corner (a bigger window is scaled to
// it). Blank lines and lines starting with # are skipped. A tap takes two frames, a key press two, a
// drag its seconds and two more; a wait its seconds.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Input.h"

namespace fl {

class ScriptRunner {
 public:
  static constexpr float FRAME_SECONDS = 1.0f / 60.0f;
  static constexpr glm::vec2 SCRIPT_SCREEN{540.0f, 960.0f};

  // What the session does itself at a frame.
  struct Action {
    enum class Kind { Shot, Quit, Fullscreen };
    Kind kind = Kind::Quit;
    std::string file;
  };

  // Reads a script; nothing (with the file, the line and what is wrong logged) when it cannot be read.
  static std::optional<ScriptRunner> Load(const std::string& path);
  static std::optional<ScriptRunner> Parse(const std::string& text, const std::string& name);

  // Before session frame `frame` (0 is the first): pushes the frame's input for a screen of `screen`
  // pixels and returns the frame's actions.
  std::vector<Action> BeforeFrame(int64_t frame, glm::ivec2 screen) const;
  // The frame after the last command.
  int64_t length() const { return length_; }

 private:
  struct Event {
    int64_t frame = 0;
    InputEvent::Type type = InputEvent::Type::TouchDown;
    glm::vec2 at{0.0f};  // script pixels
    KeyCode key = KeyCode::None;
    std::optional<Action> action;
  };
  std::vector<Event> events_;
  int64_t length_ = 0;
};

}  // namespace fl
