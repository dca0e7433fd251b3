/*
 * Turns two comma-separated files into rows of floats and hands one row at a time to the course
 * generator and the race. LoadTables passes each file through ReadFile, ReadTable and CheckRows. A
 * refused row keeps its place beside the good ones, so one run number indexes the rows, names and
 * problems alike. Lookups through CurrentTable follow the mountain set in MapSpawner, so the same
 * number means another run after a change of mountain; the challenge names and times ignore it.
 */
#include "race/LevelLoader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "course/ProcGen.h"
#include "engine/core/Log.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"
#include "world/MapSpawner.h"

namespace fl {

namespace {

constexpr const char* TEXT_OVERFLOW = "The conversion from string-to-float overflowed.";
constexpr const char* TEXT_NOT_A_FLOAT = "The string is not formatted as a float.";
constexpr const char* TEXT_NULL = "The string is null.";

// The carriage return counts as space, so a file with CRLF line ends reads like one with LF: Split
// leaves it on the last field and Trim takes it off.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Splits on every separator: n separators give n + 1 pieces, empty ones included.
std::vector<std::string_view> Split(std::string_view s, char separator) {
  // The pieces are views into s and must not outlive its text. An empty s gives one empty piece,
  // so the result is never empty and ReadTable can take one from its size.
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = s.find(separator, start);
    if (end == std::string_view::npos) {
      pieces.push_back(s.substr(start));
      return pieces;
    }
    pieces.push_back(s.substr(start, end - start));
    start = end + 1;
  }
}

// Whole-number columns are cut toward zero; a value no int can hold is held at the nearest end.
int Truncate(float v) {
  if (std::isnan(v)) return 0;
  // 2147483520 is the largest float below 2^31. Both ends are caught before the cast, which is
  // undefined for a value that int cannot hold. Within them 12.9 gives 12 and -12.9 gives -12.
  if (v >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

const char* MountainTableName(Mountain m) {
  return m == Mountain::challenge ? "challenge" : "story";
}

// The columns the generator gets as whole numbers.
bool WholeColumn(int j) {
  // Columns 0 to 5 and 10 to 13. This set has to match the columns LoadLevel passes through
  // Truncate, or RowProblem would check other values than the generator gets.
  return j <= LevelLoader::FLAG_DIST_MAX ||
         (j >= LevelLoader::CHANCE_OF_ICE && j <= LevelLoader::CHANCE_OF_CLIFF);
}

// RunProblem returns a reference, so its answer for a run outside the table needs a string that
// outlives the call.
const std::string NO_PROBLEM;

}  // namespace

void LevelLoader::Awake() {
  DontDestroyOnLoad(gameObject());
  LoadTables();
}

void LevelLoader::LoadTables() {
  // ReadFile returns early on a missing file without touching its outputs, so a repeated load
  // would keep the old runs if they were not cleared here.
  levelDetails.clear();
  levelDetailsHard.clear();
  levelHardNames.clear();
  levelProblems.clear();
  levelProblemsHard.clear();
  tableProblem.clear();
  // Both files are read before either result is tested, so a bad story table does not keep the
  // challenge table from loading.
  const bool story = ReadFile(levelFile, false, levelDetails, nullptr, levelProblems);
  const bool challenge = ReadFile(hardLevelFile, true, levelDetailsHard, &levelHardNames, levelProblemsHard);
  if (!story || !challenge) tableProblem = TEXT_TABLE_PROBLEM;
}

ProcGen::ParameterRange LevelLoader::ColumnRange(int j, bool challenge) {
  // Any other column number, even one outside the row, falls through to the isHard range, so
  // callers must pass a real column.
  if (j >= 0 && j < ProcGen::SHAPE_PARAMETERS) return ProcGen::PARAMETER_RANGES[static_cast<std::size_t>(j)];
  const GoalRanges& goals = challenge ? CHALLENGE_GOAL_RANGES : STORY_GOAL_RANGES;
  if (j == TIME_FACTOR) return goals.timeFactor;
  if (j == TIME_OFFSET) return goals.timeOffset;
  return goals.isHard;
}

std::string LevelLoader::RowProblem(const Row& row, bool challenge) {
  // The copy takes the cut values for the tests, while the messages print the numbers as they were
  // read.
  Row checked = row;
  for (int j = 0; j < COLUMNS; ++j) {
    float& v = checked[static_cast<std::size_t>(j)];
    // Truncate would turn NaN into 0, which could pass, so values that are not finite are left for
    // the range test to refuse.
    if (WholeColumn(j) && std::isfinite(v)) v = static_cast<float>(Truncate(v));
    const ProcGen::ParameterRange range = ColumnRange(j, challenge);
    // Written as a negated "and" because NaN fails every comparison and so is refused too.
    if (!(v >= range.min && v <= range.max))
      return fmt::format("column {} {} = {} is outside {} to {}", j, range.name,
                         row[static_cast<std::size_t>(j)], range.min, range.max);
  }
  // Each of these is the lower end of a pair whose upper end is the next column. Equal ends pass,
  // and cut values are compared: angles of 10.8 and 10.2 both become 10 and are in order.
  for (int j : {FLAG_ANGLE_MIN, FLAG_DIST_MIN, WIDTH_MIN, MIN_OBSTACLE_DIST}) {
    const auto lo = static_cast<std::size_t>(j);
    if (checked[lo] > checked[lo + 1])
      return fmt::format("column {} {} = {} is above column {} {} = {}", j, ColumnRange(j, challenge).name,
                         row[lo], j + 1, ColumnRange(j + 1, challenge).name, row[lo + 1]);
  }
  return {};
}

bool LevelLoader::CheckRows(const std::string& file, bool challenge, const std::vector<Row>& rows,
                            const std::vector<int>& lineNumbers, std::vector<std::string>& problems) {
  problems.assign(rows.size(), std::string());
  bool anyPlays = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    problems[i] = RowProblem(rows[i], challenge);
    if (problems[i].empty()) {
      anyPlays = true;
      continue;
    }
    const int line = i < lineNumbers.size() ? lineNumbers[i] : static_cast<int>(i) + 2;
    Log::ErrorF("Level table {}, run {} (line {}): {}; the run is refused", file, i, line, problems[i]);
  }
  return anyPlays;
}

bool LevelLoader::ReadFile(const std::filesystem::path& file, bool withNames, std::vector<Row>& rows,
                           std::vector<std::string>* names, std::vector<std::string>& problems) {
  // With an error code the check reports a file system failure as false instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    Log::ErrorF("Level table {} is missing", file.string());
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  // Copying an empty file sets the fail state on text, not on in, so such a file passes the next
  // test and is reported as holding no runs.
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    Log::ErrorF("Level table {} could not be read", file.string());
    return false;
  }
  std::vector<int> lineNumbers;
  ReadTable(text.str(), withNames, rows, names, &lineNumbers);
  if (rows.empty()) {
    Log::ErrorF("Level table {} holds no runs", file.string());
    return false;
  }
  // When every row is refused the table is emptied with its names and problems, so LevelCount
  // gives 0. One playable row is enough to keep them all.
  if (!CheckRows(file.string(), withNames, rows, lineNumbers, problems)) {
    Log::ErrorF("Level table {} holds no run that can be played", file.string());
    rows.clear();
    problems.clear();
    if (names != nullptr) names->clear();
    return false;
  }
  return true;
}

