#pragma once
// Keeps the frame loop at 60 frames a second. With vsync the buffer swap
// already waits for the display, and a frame that ends on time gets nothing
// added. Where it does not (a virtual X server, a driver that ignores the swap
// interval) the pacer sleeps off what is left of the frame: it sleeps until a
// hair before the frame is due and waits out only that hair, so pacing costs
// almost no CPU (a phone's battery pays for every spin). It also measures each
// frame's real duration for Engine::Frame.

#include <cstdint>

namespace fl {

class FramePacer {
 public:
  explicit FramePacer(double targetFps = 60.0);

  // Call once per frame after presenting: waits out the rest of the frame and
  // returns the real seconds since the previous call (the target the first time).
  double EndFrame();
  double targetSeconds() const { return target_; }
  // A new frame rate from the next frame on (the player's frame cap); the pacer's beat starts again.
  void SetTargetFps(double targetFps);

  // A frame that ends this close to its slot was paced by vsync: nothing is added.
  static constexpr double VSYNC_TOLERANCE = 0.0015;
  // How long before the slot the sleep ends; the rest is waited out awake, since
  // the system wakes a sleeper a little late.
  static constexpr double WAKE_EARLY = 0.0001;

  // Seconds on the monotonic clock the pacer sleeps against.
  static double Now();

 private:
  static void SleepUntil(double seconds);

  double target_;
  double last_ = -1.0;  // when the last frame ended
  double slot_ = 0.0;   // when the next one is due
};

}  // namespace fl
