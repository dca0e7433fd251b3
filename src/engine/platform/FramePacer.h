#pragma once
// Keeps the frame loop at 60 frames a second. With vsync the buffer swap
// already waits for the display; where it does not (a virtual X server, a
// driver that ignores the swap interval) the pacer sleeps off what is left of
// the frame. It also measures each frame's real duration for Engine::Frame.

#include <cstdint>

namespace fl {

class FramePacer {
 public:
  explicit FramePacer(double targetFps = 60.0);

  // Call once per frame after presenting: waits out the rest of the frame and
  // returns the real seconds since the previous call (the target the first time).
  double EndFrame();
  double targetSeconds() const { return target_; }

 private:
  double Now() const;
  double target_;
  double last_ = -1.0;
  uint64_t frequency_;
};

}  // namespace fl