void LevelLoader::ReadTable(std::string_view text, bool withNames, std::vector<Row>& rows,
                            std::vector<std::string>* names, std::vector<int>* lineNumbers) {
  rows.clear();
  if (names != nullptr) names->clear();
  if (lineNumbers != nullptr) lineNumbers->clear();
  const std::vector<std::string_view> lines = Split(text, '\n');
  // The first line is the header. Every other line that holds anything is a run.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (Trim(lines[i]).empty()) continue;
    if (lineNumbers != nullptr) lineNumbers->push_back(static_cast<int>(i) + 1);
    const std::vector<std::string_view> fields = Split(lines[i], ',');
    // Starts as zeros, so columns missing from a short row stay 0 and the range check decides: a
    // story row without its time factor falls below the minimum of 0.1 and is refused. Numeric
    // fields past the 17th are ignored.
    Row row{};
    std::size_t numeric = fields.size();
    if (withNames) {
      // The last field is always the name, however many numbers come before it.
      numeric = fields.size() - 1;
      // One name is added per row, so names and rows share an index. Quotes have no meaning here:
      // a comma inside a name splits it, and only the last part is kept.
      if (names != nullptr) names->emplace_back(Trim(fields.back()));
    }
    numeric = std::min<std::size_t>(numeric, COLUMNS);
    for (std::size_t k = 0; k < numeric; ++k) row[k] = ConvertStringFloat(fields[k]);
    rows.push_back(row);
  }
}

