/*
 * Checks how run tables become races. ReadTable splits text into rows of numbers; LoadTables does
 * this for the story and challenge files and refuses rows outside their column ranges; LoadLevel
 * then hands a row's goal to gm. The first tests call the static readers alone, the
 * LevelLoaderTest fixture puts a loader in a scene with the objects it works on, and the last two
 * tests check the table tool's script and the shipped tables. The mountain picks the table, so a
 * test sets it before it asks about a challenge run.
 */
#include "race/LevelLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include <unistd.h>

#include "TestFolder.h"
#include "course/ProcGen.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"
#include "world/MapSpawner.h"

namespace fl {
namespace {

// Searched for in the captured log, so a change of wording in the loader has to be made here too.
constexpr const char* OVERFLOW_LINE = "The conversion from string-to-float overflowed.";
constexpr const char* FORMAT_LINE = "The string is not formatted as a float.";
constexpr const char* NULL_LINE = "The string is null.";

// --- Reading a field --------------------------------------------------------------------------------

TEST(LevelLoaderFieldTest, DecimalsWithADotAreReadAndAnythingElseIsZeroWithItsLogLine) {
  struct Case {
    const char* text;
    float expected;
    const char* line;  // the log line, or none
  };
  // Surrounding spaces and a trailing carriage return are ignored, but the rest of the field has
  // to be one number: 12abc gives 0, not 12. Too small is quiet: 1e-60 becomes 0 without a log
  // line. Too large is not: 1e40 lies past the largest float, about 3.4e38, and gives 0 with the
  // overflow line, as does -1e400, which is too large even for a double.
  const Case cases[] = {
      {"42.5", 42.5f, nullptr},      {"-3.25", -3.25f, nullptr},
      {"+2", 2.0f, nullptr},         {" 7 ", 7.0f, nullptr},
      {"12\r", 12.0f, nullptr},      {".5", 0.5f, nullptr},
      {"1e3", 1000.0f, nullptr},     {"16777215", 16777215.0f, nullptr},
      {"1e-60", 0.0f, nullptr},      {"abc", 0.0f, FORMAT_LINE},
      {"", 0.0f, FORMAT_LINE},       {"4.2.1", 0.0f, FORMAT_LINE},
      {"3,5", 0.0f, FORMAT_LINE},    {"12abc", 0.0f, FORMAT_LINE},
      {"+-1", 0.0f, FORMAT_LINE},    {"inf", 0.0f, FORMAT_LINE},
      {"1e40", 0.0f, OVERFLOW_LINE}, {"-1e400", 0.0f, OVERFLOW_LINE},
      {nullptr, 0.0f, NULL_LINE},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    // Streaming a null char pointer is undefined, so the message spells the null row out.
    EXPECT_EQ(LevelLoader::ConvertStringFloat(c.text), c.expected) << (c.text ? c.text : "null");
    if (c.line != nullptr) {
      EXPECT_EQ(capture.lines().size(), 1u) << (c.text ? c.text : "null");
      EXPECT_TRUE(capture.Contains(c.line)) << (c.text ? c.text : "null");
    } else {
      EXPECT_TRUE(capture.lines().empty()) << c.text;
    }
  }
}

TEST(LevelLoaderFieldTest, TimesAreCutToHundredths) {
  struct Case {
    double t;
    float expected;
  };
  // RoundTime takes 0.005 off and rounds to hundredths: 42.349 becomes 42.344 and then 42.34,
  // 59.999 becomes 59.994 and then 59.99. Zero becomes -0.005 and rounds to minus zero, which
  // compares equal to 0.
  const Case cases[] = {
      {42.349, 42.34f},  {42.359, 42.35f},
      {42.3549, 42.35f}, {static_cast<double>(42.35f), 42.34f},  // the float nearest 42.35 lies just below it
      {20.884, 20.88f},                                          // how the tables write their times
      {0.0, -0.0f},      {59.999, 59.99f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(LevelLoader::RoundTime(c.t), c.expected) << c.t;
}

// --- Reading a table --------------------------------------------------------------------------------

TEST(LevelLoaderTableTest, TheHeaderIsSkippedAndEveryOtherLineThatHoldsAnythingIsARun) {
  // A trailing newline, a blank line in between and a line of spaces are no runs (a trailing newline
  // once added a phantom run of zeros past the end of each table).
  for (const char* text : {"seed,flags\n5,6,7\n1.5", "seed,flags\n5,6,7\n1.5\n",
                           "seed,flags\n\n5,6,7\n \t\r\n1.5\n\n", "seed,flags\r\n5,6,7\r\n1.5\r\n"}) {
    std::vector<LevelLoader::Row> rows;
    std::vector<int> lines;
    LogCapture capture;
    LevelLoader::ReadTable(text, false, rows, nullptr, &lines);
    ASSERT_EQ(rows.size(), 2u) << text;
    EXPECT_EQ(rows[0][0], 5.0f);
    EXPECT_EQ(rows[0][2], 7.0f);
    EXPECT_EQ(rows[0][3], 0.0f) << "missing trailing fields stay 0";
    EXPECT_EQ(rows[1][0], 1.5f);
    EXPECT_EQ(capture.Count(FORMAT_LINE), 0) << text;
    // Each run knows its line, blank lines counted, for the messages that name it.
    ASSERT_EQ(lines.size(), 2u);
    // The header seed,flags is 10 characters long, so a double newline at 10 marks the third text,
    // the one with a line of spaces between its runs. Its runs are two lines apart, in the others
    // one.
    EXPECT_EQ(lines[1] - lines[0], std::string(text).find("\n\n") == 10 ? 2 : 1) << text;
  }
  std::vector<LevelLoader::Row> rows;
  std::vector<std::string> names;
  LevelLoader::ReadTable("header\n\n", true, rows, &names);
  EXPECT_TRUE(rows.empty()) << "a header and a blank line hold no run";
  EXPECT_TRUE(names.empty());
}

TEST(LevelLoaderTableTest, AStoryRowKeepsSeventeenNumbersAndABadFieldIsZeroAlone) {
  std::string line;
  // Builds the fields 1 to 19, then turns the fourth, at index 3, into x. The search for 4 between
  // commas cannot hit 14. Fields 18 and 19 lie past the last column and are dropped.
  for (int k = 0; k < 19; ++k) line += (k ? "," : "") + std::to_string(k + 1);
  line.replace(line.find(",4,"), 3, ",x,");
  std::vector<LevelLoader::Row> rows;
  LogCapture capture;
  LevelLoader::ReadTable("header\n" + line, false, rows, nullptr);
  ASSERT_EQ(rows.size(), 1u);
  for (int k = 0; k < LevelLoader::COLUMNS; ++k) {
    EXPECT_EQ(rows[0][k], k == 3 ? 0.0f : static_cast<float>(k + 1)) << "column " << k;
  }
  EXPECT_EQ(capture.Count(FORMAT_LINE), 1);
}

TEST(LevelLoaderTableTest, TheLastFieldOfAChallengeRowIsAlwaysItsName) {
  std::string eighteen, seventeen;
  // Two rows of different length: 17 numbers and a name, then 16 numbers and a name. In the short
  // one the name stands at index 16, where the hard mark would be; taking it as a number would log
  // a format error.
  for (int k = 0; k < 17; ++k) eighteen += std::to_string(k + 1) + ",";
  eighteen.replace(eighteen.rfind("17,"), 3, "1,");  // column 16: a hard run
  for (int k = 0; k < 16; ++k) seventeen += std::to_string(k + 1) + ",";
  std::vector<LevelLoader::Row> rows;
  std::vector<std::string> names;
  LogCapture capture;
  LevelLoader::ReadTable("header\n" + eighteen + "Pocket Rocket\n" + seventeen + "THE SNAKE\r", true, rows,
                         &names);
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "Pocket Rocket");
  EXPECT_EQ(names[1], "THE SNAKE");
  EXPECT_EQ(rows[0][15], 16.0f);
  EXPECT_EQ(rows[0][16], 1.0f);
  EXPECT_EQ(rows[1][15], 16.0f);
  EXPECT_EQ(rows[1][16], 0.0f) << "17 fields: 16 numbers and the name";
  EXPECT_TRUE(capture.lines().empty()) << "the name is never read as a number";
}

// --- The loader in a scene --------------------------------------------------------------------------

// Small tables of our own, read by a loader beside a race, a generator and the saved progress.
class LevelLoaderTest : public ::testing::Test {
 protected:
  LevelLoaderTest() {
    Scene& s = engine.scene();
    map = &s.CreateObject("map").AddComponent<MapSpawner>();
    gm = &s.CreateObject("gm").AddComponent<GM>();
    course = &s.CreateObject("course").AddComponent<ProcGen>();
    progress = &s.CreateObject("progress").AddComponent<ProgressManager>();
    loader = &s.CreateObject("levels").AddComponent<LevelLoader>();
  }

  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const std::filesystem::path p = dir / name;
    // Binary mode keeps the line ends as given. The stream is a temporary, so the file is flushed
    // and closed before the path goes back to the caller.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }

  // Story: run 0 plain, run 1 hard, run 2 almost hard. Challenge: two named runs.
  void UseSmallTables() {
    // Column 16 is the hard mark, so these rows hold 0, 1 and 0.999. Columns 14 and 15 are the
    // factor and the offset that turn the par time into the goal.
    loader->levelFile = Write("story.csv",
                              "header\n"
                              "77,5,10,20,12,25,9.5,14.5,30,45,1,2,3,4,1.2,1.5,0\n"
                              "78,6,11,21,13,26,9,14,28,40,2,1,1,1,1.1,0.5,1\n"
                              "79,7,12,22,14,27,8.5,13,26,38,2,2,2,2,1.0,0.25,0.999");
    // In this table columns 14 and 15 are the easy and the gold time in themselves, and a name
    // follows column 16.
    loader->hardLevelFile = Write("challenge.csv",
                                  "header\n"
                                  "88,9,15,30,10,30,8,12,20,30,1,1,1,1,60.004,42.354,0,Pocket Rocket\n"
                                  "89,10,16,31,10,30,8,12,20,30,1,1,1,1,70.5,50.25,1,THE SNAKE");
    loader->LoadTables();
  }

  Engine engine;
  // Each test's tables lie in a folder of its own.
  const test::TestFolder folder;
  // Initialised from folder, which therefore has to stay declared first.
  const std::filesystem::path dir = folder.path();
  MapSpawner* map = nullptr;
  GM* gm = nullptr;
  ProcGen* course = nullptr;
  ProgressManager* progress = nullptr;
  LevelLoader* loader = nullptr;
};

TEST_F(LevelLoaderTest, AStoryRunSetsTheRaceUpWithItsGoalFromTheParTime) {
  UseSmallTables();
  ASSERT_TRUE(loader->tableProblem.empty());
  progress->currentHighestLevel = 1;
  gm->easyTimeRequired = 33.0f;
  gm->currentGoalAttempts = 4;
  course->APlusTime = 20.0f;
  loader->LoadLevel(0);
  EXPECT_EQ(gm->currentLevel, 0);
  // The par time is read back after the load, so the check holds whatever the load does to the 20
  // set above. At 20 the goal would be 20 * 1.2 + 1.5 = 25.5 before the cut.
  EXPECT_FLOAT_EQ(gm->timeRequired, LevelLoader::RoundTime(course->APlusTime * 1.2f + 1.5f));
  EXPECT_FLOAT_EQ(gm->easyTimeRequired, 33.0f) << "the story has no easy goal";
  EXPECT_TRUE(gm->currentGoalIsTime) << "run 0 is below the highest run reached";
  EXPECT_EQ(gm->currentGoalAttempts, 0);

  loader->LoadLevel(1);
  EXPECT_EQ(gm->currentLevel, 1);
  EXPECT_FALSE(gm->currentGoalIsTime) << "the highest run reached is still to be completed";
  EXPECT_FLOAT_EQ(gm->timeRequired, LevelLoader::RoundTime(course->APlusTime * 1.1f + 0.5f));
}

TEST_F(LevelLoaderTest, AChallengeRunReadsItsTwoGoalsStraightFromTheTable) {
  UseSmallTables();
  map->currentMountain = Mountain::challenge;
  loader->LoadLevel(1);
  EXPECT_EQ(gm->currentLevel, 1);
  // 70.5 and 50.25 are exact, so taking 0.005 off leaves a half-hundredth: halves go to even.
  EXPECT_FLOAT_EQ(gm->easyTimeRequired, 70.5f);
  EXPECT_FLOAT_EQ(gm->timeRequired, 50.24f);
  loader->LoadLevel(0);
  // 60.004 less 0.005 is 59.999 and rounds to 60.00; 42.354 gives 42.349 and then 42.35. The extra
  // 0.004 in a table keeps the meant hundredth through the cut.
  EXPECT_FLOAT_EQ(gm->easyTimeRequired, 60.0f);
  EXPECT_FLOAT_EQ(gm->timeRequired, 42.35f);
  EXPECT_FLOAT_EQ(loader->ChallengeTimeEasy(0), 60.0f);
  EXPECT_FLOAT_EQ(loader->ChallengeTimeGold(0), 42.35f);
  EXPECT_EQ(loader->HardLevelName(1), "THE SNAKE");
}

TEST_F(LevelLoaderTest, EachMountainReadsItsOwnTable) {
  UseSmallTables();
  EXPECT_EQ(loader->GetLevelDetailWithIndex(1, LevelLoader::SEED), 78.0f);
  EXPECT_EQ(loader->GetLevelDetailWithIndex(2, LevelLoader::WIDTH_MIN), 8.5f);
  EXPECT_EQ(loader->LevelCount(), 3);
  map->currentMountain = Mountain::challenge;
  EXPECT_EQ(loader->GetLevelDetailWithIndex(1, LevelLoader::SEED), 89.0f);
  EXPECT_EQ(loader->LevelCount(), 2);
  map->currentMountain = Mountain::endless;
  EXPECT_EQ(loader->GetLevelDetailWithIndex(1, LevelLoader::SEED), 78.0f) << "endless borrows story rows";
}

TEST_F(LevelLoaderTest, OnlyAnExactOneMarksAHardRun) {
  UseSmallTables();
  EXPECT_FALSE(loader->IsHardLevel(0));
  EXPECT_TRUE(loader->IsHardLevel(1));
  // The row with 0.999 is inside the column's range of 0 to 1, so it is loaded and playable; it
  // just does not count as hard.
  EXPECT_FALSE(loader->IsHardLevel(2)) << "0.999 is not hard";
  EXPECT_FALSE(loader->IsHardLevel(-1)) << "the endless run";
  EXPECT_FALSE(loader->IsHardLevel(3)) << "past the table";
  map->currentMountain = Mountain::challenge;
  EXPECT_FALSE(loader->IsHardLevel(0));
  EXPECT_TRUE(loader->IsHardLevel(1));
}

TEST_F(LevelLoaderTest, RunsPastTheTableAreRefusedAndNothingIsReadOutOfBounds) {
  UseSmallTables();
  // Marks to show that a run outside the table changes neither the current run nor the goal. A
  // refused row inside the table differs: it does become the current run.
  gm->currentLevel = 1;
  gm->timeRequired = 12.0f;
  for (int run : {3, -1, 100000}) {
    LogCapture capture;
    loader->LoadLevel(run);
    EXPECT_TRUE(
        capture.Contains(LogLevel::Error, "Run " + std::to_string(run) + " is not in the story table"))
        << run;
    EXPECT_EQ(gm->currentLevel, 1) << run;
    EXPECT_FLOAT_EQ(gm->timeRequired, 12.0f) << run;
  }
  map->currentMountain = Mountain::challenge;
  {
    LogCapture capture;
    loader->LoadLevel(2);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Run 2 is not in the challenge table"));
  }
  // The challenge table has two runs, so 2 is one past it; both goals fall back to their defaults,
  // and the easy goal of -1 does the same.
  EXPECT_FLOAT_EQ(loader->ChallengeTimeEasy(2), 110.0f);
  EXPECT_FLOAT_EQ(loader->ChallengeTimeGold(2), 100.0f);
  EXPECT_FLOAT_EQ(loader->ChallengeTimeEasy(-1), 110.0f);
  LogCapture capture;
  EXPECT_EQ(loader->GetLevelDetailWithIndex(2, 0), 0.0f);
  EXPECT_EQ(loader->GetLevelDetailWithIndex(0, LevelLoader::COLUMNS), 0.0f);
  EXPECT_EQ(loader->HardLevelName(2), "");
  EXPECT_EQ(capture.Count("Level table has no value"), 2);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Challenge run 2 has no name"));
}

TEST_F(LevelLoaderTest, AMissingOrEmptyTableIsNamedInTheLogAndFlaggedForThePlayer) {
  const std::filesystem::path missing = dir / "nowhere.csv";
  // Its one line counts as the header, which leaves no runs.
  const std::filesystem::path empty = Write("empty.csv", "header only");
  loader->levelFile = missing;
  loader->hardLevelFile = empty;
  LogCapture capture;
  loader->LoadTables();
  EXPECT_TRUE(capture.Contains(LogLevel::Error, missing.string()));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, empty.string()));
  EXPECT_EQ(loader->tableProblem, LevelLoader::TEXT_TABLE_PROBLEM);
  EXPECT_EQ(loader->LevelCount(), 0);
  gm->currentLevel = 5;
  loader->LoadLevel(0);
  EXPECT_EQ(gm->currentLevel, 5) << "no run is started from a table that is not there";

