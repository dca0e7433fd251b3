/*
 * Stores the player's times for a day as one preference string and plays them back to the menu.
 * Times reads and checks the string, Load turns the result into rows, and Submit adds a new time
 * and writes the whole string back. A time that beats the day's best is also reported to GM, after
 * the write.
 */
#include "online/LocalDailyBoard.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "online/LeaderboardMenu.h"
#include "online/SocialManager.h"
#include "race/GM.h"

namespace fl {

namespace {

// A race time worth keeping: a finite number of seconds within a day.
bool Plausible(float t) {
  return std::isfinite(t) && t > 0.0f && t < 86400.0f;
}

}  // namespace

std::string LocalDailyBoard::Key(int day) {
  return std::string("dailyBoard.") + BoardName(day);
}

// The first field is the day: "7;61.5;58.2" gives 58.2 and 61.5 for day 7, and nothing for day 9,
// which shares the key.
std::vector<float> LocalDailyBoard::Times(int day) {
  const std::string stored = Prefs::GetString(Key(day));
  std::vector<float> times;
  std::string_view rest(stored);
  bool first = true;
  while (!rest.empty()) {
    const size_t cut = rest.find(';');
    const std::string_view field = rest.substr(0, cut);
    // The last field has no ';' after it. Without this check npos + 1 would wrap to 0 and the loop
    // would read the same field for ever.
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    if (first) {
      first = false;
      int storedDay = -1;
      const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), storedDay);
      // Another day's list (the board's day two days ago) holds nothing of today.
      if (ec != std::errc() || end != field.data() + field.size() || storedDay != day) return {};
      continue;
    }
    float t = 0.0f;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), t);
    if (ec != std::errc() || end != field.data() + field.size() || !Plausible(t)) {
      Log::WarningF("The daily board \"{}\" holds a time that is not one (\"{}\"); it is left out", Key(day),
                    field);
      continue;
    }
    times.push_back(t);
  }
  std::sort(times.begin(), times.end());
  if (times.size() > static_cast<size_t>(LeaderboardMenu::MAX_LEADERBOARD_ENTRIES))
    times.resize(static_cast<size_t>(LeaderboardMenu::MAX_LEADERBOARD_ENTRIES));
  return times;
}

void LocalDailyBoard::Load(int day, bool /*social*/, LeaderboardMenu& menu) {
  const std::vector<float> times = Times(day);
  const SocialManager* social = SocialManager::Instance();
  const std::string name = social != nullptr ? social->GetPlayerName() : std::string("you");
  std::vector<LeaderboardData> rows;
  for (size_t i = 0; i < times.size(); ++i) rows.emplace_back(static_cast<int>(i) + 1, times[i], name);
  menu.DisplayScores(rows);
  // Comes after DisplayScores, which would otherwise undo the tint. The list is sorted, so its
  // front is the player's best and ranks 1.
  if (!times.empty()) menu.SetPlayerData(1, times.front());
}

void LocalDailyBoard::Submit(int day, float time) {
  if (!Plausible(time)) {
    Log::WarningF("A daily time of {} s is not kept", time);
    return;
  }
  std::vector<float> times = Times(day);
  // Compared before the new time joins the list, or it could be measured against itself. An equal
  // time is no improvement.
  const bool improved = times.empty() || time < times.front();
  times.push_back(time);
  std::sort(times.begin(), times.end());
  if (times.size() > static_cast<size_t>(LeaderboardMenu::MAX_LEADERBOARD_ENTRIES))
    times.resize(static_cast<size_t>(LeaderboardMenu::MAX_LEADERBOARD_ENTRIES));
  std::string stored = std::to_string(day);
  // Plain "{}" writes the shortest text that reads back as the same float, so rewriting the list
  // loses no precision.
  for (float t : times) stored += fmt::format(";{}", t);
  Prefs::SetString(Key(day), stored);
  Log::MessageF("Daily time {:.2f} kept on {} for day {}", time, BoardName(day), day);
  // The board has stored an improved time: the race moves the player's row.
  if (improved) {
    if (GM* gm = GM::Instance()) gm->ScoreSubmitComplete(0);
  }
}

}  // namespace fl
