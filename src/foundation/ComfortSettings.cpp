/*
 * Turns raw integers from the preference store into values the game can use directly: switches, a
 * sensitivity percent and its factor, a frame cap and a ghost choice. Nothing is written back, so
 * an odd stored value stays in the store and is corrected again at each lookup. GateShapes alone
 * keeps its answer between calls.
 */
#include "foundation/ComfortSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Prefs.h"

namespace fl {

namespace {

// Exactly 1 means on; a missing key, 0, 2 and -1 are all off.
bool Switch(const char* key) {
  return Prefs::GetInt(key, 0) == 1;
}

}  // namespace

bool ComfortSettings::GateShapes() {
  // Every flag asks every frame: the switch is read again only when a preference has changed.
  static std::uint64_t readAt = 0;
  static bool read = false, value = false;
  const std::uint64_t changes = Prefs::changes();
  // The read flag forces the first lookup, since a change count of 0 would match readAt's starting
  // value.
  if (!read || changes != readAt) {
    value = Switch(GATE_SHAPES);
    readAt = changes;
    read = true;
  }
  return value;
}

bool ComfortSettings::LeftHanded() {
  return Switch(LEFT_HANDED);
}

int ComfortSettings::SteerSensitivityPercent() {
  return std::clamp(Prefs::GetInt(STEER_SENSITIVITY, 100), MIN_SENSITIVITY, MAX_SENSITIVITY);
}

float ComfortSettings::SteerSensitivity() {
  return static_cast<float>(SteerSensitivityPercent()) / 100.0f;
}

float ComfortSettings::ClampSensitivity(float factor) {
  // A NaN would pass through std::clamp unchanged, so it is caught first.
  if (!std::isfinite(factor)) return 1.0f;
  return std::clamp(factor, static_cast<float>(MIN_SENSITIVITY) / 100.0f,
                    static_cast<float>(MAX_SENSITIVITY) / 100.0f);
}

int ComfortSettings::ValidFrameCap(int fps) {
  return fps == 30 || fps == 60 || fps == 120 ? fps : DEFAULT_FRAME_CAP;
}

int ComfortSettings::FrameCap() {
  return ValidFrameCap(Prefs::GetInt(FRAME_CAP, DEFAULT_FRAME_CAP));
}

bool ComfortSettings::ReduceMotion() {
  return Switch(REDUCE_MOTION);
}

bool ComfortSettings::HighContrast() {
  return Switch(HIGH_CONTRAST);
}

ComfortSettings::Ghost ComfortSettings::GhostShown() {
  const int v = Prefs::GetInt(GHOST, 0);
  return v == 1 ? Ghost::best : v == 2 ? Ghost::gold : Ghost::off;
}

bool ComfortSettings::GhostOnDaily() {
  return Switch(GHOST_DAILY);
}

}  // namespace fl
