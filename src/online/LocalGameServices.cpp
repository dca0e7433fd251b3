/*
 * Keeps achievement progress and board scores in the preference store. The report methods read the
 * stored record, merge the new value and write it back whole, and they refuse until SignIn has set
 * signedIn_; the static readers work without it. What is stored is checked as it is read, so a
 * damaged score is dropped and a percent is brought into 0 to 100.
 */
#include "online/LocalGameServices.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "progress/PrefsX.h"

namespace fl {

namespace {

constexpr const char* ACHIEVEMENTS_KEY = "servicesAchievements";

// Accepts the text when all of it is one number: "12" passes, "12x" and an empty text do not.
bool ReadInt(std::string_view text, std::int64_t& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

bool LocalGameServices::SignIn() {
  signedIn_ = true;
  Log::MessageF("Signed in to the local game services as {}", PlayerName());
  return true;
}

std::string LocalGameServices::PlayerName() {
  std::string name = Prefs::GetString(PLAYER_NAME_KEY, DEFAULT_PLAYER_NAME);
  return name.empty() ? std::string(DEFAULT_PLAYER_NAME) : name;
}

std::vector<float> LocalGameServices::AchievementPercents() {
  std::vector<float> percents = PrefsX::GetFloatArray(ACHIEVEMENTS_KEY, 0.0f, ACHIEVEMENTS);
  // A stored list of another length is cut or filled to 30, which keeps ReportProgress's index in
  // range.
  percents.resize(ACHIEVEMENTS, 0.0f);
  for (float& p : percents) {
    if (!(p >= 0.0f)) p = 0.0f;  // not a number reads as nothing done
    p = std::min(p, 100.0f);
  }
  return percents;
}

bool LocalGameServices::ReportProgress(int achievement, float percent) {
  if (!signedIn_ || achievement < 0 || achievement >= ACHIEVEMENTS) return false;
  std::vector<float> percents = AchievementPercents();
  float& p = percents[static_cast<size_t>(achievement)];
  // Progress does not go back: 40 after 60 leaves 60. The argument order matters too: with it, a
  // percent that is not a number leaves p as it was.
  p = std::max(p, std::min(percent, 100.0f));
  PrefsX::SetFloatArray(ACHIEVEMENTS_KEY, percents);
  return true;
}

// 3 of 12 steps is reported as 25 percent. A total of zero or less is refused before it can be
// divided by.
bool LocalGameServices::Increment(int achievement, int steps, int totalSteps) {
  if (totalSteps <= 0) return false;
  // The steps given are the achievement's whole count so far, so the service keeps the larger.
  return ReportProgress(achievement, 100.0f * static_cast<float>(std::clamp(steps, 0, totalSteps)) /
                                         static_cast<float>(totalSteps));
}

// The prefix is 12 characters long, so board[12] is the one after it: "leaderboard_3" is
// lower-is-better, "leaderboard_x" is not.
bool LocalGameServices::LowerIsBetter(std::string_view board) {
  return board.substr(0, 12) == "leaderboard_" && board.size() > 12 && board[12] >= '0' && board[12] <= '9';
}

std::string LocalGameServices::BoardKey(std::string_view board) {
  return fmt::format("servicesBoard.{}", board);
}

std::vector<LocalGameServices::Score> LocalGameServices::Scores(std::string_view board) {
  const std::string stored = Prefs::GetString(BoardKey(board));
  std::vector<Score> scores;
  std::string_view rest(stored);
  while (!rest.empty()) {
    const size_t cut = rest.find(';');
    const std::string_view entry = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    const size_t at = entry.find('@');
    Score s;
    if (at == std::string_view::npos || !ReadInt(entry.substr(0, at), s.value) ||
        !ReadInt(entry.substr(at + 1), s.unixSeconds)) {
      Log::WarningF("The board \"{}\" holds an entry that is not a score (\"{}\"); it is left out", board,
                    entry);
      continue;
    }
    scores.push_back(s);
  }
  const bool lower = LowerIsBetter(board);
  std::stable_sort(scores.begin(), scores.end(), [lower](const Score& a, const Score& b) {
    return lower ? a.value < b.value : a.value > b.value;
  });
  if (scores.size() > static_cast<size_t>(BOARD_ENTRIES)) scores.resize(static_cast<size_t>(BOARD_ENTRIES));
  return scores;
}

// The new score goes in last and the sort is stable, so it lands behind equal ones already kept.
// An eleventh score worse than the ten kept is cut off, and the answer is still true.
bool LocalGameServices::ReportScore(std::string_view board, std::int64_t score) {
  if (!signedIn_) return false;
  std::vector<Score> scores = Scores(board);
  scores.push_back({score, Clock::UnixSeconds()});
  const bool lower = LowerIsBetter(board);
  std::stable_sort(scores.begin(), scores.end(), [lower](const Score& a, const Score& b) {
    return lower ? a.value < b.value : a.value > b.value;
  });
  if (scores.size() > static_cast<size_t>(BOARD_ENTRIES)) scores.resize(static_cast<size_t>(BOARD_ENTRIES));
  std::string stored;
  for (const Score& s : scores)
    stored += fmt::format("{}{}@{}", stored.empty() ? "" : ";", s.value, s.unixSeconds);
  Prefs::SetString(BoardKey(board), stored);
  return true;
}

}  // namespace fl
