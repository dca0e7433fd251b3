// The game as a player opens it, run as the executable: a fresh start shows the splash, then the steering
// chooser, then the map; a script taps the chooser and the first run, the autopilot skis it, and the
// script taps the card's map button to come back; the endless mountain's runs open from the command line.
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameProcess.h"
#include "TestFolder.h"
#include "engine/render/Image.h"
#include "engine/render/Screenshot.h"

namespace fl {
namespace {

using test::GameRun;
using test::RunGame;

std::vector<std::string> ScreenLines(const std::string& output) {
  std::vector<std::string> lines;
  // On stdout a line stands alone; the log's copies have their level in front.
  static const std::regex line("(^|\n)(SCREEN [a-z]+( [a-z]+ -?[0-9]+)?)(?=\n)");
  for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it)
    lines.push_back((*it)[2].str());
  return lines;
}

TEST(GameSessionTest, AScriptedSessionGoesFromTheSplashThroughARunBackToTheMap) {
  test::TestFolder folder;
  const std::string script = (folder / "session.txt").string();
  {
    std::FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The consent screen's yes (over the splash), the chooser's swipe button, the first run's button, the
    // tutorial card's map button once the autopilot has finished the run.
    std::fputs(
        "wait 1\ntap 270 580\nwait 2.8\ntap 155 520\nwait 0.5\ntap 306 480\nwait 40\ntap 250 700\nwait 1\n",
        f);
    std::fclose(f);
  }
  GameRun run =
      RunGame("--headless --autopilot --script " + script + " --data-dir " + (folder / "data").string());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(
      ScreenLines(run.output),
      (std::vector<std::string>{"SCREEN splash", "SCREEN consent", "SCREEN controls", "SCREEN map story 0",
                                "SCREEN race story 0", "SCREEN results story 0", "SCREEN map story 0"}))
      << run.output;
  // The run was finished and saved, and the choices kept: the next launch skips the consent screen and the
  // chooser and opens on run 2.
  GameRun again = RunGame("--headless --frames 230 --data-dir " + (folder / "data").string());
  EXPECT_EQ(ScreenLines(again.output), (std::vector<std::string>{"SCREEN splash", "SCREEN map story 1"}))
      << again.output;
}

TEST(GameSessionTest, ABadScriptIsRefusedBeforeTheGameStarts) {
  test::TestFolder folder;
  const std::string script = (folder / "bad.txt").string();
  std::FILE* f = std::fopen(script.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("wait 1\nfly 3 4\n", f);
  std::fclose(f);
  GameRun run = RunGame("--headless --script " + script);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("line 2: unknown command"), std::string::npos) << run.output;
  EXPECT_TRUE(ScreenLines(run.output).empty());
  GameRun both = RunGame("--headless --run 3 --script " + script);
  EXPECT_EQ(both.status, 2);
}

TEST(GameSessionTest, TheEndlessMountainsRunsOpenFromTheCommandLine) {
  GameRun run = RunGame("--headless --run 0 --mountain endless --autopilot --max-seconds 20");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("RESULT mountain=endless run=-1"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace fl
