#pragma once
// Holds back a flood from one player: each player has a bucket of `burst` submissions that refills at
// `perMinute` a minute. Every attempt takes one, good or bad, so a player cannot keep the replays busy
// with tapes that are refused. Each service process keeps its own buckets.

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace fl {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  RateLimiter(double perMinute, double burst) : perMinute_(perMinute), burst_(burst) {}

  // True when the player may submit now (and takes the submission from the bucket).
  bool Allow(const std::string& player, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens = 0.0;
    Clock::time_point at;
  };
  // Buckets of players idle long enough to be full again are dropped past this many.
  static constexpr size_t MAX_BUCKETS = 100'000;

  double perMinute_;
  double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace fl
