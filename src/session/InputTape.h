#pragma once
// A recorded run: every input event the game applied, with the frame it was applied in, plus what the
// run depended on besides input (the control mode, the screen the touches were made on, the frame time).
// Replaying the tape through the engine's scripted input gives exactly the same run.
//
// The file is plain text, one record a line:
//
//   fallline-input 1
//   controls swipe            (or hold)
//   steer-sensitivity 150     (the touch-and-hold slide in percent, 50 to 200; written only when not 100)
//   screen 540 960 160        (width, height in pixels, dots per inch)
//   frame-time 0.0166666675   (seconds of every frame)
//   endless-seed 81234 generic (an endless run: the seed its course was laid from and the shape of its
//                               first batch, generic or borrowed; written only for an endless run)
//   <frame> down <finger> <x> <y>
//   <frame> move <finger> <x> <y>
//   <frame> up <finger> <x> <y>
//   <frame> cancel <finger> <x> <y>
//   <frame> key-down <key>     / key-up <key>
//   <frame> focus-lost         / focus-gained / quit
//   end
//
// Positions are written with nine significant digits, which reads back as the same float.
//
// What a tape may ask for is bounded, so a damaged or hostile file is refused (with its line) rather than
// laying the art out for a screen no phone has or holding events for years of frames: a screen of 1 to
// 4096 pixels a side, at most 4 times as long as it is wide either way, at 1 to 2000 dots per inch; a frame
// time above 0 and at most 1 s; frames 0 to MAX_FRAME (a day at 60 frames a second), at most
// MAX_EVENTS_PER_FRAME events in one frame and MAX_EVENTS in all; finger ids 0 to MAX_FINGER; positions
// finite and within MAX_POSITION pixels of the screen's origin.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"

namespace fl {

class InputTape {
 public:
  struct Entry {
    int64_t frame = 0;
    InputEvent event;
  };

  static constexpr int MAX_SCREEN_SIDE = 4096;
  static constexpr int MAX_ASPECT = 4;
  static constexpr float MIN_DPI = 1.0f;
  static constexpr float MAX_DPI = 2000.0f;
  static constexpr float MAX_FRAME_TIME = 1.0f;
  static constexpr int64_t MAX_FRAME = 60LL * 60 * 60 * 24;
  static constexpr int MAX_EVENTS_PER_FRAME = 64;
  static constexpr size_t MAX_EVENTS = 1'000'000;
  static constexpr int MAX_FINGER = 31;
  static constexpr float MAX_POSITION = 100000.0f;

  bool swipeMode = false;
  int steerSensitivity = 100;  // percent, as the "steerSensitivity" setting was when the run was recorded
  int screenWidth = 540;
  int screenHeight = 960;
  float screenDpi = Screen::kDefaultDpi;
  float frameTime = 1.0f / 60.0f;
  // An endless run's course: the seed it was laid from and whether its first batch took a generic shape.
  // None for the other mountains, whose runs are laid from their level table alone.
  std::optional<int> endlessSeed;
  bool endlessStartsGeneric = true;
  std::vector<Entry> entries;

  // Keeps every event Input applies from now on (until StopRecording or the tape goes).
  void StartRecording();
  static void StopRecording();

  std::string Serialise() const;
  // Nothing, with an error logged naming the line, when the text is not a tape.
  static std::optional<InputTape> Parse(const std::string& text);
  bool Save(const std::string& path) const;
  static std::optional<InputTape> Load(const std::string& path);

  // The events as the engine's scripted input.
  ScriptedInput ToScript() const;

  static std::string KeyName(KeyCode key);
  static KeyCode KeyFromName(const std::string& name);
};

}  // namespace fl
