#pragma once
// The level tables that define every story and challenge run. Each row is one run: its course seed and
// shape (handed to the course generator) and its time goals. The story table has 17 numeric columns; the
// challenge table has the same 17 followed by the run's name.
//
// Both tables are read once, when the loader is created. A table that is missing or unreadable, or that
// holds no run that can be played, leaves its mountain with no runs: the error names the file and
// `tableProblem` holds a line the interface can show the player instead of starting a broken run.
//
// Every column has a range (COLUMN_RANGES below, the course generator's own for columns 0 to 13). A row
// with a value outside its column's range is refused when the table is read: the error names the file,
// the run, its line and the column, the other runs keep their numbers and play, and the refused run
// shows the player the problem notice instead of a course. A blank line is no row.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "course/ProcGen.h"
#include "engine/core/Assets.h"
#include "foundation/Singleton.h"

namespace fl {

class LevelLoader : public Singleton<LevelLoader> {
 public:
  static constexpr const char* TypeName = "LevelLoader";

  static constexpr int COLUMNS = 17;
  using Row = std::array<float, COLUMNS>;

  // Column numbers.
  static constexpr int SEED = 0;
  static constexpr int NUM_OF_FLAGS = 1;
  static constexpr int FLAG_ANGLE_MIN = 2;
  static constexpr int FLAG_ANGLE_MAX = 3;
  static constexpr int FLAG_DIST_MIN = 4;
  static constexpr int FLAG_DIST_MAX = 5;
  static constexpr int WIDTH_MIN = 6;
  static constexpr int WIDTH_MAX = 7;
  static constexpr int MIN_OBSTACLE_DIST = 8;
  static constexpr int MAX_OBSTACLE_DIST = 9;
  static constexpr int CHANCE_OF_ICE = 10;
  static constexpr int CHANCE_OF_DEEP_SNOW = 11;
  static constexpr int CHANCE_OF_TREE = 12;
  static constexpr int CHANCE_OF_CLIFF = 13;
  static constexpr int TIME_FACTOR = 14;  // story: factor on the par time; challenge: easy time, seconds
  static constexpr int TIME_OFFSET = 15;  // story: seconds added; challenge: gold time, seconds
  static constexpr int IS_HARD = 16;

  // Goals of a challenge run past the end of the table.
  static constexpr float DEFAULT_EASY_TIME = 110.0f;
  static constexpr float DEFAULT_GOLD_TIME = 100.0f;

  // What the player is told when a mountain's runs could not be read, or this one run.
  static constexpr const char* TEXT_TABLE_PROBLEM = "THE RUNS OF THIS MOUNTAIN COULD NOT BE LOADED";
  static constexpr const char* TEXT_RUN_PROBLEM = "THIS RUN COULD NOT BE LOADED";

  // The ranges of the columns after the course's shape, per mountain: the story's goal is the par time
  // times a factor plus seconds, the challenge's two goals are seconds; 1 marks a hard run.
  struct GoalRanges {
    ProcGen::ParameterRange timeFactor;
    ProcGen::ParameterRange timeOffset;
    ProcGen::ParameterRange isHard;
  };
  static constexpr GoalRanges STORY_GOAL_RANGES{
      {"timeFactor", 0.1f, 10.0f}, {"timeOffset", -600.0f, 600.0f}, {"isHard", 0.0f, 1.0f}};
  static constexpr GoalRanges CHALLENGE_GOAL_RANGES{
      {"timeFactor", 1.0f, 3600.0f}, {"timeOffset", 1.0f, 3600.0f}, {"isHard", 0.0f, 1.0f}};
  // The range of column j of a story or challenge row.
  static ProcGen::ParameterRange ColumnRange(int j, bool challenge);
  // Why a row cannot be played, naming its column ("" when it can); whole-number columns are checked as
  // the generator gets them, cut toward zero.
  static std::string RowProblem(const Row& row, bool challenge);

  // Authored: the two tables.
  std::filesystem::path levelFile = Assets::Path("levels/story.csv");
  std::filesystem::path hardLevelFile = Assets::Path("levels/challenge.csv");

  std::vector<Row> levelDetails;
  std::vector<Row> levelDetailsHard;
  std::vector<std::string> levelHardNames;
  // Why each run of a table is refused, one entry per row; empty for a run that plays.
  std::vector<std::string> levelProblems;
  std::vector<std::string> levelProblemsHard;

  // Empty while both tables were read; otherwise the message for the player.
  std::string tableProblem;

  void Awake() override;

  // Reads both tables again from levelFile and hardLevelFile.
  void LoadTables();

  // Reads the text of a table into rows. With names, the last field of every row is the run's name. A
  // blank line is no row; lineNumbers (when given) gets each row's line in the text, counted from 1.
  static void ReadTable(std::string_view text, bool withNames, std::vector<Row>& rows,
                        std::vector<std::string>* names, std::vector<int>* lineNumbers = nullptr);
  // Checks every row of a table read from `file`: each refused row is logged with the file, the run, its
  // line and the column, and gets its problem in `problems`. False when no row can be played.
  static bool CheckRows(const std::string& file, bool challenge, const std::vector<Row>& rows,
                        const std::vector<int>& lineNumbers, std::vector<std::string>& problems);

  // A field of a table: a decimal number with a dot; anything unreadable is 0 with a log line. A null
  // string is one that is not there at all.
  static float ConvertStringFloat(std::string_view stringVal);
  static float ConvertStringFloat(const char* stringVal);

  // A goal time from the table, cut to hundredths: t - 0.005 rounded to two decimals, halves to even.
  static float RoundTime(double t);

  // Column j of row i of the current mountain's table (the challenge table on the challenge mountain).
  float GetLevelDetailWithIndex(int i, int j) const;
  // Lays run levelNum of the current mountain's table and sets the race's goals.
  void LoadLevel(int levelNum);
  void LoadEndlessLevel(bool isCrazyMode);
  bool IsHardLevel(int levelNum) const;
  std::string HardLevelName(int levelNum) const;
  float ChallengeTimeEasy(int challengeID) const;
  float ChallengeTimeGold(int challengeID) const;

  // Runs of the current mountain's table.
  int LevelCount() const;
  // Why run levelNum of the current mountain's table is refused; empty when it plays (or is not there).
  const std::string& RunProblem(int levelNum) const;

 private:
  const std::vector<Row>& CurrentTable() const;
  bool ReadFile(const std::filesystem::path& file, bool withNames, std::vector<Row>& rows,
                std::vector<std::string>* names, std::vector<std::string>& problems);
  // Challenge run challengeID is in the table and not refused.
  bool ChallengeRowPlays(int challengeID) const;
};

}  // namespace fl
