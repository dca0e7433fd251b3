/*
 * Shows the day's rows from the board service, with this machine's own rows as first view and
 * fallback. Load fills the menu from local_ and sends the request; Answer checks the reply and
 * parks the parsed rows in waiting_; Flush puts them on the menu once no race is in the way. A
 * failed or unreadable answer leaves the rows already shown.
 */
#include "online/ServiceDailyBoard.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "online/BoardClient.h"
#include "online/BoardLink.h"
#include "online/BoardWire.h"
#include "online/LeaderboardMenu.h"
#include "race/GM.h"

namespace fl {

// Fails on a bad top level or on a bad row it reads; out may then hold part of the rows, so use it
// on true alone. A bad "player" entry is passed over.
bool ServiceDailyBoard::Parse(const std::string& body, Rows& out) {
  using nlohmann::json;
  // The false turns exceptions off: bad text gives a discarded value, tested next.
  const json answer = json::parse(body, nullptr, false);
  if (answer.is_discarded() || !answer.is_object() || !answer.contains("rows") || !answer["rows"].is_array())
    return false;
  out = Rows{};
  auto row = [](const json& r, LeaderboardData& data) {
    if (!r.is_object() || !r.contains("place") || !r["place"].is_number_integer() || !r.contains("time") ||
        !r["time"].is_number())
      return false;
    const double time = r["time"].get<double>();
    if (!std::isfinite(time) || time < 0.0) return false;
    const std::string name = r.contains("name") && r["name"].is_string() ? r["name"].get<std::string>() : "?";
    data = LeaderboardData(r["place"].get<int>(), static_cast<float>(time), name);
    return true;
  };
  for (const json& r : answer["rows"]) {
    if (out.rows.size() >= static_cast<std::size_t>(LeaderboardMenu::MAX_LEADERBOARD_ENTRIES)) break;
    LeaderboardData data;
    if (!row(r, data)) return false;
    out.rows.push_back(std::move(data));
  }
  if (answer.contains("player") && answer["player"].is_object()) {
    LeaderboardData self;
    if (row(answer["player"], self)) {
      out.place = self.rank;
      out.time = self.score;
    }
  }
  return true;
}

void ServiceDailyBoard::Load(int day, bool social, LeaderboardMenu& menu) {
  // Something to see at once, and what stays if the board does not answer.
  local_.Load(day, social, menu);
  // Kept for Answer, which needs them later, so the menu has to outlive the wait.
  menu_ = &menu;
  day_ = day;
  link_.RequestDailyBoard(day);
}

void ServiceDailyBoard::Answer(const BoardReply& reply) {
  // A reply for another day's path is dropped, such as one asked for before the day changed.
  if (menu_ == nullptr || day_ < 0 || reply.board != BoardWire::DailyPath(day_)) return;
  if (reply.kind == BoardReply::Kind::BoardFailed) {
    Log::WarningF("Board: the day's rows could not be read (status {}); showing this machine's",
                  reply.status);
    return;
  }
  if (reply.kind != BoardReply::Kind::Board) return;
  Rows rows;
  if (!Parse(reply.body, rows)) {
    Log::Warning("Board: its answer held no rows we could read; showing this machine's");
    return;
  }
  waiting_ = std::move(rows);
  Flush();
}

// While a race holds them back, the rows stay in waiting_ for a later call.
void ServiceDailyBoard::Flush() {
  if (!waiting_ || menu_ == nullptr) return;
  // A race on the screen, started or waiting for its first touch, takes no new rows until it is over.
  if (const GM* gm = GM::Instance();
      gm != nullptr && gm->gameObject().activeInHierarchy() && !gm->raceComplete)
    return;
  menu_->DisplayScores(waiting_->rows);
  if (waiting_->place > 0) menu_->SetPlayerData(waiting_->place, waiting_->time);
  waiting_.reset();
}

}  // namespace fl
