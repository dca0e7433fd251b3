#include "engine/platform/FramePacer.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace fl {

FramePacer::FramePacer(double targetFps) : target_(1.0 / std::max(targetFps, 1.0)) {}

void FramePacer::SetTargetFps(double targetFps) {
  const double target = 1.0 / std::max(targetFps, 1.0);
  if (target == target_) return;
  target_ = target;
  if (last_ >= 0.0) slot_ = last_ + target_;
}

double FramePacer::Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void FramePacer::SleepUntil(double seconds) {
  // An absolute wake-up time: a sleep cut short by a signal resumes towards the same moment, and the
  // time spent getting to sleep is not added to the frame.
  timespec at{};
  double whole = std::floor(seconds);
  at.tv_sec = static_cast<time_t>(whole);
  at.tv_nsec = static_cast<long>((seconds - whole) * 1e9);
  if (at.tv_nsec >= 1000000000L) {
    at.tv_sec += 1;
    at.tv_nsec -= 1000000000L;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

double FramePacer::EndFrame() {
  double now = Now();
  if (last_ < 0.0) {
    last_ = now;
    slot_ = now + target_;
    return target_;
  }
  if (now < slot_ - VSYNC_TOLERANCE) {
    SleepUntil(slot_ - WAKE_EARLY);
    now = Now();
    while (now < slot_) now = Now();
    // Slept frames keep the pacer's own beat, so a wake-up a little late now and then does not slow the
    // game below 60 frames a second.
    slot_ += target_;
    if (slot_ <= now) slot_ = now + target_;
  } else {
    // A swap that waited for the display lands within a hair of its slot, and a late frame past it:
    // nothing is added, and the beat follows the display (or starts again from the late frame).
    slot_ = now + target_;
  }
  const double dt = now - last_;
  last_ = now;
  return dt;
}

}  // namespace fl
