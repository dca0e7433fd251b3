#include "engine/platform/FramePacer.h"

#include <algorithm>

#include <SDL.h>

namespace fl {

FramePacer::FramePacer(double targetFps)
    : target_(1.0 / std::max(targetFps, 1.0)), frequency_(SDL_GetPerformanceFrequency()) {}

double FramePacer::Now() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(frequency_);
}

double FramePacer::EndFrame() {
  double now = Now();
  if (last_ < 0.0) {
    last_ = now;
    return target_;
  }
  // A swap that waited for the display lands within a hair of the target:
  // then nothing is added, so the pacer never makes a vsync frame miss its slot.
  double deadline = last_ + target_;
  if (now < deadline - 0.0015) {
    while (deadline - now > 0.002) {
      SDL_Delay(static_cast<Uint32>((deadline - now - 0.001) * 1000.0));
      now = Now();
    }
    while (now < deadline) now = Now();
  }
  double dt = now - last_;
  last_ = now;
  return dt;
}

}  // namespace fl
