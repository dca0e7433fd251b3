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
  if (v >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

const char* MountainTableName(Mountain m) {
  return m == Mountain::challenge ? "challenge" : "story";
}

}  // namespace

void LevelLoader::Awake() {
  DontDestroyOnLoad(gameObject());
  LoadTables();
}

void LevelLoader::LoadTables() {
  levelDetails.clear();
  levelDetailsHard.clear();
  levelHardNames.clear();
  tableProblem.clear();
  const bool story = ReadFile(levelFile, false, levelDetails, nullptr);
  const bool challenge = ReadFile(hardLevelFile, true, levelDetailsHard, &levelHardNames);
  if (!story || !challenge) tableProblem = TEXT_TABLE_PROBLEM;
}

bool LevelLoader::ReadFile(const std::filesystem::path& file, bool withNames, std::vector<Row>& rows,
                           std::vector<std::string>* names) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    Log::ErrorF("Level table {} is missing", file.string());
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    Log::ErrorF("Level table {} could not be read", file.string());
    return false;
  }
  ReadTable(text.str(), withNames, rows, names);
  if (rows.empty()) {
    Log::ErrorF("Level table {} holds no runs", file.string());
    return false;
  }
  return true;
}

void LevelLoader::ReadTable(std::string_view text, bool withNames, std::vector<Row>& rows,
                            std::vector<std::string>* names) {
  rows.clear();
  if (names != nullptr) names->clear();
  const std::vector<std::string_view> lines = Split(text, '\n');
  // The first line is the header. Every other line is a run, an empty last line included.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> fields = Split(lines[i], ',');
    Row row{};
    std::size_t numeric = fields.size();
    if (withNames) {
      // The last field is always the name, however many numbers come before it.
      numeric = fields.size() - 1;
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
  if (end != s.data() + s.size() || ec == std::errc::invalid_argument) {
    Log::Warning(TEXT_NOT_A_FLOAT);
    return 0.0f;
  }
  if (ec == std::errc::result_out_of_range) {
    // Too large overflows; too small is simply 0.
    const std::string copy(s);
    errno = 0;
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

const std::vector<LevelLoader::Row>& LevelLoader::CurrentTable() const {
  return MapSpawner::Current() == Mountain::challenge ? levelDetailsHard : levelDetails;
}

int LevelLoader::LevelCount() const {
  return static_cast<int>(CurrentTable().size());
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
  if (gm != nullptr) gm->currentLevel = levelNum;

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

  if (mountain == Mountain::challenge) {
    gm->easyTimeRequired = RoundTime(row[TIME_FACTOR]);
    gm->timeRequired = RoundTime(row[TIME_OFFSET]);
  } else {
    const float par = generator != nullptr ? generator->APlusTime : 0.0f;
    const float goal = par * row[TIME_FACTOR] + row[TIME_OFFSET];
    gm->timeRequired = RoundTime(goal);
  }
  const ProgressManager* progress = ProgressManager::Instance();
  gm->currentGoalIsTime = progress != nullptr && levelNum < progress->currentHighestLevel;
  gm->currentGoalAttempts = 0;
}

void LevelLoader::LoadEndlessLevel(bool isCrazyMode) {
  if (GM* gm = GM::Instance()) gm->currentLevel = -1;
  if (ProcGen* generator = ProcGen::Instance()) generator->CreateEndlessLevel(isCrazyMode);
}

bool LevelLoader::IsHardLevel(int levelNum) const {
  const std::vector<Row>& table = CurrentTable();
  if (levelNum < 0 || levelNum >= static_cast<int>(table.size())) return false;
  return table[static_cast<std::size_t>(levelNum)][IS_HARD] == 1.0f;
}

std::string LevelLoader::HardLevelName(int levelNum) const {
  if (levelNum < 0 || levelNum >= static_cast<int>(levelHardNames.size())) {
    Log::ErrorF("Challenge run {} has no name: the table holds {} runs", levelNum, levelHardNames.size());
    return {};
  }
  return levelHardNames[static_cast<std::size_t>(levelNum)];
}

float LevelLoader::ChallengeTimeEasy(int challengeID) const {
  if (challengeID < 0 || challengeID >= static_cast<int>(levelDetailsHard.size())) return DEFAULT_EASY_TIME;
  return RoundTime(levelDetailsHard[static_cast<std::size_t>(challengeID)][TIME_FACTOR]);
}

float LevelLoader::ChallengeTimeGold(int challengeID) const {
  if (challengeID < 0 || challengeID >= static_cast<int>(levelDetailsHard.size())) return DEFAULT_GOLD_TIME;
  return RoundTime(levelDetailsHard[static_cast<std::size_t>(challengeID)][TIME_OFFSET]);
}

}  // namespace fl
