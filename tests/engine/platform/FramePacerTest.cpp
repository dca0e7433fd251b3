#include "engine/platform/FramePacer.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace fl {
namespace {

// Only lower bounds: a slow or busy machine may wake the pacer late, never early. A call that itself comes
// late, within the vsync tolerance of its slot, is taken as paced by the display and not held, so each
// frame may end up to that tolerance before its slot.
TEST(FramePacerTest, AnEarlyFrameIsHeldToItsSlotAndALateOneIsReportedAsItWas) {
  FramePacer pacer(60.0);
  const double target = pacer.targetSeconds();
  EXPECT_DOUBLE_EQ(target, 1.0 / 60.0);
  const double start = FramePacer::Now();
  EXPECT_DOUBLE_EQ(pacer.EndFrame(), target) << "the first frame has nothing to measure against";

  // Frames that did no work wait out the rest of their sixtieth of a second: none ends before its slot.
  const double held = target - FramePacer::VSYNC_TOLERANCE - 1e-9;
  double total = 0.0;
  for (int i = 1; i <= 4; ++i) {
    total += pacer.EndFrame();
    EXPECT_GE(FramePacer::Now() - start, i * held) << "frame " << i << " ended early";
  }
  EXPECT_GE(total, 4.0 * held) << "the frames' own durations add up to their slots";

  // A frame that took longer than its slot is reported as it was, and the next slot starts from its end.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_GE(pacer.EndFrame(), 0.030);
  EXPECT_GE(pacer.EndFrame(), held);
}

}  // namespace
}  // namespace fl
