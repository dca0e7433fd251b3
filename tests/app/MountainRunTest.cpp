// Runs of the story and challenge mountains through the executable, as a player's script would start
// them: a handful of representative runs finished by the autopilot, the course dump that must read the
// same on every launch, a finished run saved in the progress, and the refusals of runs that cannot be
// played (past the table, a table that is missing or empty).
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "GameProcess.h"
#include "TestFolder.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "race/LevelLoader.h"

namespace fl {
namespace {

using test::GameRun;
using test::RunGame;

std::string ResultLine(const std::string& output) {
  std::smatch m;
  static const std::regex line("RESULT [^\n]*");
  return std::regex_search(output, m, line) ? m.str() : std::string();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The dump alone: what the game prints on stdout (its log goes to stderr).
GameRun Dump(const std::string& mountain, int run) {
  const std::string command =
      fmt::format("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy {} --dump-course --mountain {} --run {}",
                  test::GameExecutable(), mountain, run);
  GameRun dump{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return dump;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) dump.output += buffer;
  const int status = pclose(pipe);
  dump.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return dump;
}

LevelLoader::Row TableRow(const char* file, bool withNames, int run) {
  std::ifstream in(Assets::Path(std::filesystem::path("levels") / file), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<LevelLoader::Row> rows;
  std::vector<std::string> names;
  LevelLoader::ReadTable(text.str(), withNames, rows, withNames ? &names : nullptr);
  return run < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(run)] : LevelLoader::Row{};
}

struct MountainRun {
  const char* mountain;
  int run;
  const char* why;
};

// How a run shows in the test's name.
void PrintTo(const MountainRun& r, std::ostream* os) {
  *os << r.mountain << " run " << r.run << ", " << r.why;
}

// One of each kind of run the tables are designed around.
const MountainRun REPRESENTATIVE[] = {
    {"story", 2, "a tutorial run"},
    {"story", 14, "an early run"},
    {"story", 99, "a hard run"},
    {"story", 360, "a run in the storm"},
    {"story", 478, "a strange-tree run"},
    {"story", 833, "a late run"},
    {"challenge", 3, "a cliff challenge"},
    {"challenge", 13, "an ice challenge"},
    {"challenge", 39, "the last challenge"},
};

// Each run its own test, so that ctest spreads the runs over the cores.
class MountainAutopilotTest : public ::testing::TestWithParam<MountainRun> {};

TEST_P(MountainAutopilotTest, FinishesTheRunWithoutAMissOrACrash) {
  const MountainRun& r = GetParam();
  GameRun run = RunGame(
      fmt::format("--headless --autopilot --controls hold --mountain {} --run {}", r.mountain, r.run));
  ASSERT_EQ(run.status, 0) << r.why << "\n" << run.output;
  const std::regex finished(
      fmt::format(R"(RESULT mountain={} run={} finished=1 missed=0 crashed=0 time=\d+\.\d\d goal=\d+\.\d\d)",
                  r.mountain, r.run));
  EXPECT_TRUE(std::regex_match(ResultLine(run.output), finished)) << r.why << "\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(RunsOfEveryKind, MountainAutopilotTest, ::testing::ValuesIn(REPRESENTATIVE),
                         [](const ::testing::TestParamInfo<MountainRun>& info) {
                           return fmt::format("{}{}", info.param.mountain, info.param.run);
                         });

TEST(MountainRunTest, TheCourseDumpReadsTheSameOnEveryLaunchAndHoldsTheRunsCourse) {
  const std::regex grammar(
      R"((gate (red|blue) -?\d+\.\d{4} -?\d+\.\d{4})|(finish -?\d+\.\d{4} -?\d+\.\d{4})|)"
      R"((tree -?\d+\.\d{4} -?\d+\.\d{4} [01])|((ice|deep|deer) -?\d+\.\d{4} -?\d+\.\d{4})|)"
      R"((cliff -?\d+\.\d{4} -?\d+\.\d{4} -?1 \d+)|((par|goal) \d+\.\d{4}))");
  for (const MountainRun& r :
       {MountainRun{"story", 157, "an endless row"}, MountainRun{"challenge", 21, "a cliff challenge"}}) {
    GameRun first = Dump(r.mountain, r.run);
    GameRun second = Dump(r.mountain, r.run);
    ASSERT_EQ(first.status, 0) << r.why << "\n" << first.output;
    ASSERT_EQ(second.status, 0) << r.why;
    EXPECT_EQ(first.output, second.output) << r.why;

    const std::vector<std::string> lines = Lines(first.output);
    ASSERT_GE(lines.size(), 3u) << first.output;
    for (const std::string& line : lines)
      EXPECT_TRUE(std::regex_match(line, grammar)) << r.why << ": " << line;

    // The gates come first, red and blue by turns from red, as many as the row asks for; the finish after.
    const bool challenge = std::string(r.mountain) == "challenge";
    const LevelLoader::Row row = TableRow(challenge ? "challenge.csv" : "story.csv", challenge, r.run);
    const int flags = static_cast<int>(row[LevelLoader::NUM_OF_FLAGS]);
    ASSERT_GT(static_cast<int>(lines.size()), flags + 2);
    for (int i = 0; i < flags; ++i)
      EXPECT_EQ(lines[static_cast<std::size_t>(i)].rfind(i % 2 == 0 ? "gate red " : "gate blue ", 0), 0u)
          << r.why << " line " << i << ": " << lines[static_cast<std::size_t>(i)];
    EXPECT_EQ(lines[static_cast<std::size_t>(flags)].rfind("finish ", 0), 0u) << r.why;
    ASSERT_EQ(lines[lines.size() - 2].rfind("par ", 0), 0u) << r.why;
    ASSERT_EQ(lines.back().rfind("goal ", 0), 0u) << r.why;

    // The goal is the one the run is played for.
    GameRun played =
        RunGame(fmt::format("--headless --mountain {} --run {} --max-seconds 0.2", r.mountain, r.run));
    std::smatch m;
    const std::string result = ResultLine(played.output);
    ASSERT_TRUE(std::regex_search(result, m, std::regex(R"(goal=(\d+\.\d\d))"))) << played.output;
    EXPECT_DOUBLE_EQ(std::stod(lines.back().substr(5)), std::stod(m[1].str())) << r.why;
    // On a story run it is worked out from the par; a challenge run's is the table's gold time.
    const double par = std::stod(lines[lines.size() - 2].substr(4));
    const double expected =
        challenge
            ? LevelLoader::RoundTime(row[LevelLoader::TIME_OFFSET])
            : LevelLoader::RoundTime(par * row[LevelLoader::TIME_FACTOR] + row[LevelLoader::TIME_OFFSET]);
    EXPECT_NEAR(std::stod(m[1].str()), expected, 0.011) << r.why;
  }
}

TEST(MountainRunTest, AFinishedAutopilotRunIsSavedInTheProgressLikeAPlayersRun) {
  const test::TestFolder folder;
  const std::filesystem::path dir = folder / "data";
  GameRun run = RunGame("--headless --autopilot --mountain story --run 0 --data-dir " + dir.string());
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_NE(ResultLine(run.output).find("finished=1"), std::string::npos) << run.output;
  ASSERT_TRUE(Prefs::Open(dir));
  // The first run is beaten: the second is the next one to play.
  EXPECT_EQ(Prefs::GetInt("currentHighestLevel", -1), 1);
  Prefs::Close();
}

TEST(MountainRunTest, RunsThatCannotBePlayedAreRefused) {
  struct Case {
    const char* args;
    int status;
    const char* says;
  } cases[] = {
      {"--headless --mountain story --run 841", 2,
       "There is no story run 841: the table holds runs 0 to 840"},
      {"--headless --mountain challenge --run 40", 2,
       "There is no challenge run 40: the table holds runs 0 to 39"},
      {"--dump-course --mountain challenge --run 99", 2, "There is no challenge run 99"},
      {"--headless --run -3", 105, "--run"},
      {"--headless --run 3x", 105, "--run"},
      {"--headless --mountain endless --run 3", 105, "--mountain"},
      {"--dump-course", 2, "--dump-course prints a run of a mountain"},
      {"--dump-course --run test", 2, "--dump-course prints a run of a mountain"},
  };
  for (const Case& c : cases) {
    GameRun run = RunGame(c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
    EXPECT_TRUE(ResultLine(run.output).empty()) << c.args;
  }
}

// An assets folder like the game's, whose level tables are this test's own.
class BrokenTables {
 public:
  // In the test's own folder: builds and checkouts of the tree may run this test at once.
  BrokenTables() {
    std::filesystem::create_directories(root_ / "levels");
    for (const auto& entry : std::filesystem::directory_iterator(Assets::Root()))
      if (entry.path().filename() != "levels")
        std::filesystem::create_directory_symlink(entry.path(), root_ / entry.path().filename());
    std::filesystem::copy_file(Assets::Path("levels/challenge.csv"), root_ / "levels" / "challenge.csv");
    setenv("FL_ASSETS_DIR", root_.c_str(), 1);
  }
  ~BrokenTables() { unsetenv("FL_ASSETS_DIR"); }
  std::filesystem::path story() const { return root_ / "levels" / "story.csv"; }

 private:
  test::TestFolder folder_;
  std::filesystem::path root_ = folder_ / "assets";
};

TEST(MountainRunTest, AStoryTableThatIsMissingOrEmptyStopsTheRunWithAClearError) {
  struct Case {
    const char* table;  // nullptr: no file at all
    const char* says;
  } cases[] = {
      {nullptr, "story.csv is missing"},
      {"seed,numOfFlags", "story.csv holds no runs"},
  };
  for (const Case& c : cases) {
    BrokenTables assets;
    if (c.table != nullptr) std::ofstream(assets.story()) << c.table;
    for (const char* args : {"--headless --autopilot --mountain story --run 3", "--dump-course --run 3"}) {
      GameRun run = RunGame(args);
      EXPECT_EQ(run.status, 2) << args << "\n" << run.output;
      EXPECT_NE(run.output.find(c.says), std::string::npos) << args << "\n" << run.output;
      EXPECT_NE(run.output.find(LevelLoader::TEXT_TABLE_PROBLEM), std::string::npos) << args << "\n"
                                                                                     << run.output;
      EXPECT_TRUE(ResultLine(run.output).empty()) << args;
    }
    // The challenge table is fine, and its runs still play.
    GameRun challenge = RunGame("--headless --mountain challenge --run 3 --max-seconds 0.2");
    EXPECT_EQ(challenge.status, 0) << challenge.output;
    EXPECT_NE(ResultLine(challenge.output).find("mountain=challenge run=3"), std::string::npos)
        << challenge.output;
  }
}

TEST(MountainRunTest, ARefusedRowStopsOnlyItsOwnRunNamingTheFileRowAndColumn) {
  std::ifstream shipped(Assets::Path("levels/story.csv"), std::ios::binary);
  BrokenTables assets;
  {
    std::ofstream out(assets.story(), std::ios::binary);
    std::string line;
    for (int i = 0; std::getline(shipped, line); ++i) {
      // Run 3 is line 5: its flag distances run a billion units.
      if (i == 4) line = "928932,4,0,8,18,1000000000,20,24,60,80,0,0,0,0,1.3,3,0";
      out << line << "\n";
    }
  }
  for (const char* args : {"--headless --autopilot --mountain story --run 3", "--dump-course --run 3"}) {
    GameRun run = RunGame(args);
    EXPECT_EQ(run.status, 2) << args << "\n" << run.output;
    EXPECT_NE(
        run.output.find(assets.story().string() + ", run 3 (line 5): column 5 flagDistMax = 1000000000"),
        std::string::npos)
        << args << "\n"
        << run.output;
    EXPECT_TRUE(ResultLine(run.output).empty()) << args;
  }
  GameRun other = RunGame("--headless --mountain story --run 2 --max-seconds 0.2");
  EXPECT_EQ(other.status, 0) << other.output;
  EXPECT_NE(ResultLine(other.output).find("mountain=story run=2"), std::string::npos) << other.output;
}

TEST(MountainRunTest, TimeLimitsAndWindowOnlyOptionsGetAClearAnswer) {
  // No time at all: the run ends before its first frame, unfinished.
  GameRun none = RunGame("--headless --mountain story --run 3 --max-seconds 0");
  EXPECT_EQ(none.status, 0) << none.output;
  EXPECT_NE(ResultLine(none.output).find("finished=0"), std::string::npos) << none.output;
  EXPECT_NE(ResultLine(none.output).find("time=0.00"), std::string::npos) << none.output;
  for (const char* seconds : {"nan", "inf", "-1", "1e39", "ten"}) {
    GameRun run = RunGame(fmt::format("--headless --mountain story --run 3 --max-seconds '{}'", seconds));
    EXPECT_EQ(run.status, 105) << seconds << "\n" << run.output;
    EXPECT_NE(run.output.find("--max-seconds takes seconds of game time"), std::string::npos)
        << seconds << "\n"
        << run.output;
    EXPECT_TRUE(ResultLine(run.output).empty()) << seconds;
  }
  // Options that need a window are told, as --screenshot always was without a race, and the run goes on.
  const std::filesystem::path picture =
      std::filesystem::temp_directory_path() / fmt::format("fl_headless_shot_{}.png", getpid());
  struct Case {
    std::string args;
    const char* says;
  } cases[] = {
      {"--size 300x400", "No window size without a window (--headless)"},
      {"--fullscreen", "No full screen without a window (--headless)"},
      {"--screenshot " + picture.string(), "No screenshot without a window (--headless)"},
  };
  for (const Case& c : cases) {
    GameRun run = RunGame("--headless --mountain story --run 3 --max-seconds 0.1 " + c.args);
    EXPECT_EQ(run.status, 0) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
    EXPECT_FALSE(ResultLine(run.output).empty()) << c.args;
  }
  EXPECT_FALSE(std::filesystem::exists(picture));
}

}  // namespace
}  // namespace fl
