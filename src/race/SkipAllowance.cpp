/*
 * Keeps the skips left and the start of the refill period in Prefs, and mirrors both into
 * ProgressManager when there is one. Refill returns skips as time passes, Use spends one, and
 * Offered decides whether a skip may be offered.
 */
#include "race/SkipAllowance.h"

#include "engine/core/Clock.h"
#include "engine/core/Prefs.h"

namespace fl {

namespace {

constexpr const char* SKIPS_KEY = "skipsRemaining";
constexpr const char* FIRST_USED_KEY = "firstSkipUsedTime";

void Mirror(int skips, int firstUsed) {
  if (ProgressManager* progress = ProgressManager::Instance()) {
    progress->skipsRemaining = skips;
    progress->firstSkipUsedTime = firstUsed;
  }
}

}  // namespace

int SkipAllowance::Remaining() {
  return Prefs::GetInt(SKIPS_KEY, SKIPS_ALLOWED);
}

void SkipAllowance::Refill() {
  int skips = Remaining();
  int firstUsed = Prefs::GetInt(FIRST_USED_KEY, -1);
  const std::int64_t now = Clock::UnixSeconds();
  while (skips <= SKIPS_ALLOWED - 1 && now - firstUsed > REFILL_SECONDS) {
    ++skips;
    // Moves on by one period rather than to now, so leftover time counts: after 2.5 periods two
    // skips return, if there is room, and half a period remains.
    firstUsed += static_cast<int>(REFILL_SECONDS);
    Prefs::SetInt(SKIPS_KEY, skips);
    Prefs::SetInt(FIRST_USED_KEY, firstUsed);
  }
  Mirror(skips, firstUsed);
}

void SkipAllowance::Use() {
  int skips = Remaining();
  // Only leaving a full allowance starts the clock; later skips keep the running period.
  if (skips == SKIPS_ALLOWED) Prefs::SetInt(FIRST_USED_KEY, static_cast<int>(Clock::UnixSeconds()));
  --skips;
  Prefs::SetInt(SKIPS_KEY, skips);
  Mirror(skips, Prefs::GetInt(FIRST_USED_KEY, -1));
}

bool SkipAllowance::Offered(Mountain mountain, int level, int frontier, int attempts) {
  if (mountain != Mountain::story) return false;
  if (level < FIRST_LEVEL || level > LAST_LEVEL || level != frontier) return false;
  return attempts >= ATTEMPTS && Remaining() > 0;
}

}  // namespace fl
