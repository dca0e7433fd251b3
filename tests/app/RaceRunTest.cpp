// The executable's race modes, run as a player or a script would run them: a headless autopilot run
// that finishes, the same RESULT line from a replay of its recording, a run nobody plays giving up at its
// time limit, refusals of bad arguments, and a screenshot of the test course mid-run whose skier, gate
// and clock are where the game says they are.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "GameProcess.h"
#include "PictureProbes.h"
#include "TestFolder.h"
#include "content/GameScene.h"
#include "content/TestCourse.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StepInterpolation.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/FlagColour.h"
#include "race/GM.h"
#include "race/Pole.h"
#include "session/RaceSession.h"
#include "skier/Player.h"

namespace fl {
namespace {

using test::CountNear;
using test::GameRun;
using test::RunGame;

// The RESULT line of a run's output, or an empty string.
std::string ResultLine(const std::string& output) {
  std::smatch m;
  static const std::regex line("RESULT [^\n]*");
  return std::regex_search(output, m, line) ? m.str() : std::string();
}

TEST(RaceRunTest, TheAutopilotFinishesHeadlessAndItsRecordingReplaysTheSameLine) {
  const test::TestFolder folder;
  const std::string tape = folder.File("tape.txt");
  GameRun piloted = RunGame("--headless --run test --autopilot --controls swipe --record " + tape);
  ASSERT_EQ(piloted.status, 0) << piloted.output;
  const std::string result = ResultLine(piloted.output);
  const std::regex finished(
      R"(RESULT mountain=story run=10 finished=1 missed=0 crashed=0 time=\d+\.\d\d goal=(\d+\.\d\d))");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(result, m, finished)) << piloted.output;
  EXPECT_EQ(m[1].str(), fmt::format("{:.2f}", TestCourse::GoalTime({0.0f, 0.0f})));
  ASSERT_TRUE(std::filesystem::exists(tape));

  GameRun replayed = RunGame("--headless --run test --replay " + tape);
  ASSERT_EQ(replayed.status, 0) << replayed.output;
  EXPECT_EQ(ResultLine(replayed.output), result);

  // And the autopilot alone, again: the same line.
  GameRun again = RunGame("--headless --run test --autopilot --controls swipe");
  EXPECT_EQ(ResultLine(again.output), result);
}

TEST(RaceRunTest, ARunNobodyPlaysGivesUpAtItsGameTimeLimit) {
  GameRun run = RunGame("--headless --run test --controls hold --max-seconds 2");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ResultLine(run.output),
            fmt::format("RESULT mountain=story run=10 finished=0 missed=0 crashed=0 time=0.00 goal={:.2f}",
                        TestCourse::GoalTime({0.0f, 0.0f})));
}

TEST(RaceRunTest, TheControlModeIsSavedInTheDataFolderWithTheLog) {
  const test::TestFolder folder;
  const std::filesystem::path dir = folder / "data";
  GameRun first =
      RunGame("--headless --run test --controls swipe --max-seconds 0.5 --data-dir " + dir.string());
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite"));
  // The next run, told nothing, keeps the mode the player chose.
  GameRun second = RunGame("--headless --run test --max-seconds 0.5 --data-dir " + dir.string());
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("swipe controls"), std::string::npos) << second.output;
  std::ifstream log(dir / "fallline.log");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_EQ(text.str().find("touch-and-hold controls"), std::string::npos);
  EXPECT_NE(text.str().find("swipe controls"), std::string::npos) << text.str();
  // Without the folder nothing of the player's is touched: the mode is the default again.
  GameRun elsewhere = RunGame("--headless --run test --max-seconds 0.5");
  EXPECT_NE(elsewhere.output.find("touch-and-hold controls"), std::string::npos) << elsewhere.output;
}