  const std::filesystem::path folder = dir / "folder.csv";
  std::filesystem::create_directories(folder);
  loader->levelFile = folder;
  loader->hardLevelFile = Write("challenge.csv", "header\n1,2,3,4,12,25,9,14,28,40,2,1,1,1,60,40,0,NAME");
  capture.Clear();
  loader->LoadTables();
  EXPECT_TRUE(capture.Contains(LogLevel::Error, folder.string())) << "a folder is no table";
  // One bad table is enough to set the problem text, but it does not stop the other from loading.
  EXPECT_FALSE(loader->tableProblem.empty());
  EXPECT_EQ(loader->levelDetailsHard.size(), 1u) << "the readable table is still read";
}

TEST_F(LevelLoaderTest, ARowOutsideItsColumnsRangesIsRefusedAloneNamingTheFileRunLineAndColumn) {
  // The shapes that once hung the generator, ran it out of memory or handed Box2D a tree at NaN, each in
  // one row between two good ones; a blank line shifts the line numbers but not the runs.
  const std::string good = "77,5,10,20,12,25,9.5,14.5,30,45,1,2,3,4,1.2,1.5,0";
  // Each row comes with the part of the message it must cause: column, name, value and the bound
  // that was broken. The last row has ten fields, so its columns 10 to 16 are 0, and column 14 is
  // the one reported because its range excludes 0.
  struct Case {
    std::string row;
    const char* says;
  } cases[] = {
      {"77,5,10,20,12,1000000000,9.5,14.5,30,45,1,2,3,4,1.2,1.5,0",
       "column 5 flagDistMax = 1000000000 is outside 1 to 60"},
      {"77,5,10,20,12,25,9.5,14.5,0.00001,0.00002,1,1,1,1,1.2,1.5,0",
       "column 8 minObstacleDist = 1e-05 is outside 2 to 200"},
      {"77,100000,10,20,12,25,9.5,14.5,30,45,1,2,3,4,1.2,1.5,0",
       "column 1 numOfFlags = 100000 is outside 0 to 100"},
      {"77,5,10,20,12,25,1e37,1e38,30,45,1,2,3,4,1.2,1.5,0", "column 6 widthMin = 1e+37 is outside 2 to 60"},
      {"77,5,10,20,12,25,9.5,14.5,30,45,3e9,2,3,4,1.2,1.5,0",
       "column 10 chanceOfIce = 3000000000 is outside 0 to 100"},
      {"-5,5,10,20,12,25,9.5,14.5,30,45,1,2,3,4,1.2,1.5,0", "column 0 seed = -5 is outside 0 to 16777216"},
      {"77,5,10,20,12,25,9.5,14.5,30,45,1,2,3,4,1.2,1.5,2", "column 16 isHard = 2 is outside 0 to 1"},
      {"77,5,10,20,12,25,9.5,14.5,30,45,1,2,3,4,99,1.5,0", "column 14 timeFactor = 99 is outside 0.1 to 10"},
      {"77,5,30,20,12,25,9.5,14.5,30,45,1,2,3,4,1.2,1.5,0",
       "column 2 flagAngleMin = 30 is above column 3 flagAngleMax = 20"},
      {"77,5,10,20,12,25,9.5,14.5,50,45,1,2,3,4,1.2,1.5,0",
       "column 8 minObstacleDist = 50 is above column 9"},
      {"77,5,10,20,12,25,9.5,14.5,30,45",
       "column 14 timeFactor = 0 is outside 0.1 to 10"},  // a short row: no goal
  };
  for (const Case& c : cases) {
    loader->levelFile = Write("story.csv", "header\n" + good + "\n\n" + c.row + "\n" + good + "\n");
    loader->hardLevelFile = Write("challenge.csv", "header\n88,9,15,30,10,30,8,12,20,30,1,1,1,1,60,42,0,A\n");
    LogCapture capture;
    loader->LoadTables();
    const std::string named = loader->levelFile.string() + ", run 1 (line 4): " + c.says;
    EXPECT_TRUE(capture.Contains(LogLevel::Error, named)) << named;
    EXPECT_EQ(capture.Count("the run is refused"), 1) << c.row;
    EXPECT_TRUE(loader->tableProblem.empty()) << "the table still has runs to play";
    // A refused row keeps its slot; dropping it would renumber the runs after it.
    ASSERT_EQ(loader->LevelCount(), 3) << "the runs keep their numbers";
    EXPECT_TRUE(loader->RunProblem(0).empty());
    EXPECT_NE(loader->RunProblem(1).find(c.says), std::string::npos);
    EXPECT_TRUE(loader->RunProblem(2).empty());

    // The refused run lays nothing and keeps the last goal; it still becomes the current run, so the
    // race shows its notice. The others play.
    gm->timeRequired = 12.0f;
    capture.Clear();
    loader->LoadLevel(1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Run 1 of the story table is refused")) << c.row;
    EXPECT_EQ(gm->currentLevel, 1);
    EXPECT_FLOAT_EQ(gm->timeRequired, 12.0f);
    loader->LoadLevel(2);
    EXPECT_EQ(gm->currentLevel, 2);
    EXPECT_FLOAT_EQ(gm->timeRequired, LevelLoader::RoundTime(course->APlusTime * 1.2f + 1.5f));
  }
  // A refused challenge run has the default goals, as one past the table.
  loader->hardLevelFile = Write("challenge.csv",
                                "header\n88,9,15,30,10,30,8,12,20,30,1,1,1,1,60,42,0,A\n"
                                "88,9,15,30,10,30,8,12,20,30,1,1,1,1,0,42,0,B\n");
  loader->LoadTables();
  EXPECT_FLOAT_EQ(loader->ChallengeTimeEasy(0), 60.0f);
  EXPECT_FLOAT_EQ(loader->ChallengeTimeEasy(1), LevelLoader::DEFAULT_EASY_TIME);
  EXPECT_FLOAT_EQ(loader->ChallengeTimeGold(1), LevelLoader::DEFAULT_GOLD_TIME);
  map->currentMountain = Mountain::challenge;
  // The same column has another range here, 1 to 3600 instead of 0.1 to 10, because in the
  // challenge table it is a time and not a factor.
  EXPECT_NE(loader->RunProblem(1).find("column 14 timeFactor = 0 is outside 1 to 3600"), std::string::npos);
}

TEST_F(LevelLoaderTest, GarbageOrABlankLineIsNoTableAndATrailingNewlineNoPhantomRun) {
  // 4 KiB of noise (seeded, the same every time), with the odd newline and comma.
  std::string noise(4096, ' ');
  // A xorshift generator: it needs a start other than 0, because 0 would stay 0 and give the same
  // byte throughout.
  std::uint32_t x = 2463534242u;
  for (char& c : noise) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // The newline test comes first, so about one byte in seven ends a line and one in five of the
    // rest is a comma; this cuts the noise into many short rows.
    c = static_cast<char>(x % 7 == 0 ? '\n' : x % 5 == 0 ? ',' : x % 256);
  }
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  } cases[] = {
      {"noise", noise, "holds no run that can be played"},
      {"a header and a blank line", "seed,numOfFlags\n\n", "holds no runs"},
      {"blank lines only", "\n\n \n\r\n", "holds no runs"},
  };
  for (const Case& c : cases) {
    loader->levelFile = Write("story.csv", c.text);
    LogCapture capture;
    loader->LoadTables();
    // Two different messages: the noise does give rows, but none that can be played, while the
    // other texts give no rows at all. The player's text and a count of 0 are the same for both.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, loader->levelFile.string() + " " + c.says)) << c.name;
    EXPECT_EQ(loader->tableProblem, LevelLoader::TEXT_TABLE_PROBLEM) << c.name;
    EXPECT_EQ(loader->LevelCount(), 0) << c.name;
  }
  // A table ending in a newline, as editors write them, has exactly its rows.
  const std::string row = "77,5,10,20,12,25,9.5,14.5,30,45,1,2,3,4,1.2,1.5,0\n";
  loader->levelFile = Write("story.csv", "header\n" + row + row + row);
  loader->hardLevelFile = Write("challenge.csv", "header\n88,9,15,30,10,30,8,12,20,30,1,1,1,1,60,42,0,A\n");
  loader->LoadTables();
  EXPECT_EQ(loader->levelDetails.size(), 3u);
  EXPECT_EQ(loader->levelDetailsHard.size(), 1u);
  EXPECT_EQ(loader->levelHardNames, std::vector<std::string>{"A"});
}

