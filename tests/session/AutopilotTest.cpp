// The autopilot skis the test course through the player's own input: it finishes without a miss in both
// control modes, the same run comes out every time, and its recorded input replays into the same run.
#include "session/Autopilot.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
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
#include "skier/SkierMotion.h"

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

// Past the next gate the foresight steers with a heading worked out without atan2: down the slope it must
// agree with the trigonometric one but for rounding, straight down, either side of it, across the points
// where its series changes its form (15 and 45 degrees off the line either way), nearly across the slope
// and for short and long directions alike.
TEST(AutopilotTest, DownhillHeadingsAgreeWithTheTrigonometricOnes) {
  float worst = 0.0f;
  int checked = 0;
  for (float off = -89.9f; off <= 89.9f; off += 0.0137f) {
    const float rad = (180.0f + off) / 57.29577951308232f;
    for (const float length : {0.5f, 3.0f, 40.0f}) {
      const glm::vec2 d = glm::vec2(-std::sin(rad), std::cos(rad)) * length;
      if (d.y >= 0.0f) continue;
      worst = std::max(worst, std::fabs(Autopilot::DownhillHeadingOf(d) - Autopilot::HeadingOf(d)));
      ++checked;
    }
  }
  struct Case {
    glm::vec2 direction;
    float heading;
  } cases[] = {
      {{0.0f, -1.0f}, 180.0f},        {{1.0f, -1.0f}, 225.0f},         {{-1.0f, -1.0f}, 135.0f},
      {{0.26794919f, -1.0f}, 195.0f}, {{-0.26794919f, -1.0f}, 165.0f}, {{-40.0f, -0.5f}, 90.716f},
      {{40.0f, -0.5f}, 269.284f},     {{0.0f, -0.001f}, 180.0f},       {{1.0e-6f, -2.0f}, 180.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Autopilot::DownhillHeadingOf(c.direction), c.heading, 2e-3f)
        << c.direction.x << "," << c.direction.y;
  EXPECT_GT(checked, 10000);
  // A float's rounding at 180 is 1.5e-5 degrees: a few of those, no more.
  EXPECT_LT(worst, 1.0e-4f);
}

// The foresight turns its headings in degrees where the skier turns a rotation: for the same headings the
// turn, the angle between them and the direction must come out the same but for rounding, across the
// wrap at 0, about straight down, for headings all but equal and for turns that reach their heading (half
// a turn apart the two forms may go either way round, so no case is).
TEST(AutopilotTest, TheForesightsDegreesTurnAsTheSkiersRotation) {
  struct Case {
    float from, to, maxDegrees;
  } cases[] = {
      {180.0f, 200.0f, 2.0f}, {200.0f, 180.0f, 2.0f},  {180.0f, 181.0f, 2.0f},   {96.0f, 264.0f, 1.4f},
      {264.0f, 96.0f, 1.4f},  {350.0f, 10.0f, 2.0f},   {10.0f, 350.0f, 2.0f},    {359.5f, 0.25f, 2.0f},
      {0.0f, 179.0f, 2.0f},   {90.0f, 268.0f, 0.7f},   {180.0f, 180.1f, 2.0f},   {180.0f, 180.3f, 0.1f},
      {123.4f, 123.4f, 2.0f}, {45.0f, 300.0f, 200.0f}, {179.9f, 180.05f, 0.01f}, {271.0f, 89.0f, 3.0f},
  };
  using Degrees = SkierMotion::Degrees;
  // How far apart two headings in degrees are, either way round.
  auto apart = [](float a, float b) {
    const float d = std::fabs(a - b);
    return std::min(d, 360.0f - d);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} toward {} by {}", c.from, c.to, c.maxDegrees));
    const glm::quat p = Heading::FromAngle(c.from), q = Heading::FromAngle(c.to);
    const Degrees::Angle from = Degrees::Of(c.from), to = Degrees::Of(c.to);
    EXPECT_NEAR(Degrees::Between(from, to), Heading::Between(p, q), 0.01f);
    // Headings the rotation takes as one are one in degrees too, and the others keep their difference.
    EXPECT_EQ(Degrees::Between(from, to) == 0.0f, Heading::Between(p, q) == 0.0f);
    const Degrees::Angle turned = Degrees::TurnToward(from, to, c.maxDegrees);
    const glm::quat rotated = Heading::TurnToward(p, q, c.maxDegrees);
    EXPECT_GE(turned.degrees, 0.0f);
    EXPECT_LT(turned.degrees, 360.0f);
    EXPECT_LT(apart(turned.degrees, Heading::AngleOf(rotated)), 0.01f);
    // The direction it carries is the turned heading's, before and after the turn, to the same
    // hundredth of a degree (a rotation's arc cosine rounds that coarsely in the smallest turns).
    for (const auto& [mine, skiers] : {std::pair{from, p}, std::pair{turned, rotated}}) {
      EXPECT_NEAR(Degrees::Direction(mine).x, Heading::Direction(skiers).x, 1.75e-4f);
      EXPECT_NEAR(Degrees::Direction(mine).y, Heading::Direction(skiers).y, 1.75e-4f);
    }
  }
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
