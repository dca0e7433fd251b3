#include "race/Timer.h"

#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fl {
namespace {

// The clock's animation reaches the beep by name, so the name is part of the interface.
TEST(TimerTest, TheClocksAnimationBeepsThroughTheSoundManager) {
  Engine engine;
  auto& timer = engine.scene().CreateObject("clock").AddComponent<Timer>();
  {
    LogCapture capture;
    EXPECT_TRUE(timer.CallByName("Beep"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "An instance of SoundManager is needed in the scene"));
  }
  engine.scene().CreateObject("sound").AddComponent<SoundManager>();
  LogCapture capture;
  EXPECT_TRUE(timer.CallByName("Beep"));
  EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
}  // namespace fl
