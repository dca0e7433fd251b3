// The autopilot skis the test course through the player's own input: it finishes without a miss in both
// control modes, the same run comes out every time, and its recorded input replays into the same run.
#include "session/Autopilot.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "TestFolder.h"
#include "content/GameScene.h"
#include "content/TestCourse.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/render/Renderer.h"
#include "race/GM.h"
#include "session/RaceSession.h"
#include "skier/Heading.h"
#include "skier/Player.h"

namespace fl {
namespace {

TEST(AutopilotTest, HeadingsOfDirectionsOnTheSlope) {
  struct Case {
    glm::vec2 direction;
    float heading;
  } cases[] = {
      {{0.0f, -1.0f}, 180.0f}, {{-1.0f, 0.0f}, 90.0f},  {{1.0f, 0.0f}, 270.0f},
      {{0.0f, 1.0f}, 0.0f},    {{1.0f, -1.0f}, 225.0f}, {{-2.0f, -2.0f}, 135.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Autopilot::HeadingOf(c.direction), c.heading, 1e-4f) << c.direction.x << "," << c.direction.y;
}

// The foresight makes its headings' rotations itself; a rotation a bit off the skier's own would foresee a
// slide the skier does not take. Every float step across the steerable range and beyond, and the edges.
TEST(AutopilotTest, HeadingRotationsAreTheSkiersOwnBitForBit) {
  std::vector<float> angles = {0.0f,   -0.0f,  90.0f,    95.0f,  96.0f,  180.0f,
                               264.0f, 265.0f, 359.999f, 360.0f, -90.0f, 720.5f};
  for (float a = 80.0f; a < 280.0f; a = std::nextafter(a, 1000.0f)) {
    // Every 97th float, so the whole range is met without the test taking long.
    for (int skip = 0; skip < 96 && a < 280.0f; ++skip) a = std::nextafter(a, 1000.0f);
    angles.push_back(a);
  }
  int differing = 0;
  for (float a : angles) {
    const glm::quat mine = Autopilot::HeadingRotation(a);
    const glm::quat skiers = Heading::FromAngle(a);
    if (std::memcmp(&mine, &skiers, sizeof(glm::quat)) != 0 && ++differing <= 5)
      ADD_FAILURE() << fmt::format("{:.9g}: ({}, {}, {}, {}) against ({}, {}, {}, {})", a, mine.w, mine.x,
                                   mine.y, mine.z, skiers.w, skiers.x, skiers.y, skiers.z);
  }
  EXPECT_EQ(differing, 0) << "of " << angles.size();
}

struct PlayedRun {
  RunResult result;
  std::vector<std::string> trace;  // the skier's place and speed once a second
  InputTape tape;
  int gates = 0;
};

// A whole headless try, as `fallline --headless --run test` plays it; a recording goes into `folder`.
PlayedRun Play(RaceSessionOptions options, const test::TestFolder* folder = nullptr) {
  const bool record = folder != nullptr;
  Log::SetConsole(false);
  Prefs::DeleteAll();
  Screen::Set(540, 960);
  Renderer renderer(Renderer::Mode::Headless);
  const std::string path = record ? folder->File("recorded.txt") : std::string();
  if (record) options.recordPath = path;
  options.maxSeconds = 120.0f;
  PlayedRun run;
  {
    RaceSession session(options, &renderer);
    EXPECT_TRUE(session.ok());
    if (!session.ok()) return run;
    for (int frame = 0; !session.done(); ++frame) {
      session.Frame(RaceSession::FRAME_SECONDS);
      if (frame % 60 == 0) {
        const Player& p = *session.game().player;
        glm::vec3 at = p.transform().position();
        run.trace.push_back(
            fmt::format("{:.6f},{:.6f},{:.6f},{:.6f}", at.x, at.y, p.velocity.x, p.velocity.y));
      }
    }
    run.result = session.result();
    run.gates = session.game().gm->polePassCount;
    EXPECT_TRUE(session.SaveRecording());
  }
  if (record) {
    std::optional<InputTape> tape = InputTape::Load(path);
    EXPECT_TRUE(tape.has_value());
    if (tape) run.tape = *tape;
    std::filesystem::remove(path);
  }
  Log::SetConsole(true);
  return run;
}

class AutopilotRunTest : public ::testing::TestWithParam<bool> {};

TEST_P(AutopilotRunTest, FinishesTheTestCourseWithoutAMissAndItsTapeReplaysTheSameRun) {
  const bool swipe = GetParam();
  const test::TestFolder folder;
  RaceSessionOptions options;
  options.autopilot = true;
  options.swipeMode = swipe;
  PlayedRun piloted = Play(options, &folder);
  EXPECT_TRUE(piloted.result.finished) << piloted.result.Format();
  EXPECT_FALSE(piloted.result.missed) << piloted.result.Format();
  EXPECT_FALSE(piloted.result.crashed) << piloted.result.Format();
  EXPECT_GT(piloted.result.time, 10.0f);
  // Every gate passed on its side, so the race counted each one.
  EXPECT_EQ(piloted.gates, TestCourse::GATE_COUNT);

  // It steered the way a player does: touches of one finger, in the control mode of the run.
  EXPECT_EQ(piloted.tape.swipeMode, swipe);
  ASSERT_FALSE(piloted.tape.entries.empty());
  int downs = 0;
  for (const InputTape::Entry& e : piloted.tape.entries) {
    EXPECT_EQ(e.event.id, 0);
    EXPECT_TRUE(e.event.type == InputEvent::Type::TouchDown || e.event.type == InputEvent::Type::TouchMove ||
                e.event.type == InputEvent::Type::TouchUp);
    downs += e.event.type == InputEvent::Type::TouchDown;
  }
  if (swipe) {
    EXPECT_GT(downs, 20) << "a flick for every turn";
  } else {
    EXPECT_EQ(downs, 1) << "one thumb held from start to finish";
  }

  // The same run again: the same result and the same skier every second.
  PlayedRun again = Play(options);
  EXPECT_EQ(again.result.Format(), piloted.result.Format());
  EXPECT_EQ(again.trace, piloted.trace);

  // Only the tape, no autopilot: exactly the same run.
  const std::string tapePath = folder.File("replay.txt");
  ASSERT_TRUE(piloted.tape.Save(tapePath));
  RaceSessionOptions replay;
  replay.replayPath = tapePath;
  PlayedRun replayed = Play(replay);
  EXPECT_EQ(replayed.result.Format(), piloted.result.Format());
  EXPECT_EQ(replayed.trace, piloted.trace);
}

INSTANTIATE_TEST_SUITE_P(ControlModes, AutopilotRunTest, ::testing::Values(false, true),
                         [](const auto& info) {
                           return info.param ? std::string("Swipe") : std::string("Hold");
                         });

TEST(AutopilotSessionTest, AReplayThatAlsoAsksForTheAutopilotIsRefused) {
  LogCapture capture;
  Renderer renderer(Renderer::Mode::Headless);
  const test::TestFolder folder;
  const std::string tapePath = folder.File("refused.txt");
  ASSERT_TRUE(InputTape().Save(tapePath));
  RaceSessionOptions both;
  both.replayPath = tapePath;
  both.autopilot = true;
  EXPECT_FALSE(RaceSession(both, &renderer).ok());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "--replay and --autopilot"));

  RaceSessionOptions unknown;
  unknown.run = "story";
  EXPECT_FALSE(RaceSession(unknown, &renderer).ok());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "There is no run \"story\""));
}

}  // namespace
}  // namespace fl
