#pragma once
// The player's comfort and access settings, read from the preference store. Each is off, or at the game's
// usual behaviour, when the key is missing, and a stored value outside its range reads as the nearest
// value the game has (a frame cap that is none of 30, 60 and 120 reads as 60).
//
//   "gateShapes"       1: red flags carry a left-pointing shape, blue flags a right-pointing one
//   "leftHanded"       1: the pause button, the thumb hint and the other one-sided controls change sides
//   "steerSensitivity" percent of the touch-and-hold slide, 50 to 200 (100 the usual)
//   "frameCap"         frames drawn a second: 30, 60 or 120; the simulation keeps its 1/60 s step
//   "reduceMotion"     1: no camera shake and no screen flashes (the storm's lightning)
//   "highContrast"     1: snow, ice and deep snow plainly different in brightness and texture
//   "ghost"            0 off, 1 the ghost of the best run, 2 the ghost of the first gold run
//   "ghostDaily"       1: the ghost skis the daily race too

namespace fl {

struct ComfortSettings {
  static constexpr const char* GATE_SHAPES = "gateShapes";
  static constexpr const char* LEFT_HANDED = "leftHanded";
  static constexpr const char* STEER_SENSITIVITY = "steerSensitivity";
  static constexpr const char* FRAME_CAP = "frameCap";
  static constexpr const char* REDUCE_MOTION = "reduceMotion";
  static constexpr const char* HIGH_CONTRAST = "highContrast";
  static constexpr const char* GHOST = "ghost";
  static constexpr const char* GHOST_DAILY = "ghostDaily";

  enum class Ghost { off = 0, best = 1, gold = 2 };

  static constexpr int MIN_SENSITIVITY = 50;
  static constexpr int MAX_SENSITIVITY = 200;
  static constexpr int DEFAULT_FRAME_CAP = 60;

  static bool GateShapes();
  static bool LeftHanded();
  // The factor on the touch-and-hold slide: 0.5 to 2.
  static float SteerSensitivity();
  // The stored percent, held within 50 to 200.
  static int SteerSensitivityPercent();
  static int FrameCap();
  static bool ReduceMotion();
  static bool HighContrast();
  // Which ghost skis beside the player (a stored value that is none of 0, 1 and 2 reads as off).
  static Ghost GhostShown();
  static bool GhostOnDaily();

  // A sensitivity factor held within what the setting offers (a non-number reads as 1).
  static float ClampSensitivity(float factor);
  // A frame cap the game offers: 30, 60 or 120, anything else 60.
  static int ValidFrameCap(int fps);
};

}  // namespace fl
