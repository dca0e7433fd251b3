#pragma once
// The notable moments of the actors on the slope (a charge, a roar, a shot, a drop), told to whoever
// drives the game from outside: the headless session prints them as ACTOR lines for scripts and tests.
// With no listener nothing is told.

#include <functional>
#include <string_view>

namespace fl {

class ActorLog {
 public:
  using Listener = std::function<void(std::string_view actor, std::string_view event)>;

  static void SetListener(Listener listener);
  static void Tell(std::string_view actor, std::string_view event);
};

}  // namespace fl
