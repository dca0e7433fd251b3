// The touch-and-hold slide's sensitivity ("steerSensitivity"): how it scales the slide, and that a
// recorded run keeps the sensitivity it was skied with, so its tape replays the same run whatever the
// setting is at the time of the replay.

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "TestFolder.h"
#include "content/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/render/Renderer.h"
#include "foundation/ComfortSettings.h"
#include "session/InputTape.h"
#include "session/RaceSession.h"
#include "skier/Player.h"

namespace fl {
namespace {

TEST(SteerSensitivityTest, ScalesTheHoldSlideWithinHalfToTwice) {
  struct Case {
    float sensitivity;
    float factor;  // what the slide is multiplied by
  } cases[] = {
      {0.5f, 0.5f},
      {1.0f, 1.0f},
      {1.5f, 1.5f},
      {2.0f, 2.0f},
      // Outside what the setting offers: held at its ends; not a number: the usual slide.
      {0.1f, 0.5f},
      {-3.0f, 0.5f},
      {7.0f, 2.0f},
      {std::numeric_limits<float>::quiet_NaN(), 1.0f},
  };
  for (const float inches : {0.02f, -0.25f, 0.6f}) {
    const float usual = Player::HoldSlideDegrees(inches, 1.0f);
    EXPECT_GT(std::fabs(usual), 0.0f);
    for (const Case& c : cases)
      EXPECT_FLOAT_EQ(Player::HoldSlideDegrees(inches, c.sensitivity), usual * c.factor)
          << c.sensitivity << " at " << inches << " in";
  }
}

TEST(SteerSensitivityTest, TheStoredPercentIsHeldWithinItsRange) {
  struct Case {
    int stored;
    int percent;
  } cases[] = {{100, 100}, {50, 50}, {200, 200}, {125, 125}, {10, 50}, {-1, 50}, {900, 200}};
  Prefs::DeleteAll();
  EXPECT_EQ(ComfortSettings::SteerSensitivityPercent(), 100) << "the usual slide when nothing is stored";
  for (const Case& c : cases) {
    Prefs::SetInt(ComfortSettings::STEER_SENSITIVITY, c.stored);
    EXPECT_EQ(ComfortSettings::SteerSensitivityPercent(), c.percent) << c.stored;
    EXPECT_FLOAT_EQ(ComfortSettings::SteerSensitivity(), static_cast<float>(c.percent) / 100.0f);
  }
  Prefs::DeleteAll();
}

struct Played {
  std::string result;
  std::vector<std::string> trace;  // the skier's place and speed every ten frames
  float sensitivity = 0.0f;        // what the skier steered with
};

// A headless touch-and-hold try of the test course with the setting at `percent`: the autopilot skis it
// (recording into `record` when given) or the tape at `replay` plays.
Played Play(int percent, const std::string& record, const std::string& replay) {
  Log::SetConsole(false);
  Prefs::DeleteAll();
  Prefs::SetInt(ComfortSettings::STEER_SENSITIVITY, percent);
  Screen::Set(540, 960);
  Renderer renderer(Renderer::Mode::Headless);
  RaceSessionOptions options;
  options.maxSeconds = 120.0f;
  if (replay.empty()) {
    options.autopilot = true;
    options.swipeMode = false;
    options.recordPath = record;
  } else {
    options.replayPath = replay;
  }
  Played run;
  {
    RaceSession session(options, &renderer);
    EXPECT_TRUE(session.ok());
    if (!session.ok()) return run;
    for (int frame = 0; !session.done(); ++frame) {
      session.Frame(RaceSession::FRAME_SECONDS);
      const Player& p = *session.game().player;
      if (frame % 10 == 0) {
        const glm::vec3 at = p.transform().position();
        run.trace.push_back(
            fmt::format("{:.6f},{:.6f},{:.6f},{:.6f}", at.x, at.y, p.velocity.x, p.velocity.y));
      }
      run.sensitivity = p.holdSensitivity;
    }
    run.result = session.result().Format();
    if (!record.empty()) {
      EXPECT_TRUE(session.SaveRecording());
    }
  }
  Prefs::DeleteAll();
  Log::SetConsole(true);
  return run;
}

TEST(SteerSensitivityTest, ATapeReplaysWithTheSensitivityItWasRecordedWith) {
  const test::TestFolder folder;
  const std::string tapePath = folder.File("brisk.txt");
  const Played recorded = Play(150, tapePath, "");
  ASSERT_FALSE(recorded.trace.empty());
  EXPECT_FLOAT_EQ(recorded.sensitivity, 1.5f);
  std::optional<InputTape> tape = InputTape::Load(tapePath);
  ASSERT_TRUE(tape.has_value());
  EXPECT_EQ(tape->steerSensitivity, 150);

  // Whatever the setting says now, the replay steers as the run was skied.
  for (const int now : {100, 50, 200}) {
    const Played replayed = Play(now, "", tapePath);
    EXPECT_EQ(replayed.result, recorded.result) << "setting " << now;
    EXPECT_EQ(replayed.trace, recorded.trace) << "setting " << now;
    EXPECT_FLOAT_EQ(replayed.sensitivity, 1.5f);
  }

  // The same input at the usual sensitivity is another run: the setting really steers.
  tape->steerSensitivity = 100;
  const std::string usualPath = folder.File("usual.txt");
  ASSERT_TRUE(tape->Save(usualPath));
  const Played usual = Play(150, "", usualPath);
  EXPECT_NE(usual.trace, recorded.trace);
}

}  // namespace
}  // namespace fl