TEST(RaceRunTest, BadRaceArgumentsAreRefused) {
  struct Case {
    const char* args;
    int status;
    const char* says;
  } cases[] = {
      {"--headless --run test --replay /nonexistent/fl/tape.txt", 2, "Could not read the recorded run"},
      {"--headless --run test --replay /dev/null", 2, "the tape is empty"},
      {"--headless --run downhill", 105, "--run"},
      {"--headless --run test --controls tilt", 105, "--controls"},
      {"--headless --run test --demo", 2, "--run and --demo"},
  };
  for (const Case& c : cases) {
    GameRun run = RunGame(c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
    EXPECT_TRUE(ResultLine(run.output).empty()) << c.args;
  }
}

// Where things are on the screen after `frames` frames of the autopilot's run, worked out by playing the
// same run in this process.
struct Expected {
  glm::ivec2 skier;
  glm::ivec2 gate;
  FlagColour gateColour = FlagColour::red;
  glm::ivec4 clock;  // x, y from the top-left, width, height
  std::string clockText;
};

// Where the renderer draws an object this frame: the skier and the camera are drawn between their last two
// physics steps, so both are shifted by their interpolation.
glm::vec3 DrawnShift(const Component& c) {
  const StepInterpolation* i = c.gameObject().GetComponentInParent<StepInterpolation>();
  return i != nullptr ? i->renderOffset() : glm::vec3(0.0f);
}

glm::ivec2 Pixel(const Camera& camera, glm::vec3 world) {
  glm::vec3 s = camera.WorldToScreenPoint(world - DrawnShift(camera));
  return {static_cast<int>(s.x), Screen::height() - 1 - static_cast<int>(s.y)};
}

Expected PlayInProcess(int frames) {
  Log::SetConsole(false);
  Prefs::DeleteAll();
  Screen::Set(540, 960);
  Renderer renderer(Renderer::Mode::Headless);
  RaceSessionOptions options;
  options.autopilot = true;
  options.swipeMode = false;
  RaceSession session(options, &renderer);
  for (int i = 0; i < frames; ++i) session.Frame(RaceSession::FRAME_SECONDS);
  Expected e;
  const Camera& camera = *session.game().camera;
  const Player& player = *session.game().player;
  e.skier = Pixel(camera, player.body->position() + DrawnShift(player));
  // The nearest gate below the skier.
  const GM& gm = *session.game().gm;
  const Pole* gate = nullptr;
  for (const Pole* p : gm.poleList)
    if (p->transform().position().y < player.transform().position().y - 1.0f &&
        (gate == nullptr || p->transform().position().y > gate->transform().position().y))
      gate = p;
  if (gate != nullptr) {
    // A little way up the pole, on its pennant's side.
    const float side = gate->colour == FlagColour::red ? 0.35f : -0.35f;
    e.gate = Pixel(camera, gate->transform().position() + glm::vec3(side, 1.3f, 0.0f));
    e.gateColour = gate->colour;
  }
  Rect r = gm.timer->rectTransform()->WorldRect();
  e.clock = {static_cast<int>(r.x), Screen::height() - static_cast<int>(r.y + r.height),
             static_cast<int>(r.width), static_cast<int>(r.height)};
  e.clockText = gm.timer->text;
  Log::SetConsole(true);
  return e;
}

TEST(RaceRunTest, TheScreenshotMidRunShowsTheSkierAGateAndTheClock) {
  const int frames = 300;
  // A window keeps its preferences and log in the data folder: this test's, not the player's.
  const test::TestFolder folder;
  const std::string shot = folder.File("probe.png");
  GameRun run =
      RunGame("--run test --autopilot --controls hold --size 540x960 --fixed-step --frames " +
                  std::to_string(frames) + " --screenshot " + shot + " --data-dir " + folder.File("data"),
              true);
  ASSERT_EQ(run.status, 0) << run.output;
  Image img = Screenshot::ReadPng(shot);
  ASSERT_EQ(img.width(), 540);
  ASSERT_EQ(img.height(), 960);

  Expected e = PlayInProcess(frames);
  // The skier's jacket is orange, on a slope of white and blue-grey.
  EXPECT_GE(CountNear(img, e.skier, 8, {240, 120, 42}, 40), 6)
      << "skier at " << e.skier.x << "," << e.skier.y;
  EXPECT_EQ(CountNear(img, {e.skier.x + 120, e.skier.y}, 6, {240, 120, 42}, 40), 0)
      << "nothing orange beside it";
  // The gate's pennant in its colour.
  const glm::ivec3 pennant =
      e.gateColour == FlagColour::red ? glm::ivec3(224, 50, 43) : glm::ivec3(42, 99, 212);
  EXPECT_GE(CountNear(img, e.gate, 6, pennant, 45), 4) << "gate at " << e.gate.x << "," << e.gate.y;
  // The clock: dark figures inside its label, counting down to the goal.
  EXPECT_NE(e.clockText.find('.'), std::string::npos) << e.clockText;
  const glm::ivec2 clockCentre(e.clock.x + e.clock.z / 2, e.clock.y + e.clock.w / 2);
  const int ink = CountNear(img, clockCentre, 30, {28, 33, 48}, 30);
  EXPECT_GE(ink, 40) << "clock around " << clockCentre.x << "," << clockCentre.y;
  // ... and nothing dark in the snow well below it.
  EXPECT_EQ(CountNear(img, {clockCentre.x, clockCentre.y + 300}, 20, {28, 33, 48}, 30), 0);
}

}  // namespace
}  // namespace fl
