#pragma once
// The run skips a player holds. At most SKIPS_ALLOWED; using the first of a full hand starts the refill
// clock, and one skip comes back every REFILL_SECONDS after that until the hand is full again. Kept in
// the saved values "skipsRemaining" and "firstSkipUsedTime" (whole seconds since 1970-01-01 UTC, read
// from the game's clock), which the race writes itself; the saved progress's copies follow each change.
//
// The skip button is offered only where a player is stuck: at the frontier story run, between
// FIRST_LEVEL and LAST_LEVEL, from the ATTEMPTS-th try on, with a skip in hand.

#include <cstdint>

#include "progress/ProgressManager.h"
#include "world/Mountain.h"

namespace fl {

class SkipAllowance {
 public:
  static constexpr int SKIPS_ALLOWED = ProgressManager::SKIPS_ALLOWED;
  static constexpr std::int64_t REFILL_SECONDS = 28800;
  static constexpr int FIRST_LEVEL = 42;
  static constexpr int LAST_LEVEL = 840;
  static constexpr int ATTEMPTS = 10;

  // Skips in hand now.
  static int Remaining();
  // Gives back every skip whose refill time has come, and saves the hand and the refill clock.
  static void Refill();
  // Spends one skip; the first of a full hand starts the refill clock now.
  static void Use();

  // Whether the skip button is offered on this try.
  static bool Offered(Mountain mountain, int level, int frontier, int attempts);
  // The button pops in on the first try it is offered, and is simply there on later ones.
  static bool PopsIn(int attempts) { return attempts == ATTEMPTS; }
};

}  // namespace fl
