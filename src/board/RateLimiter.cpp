/*
 * Decides under one lock whether a player's attempt passes, topping up that player's bucket lazily
 * from the time since it was last refilled.
 */
#include "board/RateLimiter.h"

#include <algorithm>

namespace fl {

bool RateLimiter::Allow(const std::string& player, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  const auto refill = [&](Bucket& b) {
    const double minutes = std::chrono::duration<double, std::ratio<60>>(now - b.at).count();
    b.tokens = std::min(burst_, b.tokens + std::max(0.0, minutes) * perMinute_);
    b.at = now;
  };
  if (buckets_.size() >= MAX_BUCKETS) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
      refill(it->second);
      it = it->second.tokens >= burst_ ? buckets_.erase(it) : std::next(it);
    }
  }
  // A new player starts full: with a burst of 5, the first attempt leaves 4.
  auto [it, added] = buckets_.try_emplace(player, Bucket{burst_, now});
  Bucket& bucket = it->second;
  if (!added) refill(bucket);
  if (bucket.tokens < 1.0) return false;
  bucket.tokens -= 1.0;
  return true;
}

}  // namespace fl
