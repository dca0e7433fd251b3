#pragma once
// Tells scripts which screen the game shows: one line each time a screen or an overlay opens,
// "SCREEN <screen> [<mountain> <run>]". The screens of a mountain and a run carry both ("SCREEN map story
// 12" when the map opens centred on run 12, "SCREEN race story 12" when that run is opened from it, and
// likewise results and pause); the others carry only their name ("SCREEN splash", "SCREEN controls",
// "SCREEN settings", "SCREEN prompt", "SCREEN leaderboard"). The executable prints the lines on stdout;
// without a listener they only go to the log.

#include <functional>
#include <string>
#include <string_view>

#include "world/Mountain.h"

namespace fl {

class ScreenReport {
 public:
  using Listener = std::function<void(const std::string& line)>;

  static void SetListener(Listener listener);
  static void Shown(std::string_view screen, Mountain mountain, int run);
  static void Shown(std::string_view screen);
  static std::string Line(std::string_view screen, Mountain mountain, int run);
  static std::string Line(std::string_view screen);
  static const char* NameOf(Mountain mountain);
};

}  // namespace fl