// The table tool writes only what the game reads: its ranges are the game's, column by column.
TEST(LevelLoaderTableTest, TheTableToolKeepsTheGamesColumnRanges) {
  const char* source = std::getenv("FL_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::ifstream in(std::filesystem::path(source) / "tools/leveltables/make_tables.py");
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(script.empty());
  // "name": (min, max) within the block that opens with `block = {` and ends at the next `}`.
  auto rangesOf = [&](const std::string& block) {
    std::map<std::string, std::pair<float, float>> ranges;
    // The text searched for with RANGES also ends the opening of the two goal blocks, so the
    // search for the plain block finds the right one only while it stands before them in the
    // script. A block that is not there leaves start at npos, and substr then throws.
    const std::size_t start = script.find(block + " = {");
    const std::size_t end = script.find('}', start);
    const std::regex entry(R"x("(\w+)": \((-?[0-9.]+), (-?[0-9.]+)\))x");
    const std::string text = script.substr(start, end - start);
    for (std::sregex_iterator it(text.begin(), text.end(), entry), done; it != done; ++it)
      ranges[(*it)[1]] = {std::stof((*it)[2]), std::stof((*it)[3])};
    return ranges;
  };
  const auto shape = rangesOf("RANGES");
  for (bool challenge : {false, true}) {
    auto ranges = shape;
    for (const auto& [name, range] : rangesOf(challenge ? "CHALLENGE_GOAL_RANGES" : "STORY_GOAL_RANGES"))
      ranges[name] = range;
    // An equal count here and each game name found below together mean that the tool has no column
    // more or less than the game.
    ASSERT_EQ(ranges.size(), static_cast<std::size_t>(LevelLoader::COLUMNS));
    for (int j = 0; j < LevelLoader::COLUMNS; ++j) {
      const ProcGen::ParameterRange game = LevelLoader::ColumnRange(j, challenge);
      // Stops before operator[] below could insert a missing name as a pair of zeros.
      ASSERT_EQ(ranges.count(game.name), 1u) << game.name;
      EXPECT_FLOAT_EQ(ranges[game.name].first, game.min) << game.name << (challenge ? " (challenge)" : "");
      EXPECT_FLOAT_EQ(ranges[game.name].second, game.max) << game.name << (challenge ? " (challenge)" : "");
    }
  }
}

// --- The tables shipped with the game ---------------------------------------------------------------

TEST_F(LevelLoaderTest, TheShippedTablesParseFullyIntoEveryRun) {
  LogCapture capture;
  loader->LoadTables();  // from the assets folder
  // front() on an empty list would be undefined, but the message after the macro is evaluated only
  // when the check fails, and then there is a line.
  EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
  EXPECT_TRUE(loader->tableProblem.empty());
  ASSERT_EQ(loader->levelDetails.size(), 841u);
  ASSERT_EQ(loader->levelDetailsHard.size(), 40u);
  ASSERT_EQ(loader->levelHardNames.size(), 40u);
  EXPECT_EQ(loader->levelHardNames.front(), "POCKET ROCKET");
  EXPECT_EQ(loader->levelHardNames[2], "DANGER ICE");
  EXPECT_EQ(loader->levelHardNames.back(), "THE CLIFFENING");

  using L = LevelLoader;
  // Stricter than the loader's ranges, which let a row through with 0 gates or with seed 0: a
  // shipped run needs at least one gate, a whole seed other than 0, and a real spread in angle and
  // distance, while the widths may be equal.
  auto checkShape = [](const L::Row& row, const std::string& what) {
    EXPECT_NE(row[L::SEED], 0.0f) << what << ": a run keeps its own course";
    EXPECT_EQ(row[L::SEED], std::trunc(row[L::SEED])) << what;
    EXPECT_GE(row[L::NUM_OF_FLAGS], 1.0f) << what;
    EXPECT_LT(row[L::FLAG_ANGLE_MIN], row[L::FLAG_ANGLE_MAX]) << what;
    EXPECT_LT(row[L::FLAG_DIST_MIN], row[L::FLAG_DIST_MAX]) << what;
    EXPECT_LE(row[L::WIDTH_MIN], row[L::WIDTH_MAX]) << what;
    EXPECT_GT(row[L::MIN_OBSTACLE_DIST], 0.0f) << what;
    EXPECT_LE(row[L::MIN_OBSTACLE_DIST], row[L::MAX_OBSTACLE_DIST]) << what;
  };
  for (std::size_t i = 0; i < loader->levelDetails.size(); ++i) {
    checkShape(loader->levelDetails[i], "story run " + std::to_string(i));
  }
  for (std::size_t i = 0; i < loader->levelDetailsHard.size(); ++i) {
    const L::Row& row = loader->levelDetailsHard[i];
    checkShape(row, "challenge run " + std::to_string(i));
    // The times read back as the hundredths the table means.
    EXPECT_LT(loader->ChallengeTimeGold(static_cast<int>(i)), loader->ChallengeTimeEasy(static_cast<int>(i)));
    // The cut may take the padding off, as from 60.004 to 60.00, a difference of 0.004. A table
    // value such as 50.25 would read as 50.24, off by 0.01, and fail.
    EXPECT_NEAR(loader->ChallengeTimeGold(static_cast<int>(i)), row[L::TIME_OFFSET], 0.0045) << i;
    EXPECT_NEAR(loader->ChallengeTimeEasy(static_cast<int>(i)), row[L::TIME_FACTOR], 0.0045) << i;
  }
  // These story rows serve the endless mountain too, so an edit to the story table must not give
  // one of them a hard mark of exactly 1.
  for (int run : {397, 186, 174, 163, 157, 177, 291, 344, 342}) {
    EXPECT_FALSE(loader->IsHardLevel(run)) << "the endless mountain borrows run " << run;
  }
}

}  // namespace
}  // namespace fl