float LevelLoader::ConvertStringFloat(const char* stringVal) {
  if (stringVal == nullptr) {
    Log::Warning(TEXT_NULL);
    return 0.0f;
  }
  return ConvertStringFloat(std::string_view(stringVal));
}

float LevelLoader::ConvertStringFloat(std::string_view stringVal) {
  std::string_view s = Trim(stringVal);
  bool negative = false;
  // The sign is taken off by hand because from_chars does not accept a plus. Demanding a digit or
  // dot next turns away a second sign, and also "inf" and "nan", which from_chars would read.
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Plain decimals only: digits with at most one dot, and an optional exponent.
  if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '.')) {
    Log::Warning(TEXT_NOT_A_FLOAT);
    return 0.0f;
  }
  double value = 0.0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // The whole field must be used up, so "12abc" is refused rather than read as 12.
  if (end != s.data() + s.size() || ec == std::errc::invalid_argument) {
    Log::Warning(TEXT_NOT_A_FLOAT);
    return 0.0f;
  }
  if (ec == std::errc::result_out_of_range) {
    // Too large overflows; too small is simply 0.
    const std::string copy(s);
    errno = 0;
    // from_chars leaves value unchanged when the number is out of range, so strtod tells the two
    // ends apart: 1e999 comes back infinite, 1e-999 as 0 or nearly so.
    value = std::strtod(copy.c_str(), nullptr);
    if (std::fabs(value) < 1.0) value = 0.0;
  }
  const float f = static_cast<float>(value);
  if (std::isinf(f) || std::isinf(value)) {
    Log::Warning(TEXT_OVERFLOW);
    return 0.0f;
  }
  return negative ? -f : f;
}

float LevelLoader::RoundTime(double t) {
  // nearbyint rounds halves to even in the default rounding mode.
  return static_cast<float>(std::nearbyint((t - 0.005) * 100.0) / 100.0);
}

// Every mountain except the challenge one, the endless one included, reads the story table.
const std::vector<LevelLoader::Row>& LevelLoader::CurrentTable() const {
  return MapSpawner::Current() == Mountain::challenge ? levelDetailsHard : levelDetails;
}

int LevelLoader::LevelCount() const {
  return static_cast<int>(CurrentTable().size());
}

const std::string& LevelLoader::RunProblem(int levelNum) const {
  const std::vector<std::string>& problems =
      MapSpawner::Current() == Mountain::challenge ? levelProblemsHard : levelProblems;
  if (levelNum < 0 || static_cast<std::size_t>(levelNum) >= problems.size()) return NO_PROBLEM;
  return problems[static_cast<std::size_t>(levelNum)];
}

