#include "engine/platform/FramePacer.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace fl {
namespace {

// Only lower bounds: a slow or busy machine may wake the pacer late, never early.
TEST(FramePacerTest, AnEarlyFrameIsHeldToItsSlotAndALateOneIsReportedAsItWas) {
  FramePacer pacer(60.0);
  const double target = pacer.targetSeconds();
  EXPECT_DOUBLE_EQ(target, 1.0 / 60.0);
  const double start = FramePacer::Now();
  EXPECT_DOUBLE_EQ(pacer.EndFrame(), target) << "the first frame has nothing to measure against";

  // Frames that did no work wait out the rest of their sixtieth of a second: none ends before its slot.
  double total = 0.0;
  for (int i = 1; i <= 4; ++i) {
    total += pacer.EndFrame();
    EXPECT_GE(FramePacer::Now() - start, i * target - 1e-9) << "frame " << i << " ended early";
  }
  EXPECT_GE(total, 4.0 * target - 1e-9) << "the frames' own durations add up to their slots";

  // A frame that took longer than its slot is reported as it was, and the next slot starts from its end.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_GE(pacer.EndFrame(), 0.030);
  EXPECT_GE(pacer.EndFrame(), target - 1e-9);
}

}  // namespace
}  // namespace fl