float LevelLoader::GetLevelDetailWithIndex(int i, int j) const {
  const std::vector<Row>& table = CurrentTable();
  if (i < 0 || i >= static_cast<int>(table.size()) || j < 0 || j >= COLUMNS) {
    Log::ErrorF("Level table has no value at run {} column {}", i, j);
    return 0.0f;
  }
  return table[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
}

void LevelLoader::LoadLevel(int levelNum) {
  const Mountain mountain = MapSpawner::Current();
  const std::vector<Row>& table = CurrentTable();
  if (levelNum < 0 || levelNum >= static_cast<int>(table.size())) {
    Log::ErrorF("Run {} is not in the {} table ({} runs): it is not loaded", levelNum,
                MountainTableName(mountain), table.size());
    return;
  }
  const Row& row = table[static_cast<std::size_t>(levelNum)];
  GM* gm = GM::Instance();
  // Set before the refusal test, so RunProblem can be asked about the current run. After a refusal
  // the goals keep their earlier values.
  if (gm != nullptr) gm->currentLevel = levelNum;
  // A refused row lays nothing; the race shows the player the problem notice for this run.
  if (const std::string& problem = RunProblem(levelNum); !problem.empty()) {
    Log::ErrorF("Run {} of the {} table is refused ({}): it is not laid", levelNum,
                MountainTableName(mountain), problem);
    return;
  }

  ProcGen* generator = ProcGen::Instance();
  if (generator != nullptr) {
    generator->CreateRandomLevel(Truncate(row[SEED]), Truncate(row[NUM_OF_FLAGS]),
                                 Truncate(row[FLAG_ANGLE_MIN]), Truncate(row[FLAG_ANGLE_MAX]),
                                 Truncate(row[FLAG_DIST_MIN]), Truncate(row[FLAG_DIST_MAX]), row[WIDTH_MIN],
                                 row[WIDTH_MAX], row[MIN_OBSTACLE_DIST], row[MAX_OBSTACLE_DIST],
                                 Truncate(row[CHANCE_OF_ICE]), Truncate(row[CHANCE_OF_DEEP_SNOW]),
                                 Truncate(row[CHANCE_OF_TREE]), Truncate(row[CHANCE_OF_CLIFF]));
  }
  if (gm == nullptr) return;

  // Only this branch sets easyTimeRequired; a story run leaves it as it was.
  if (mountain == Mountain::challenge) {
    gm->easyTimeRequired = RoundTime(row[TIME_FACTOR]);
    gm->timeRequired = RoundTime(row[TIME_OFFSET]);
  } else {
    // Read after CreateRandomLevel has been called for this run. A par of 40 with factor 1.1 and
    // offset 2 gives a goal of 46; without a generator only the offset is left.
    const float par = generator != nullptr ? generator->APlusTime : 0.0f;
    const float goal = par * row[TIME_FACTOR] + row[TIME_OFFSET];
    gm->timeRequired = RoundTime(goal);
  }
  const ProgressManager* progress = ProgressManager::Instance();
  // With currentHighestLevel at 5, runs 0 to 4 get the time goal and run 5 does not. Without saved
  // progress no run does.
  gm->currentGoalIsTime = progress != nullptr && levelNum < progress->currentHighestLevel;
  gm->currentGoalAttempts = 0;
}

void LevelLoader::LoadEndlessLevel(bool isCrazyMode) {
  // No row has the number -1, so RunProblem answers empty and IsHardLevel false for it.
  if (GM* gm = GM::Instance()) gm->currentLevel = -1;
  if (ProcGen* generator = ProcGen::Instance()) generator->CreateEndlessLevel(isCrazyMode);
}

bool LevelLoader::IsHardLevel(int levelNum) const {
  const std::vector<Row>& table = CurrentTable();
  if (levelNum < 0 || levelNum >= static_cast<int>(table.size())) return false;
  // The range lets fractions through, but only exactly 1 counts: 0.5 is accepted and is not hard.
  return table[static_cast<std::size_t>(levelNum)][IS_HARD] == 1.0f;
}

std::string LevelLoader::HardLevelName(int levelNum) const {
  if (levelNum < 0 || levelNum >= static_cast<int>(levelHardNames.size())) {
    Log::ErrorF("Challenge run {} has no name: the table holds {} runs", levelNum, levelHardNames.size());
    return {};
  }
  return levelHardNames[static_cast<std::size_t>(levelNum)];
}

bool LevelLoader::ChallengeRowPlays(int challengeID) const {
  if (challengeID < 0 || challengeID >= static_cast<int>(levelDetailsHard.size())) return false;
  const auto i = static_cast<std::size_t>(challengeID);
  // A row without an entry in the problem list counts as playable.
  return i >= levelProblemsHard.size() || levelProblemsHard[i].empty();
}

float LevelLoader::ChallengeTimeEasy(int challengeID) const {
  // A run past the table, or a refused one, has the default goals.
  if (!ChallengeRowPlays(challengeID)) return DEFAULT_EASY_TIME;
  // Rounded as in LoadLevel, so the panel shows the same time the race asks for.
  return RoundTime(levelDetailsHard[static_cast<std::size_t>(challengeID)][TIME_FACTOR]);
}

float LevelLoader::ChallengeTimeGold(int challengeID) const {
  if (!ChallengeRowPlays(challengeID)) return DEFAULT_GOLD_TIME;
  return RoundTime(levelDetailsHard[static_cast<std::size_t>(challengeID)][TIME_OFFSET]);
}

}  // namespace fl
