#include "online/BoardLink.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "frontend/SceneManager.h"
#include "online/BoardWire.h"
#include "online/LeaderboardMenu.h"
#include "online/ServiceDailyBoard.h"
#include "skier/Player.h"

namespace fl {

BoardLink::BoardLink() = default;
// The scene ends with the screen and the link together; the screen asks its board nothing as it goes.
BoardLink::~BoardLink() = default;

void BoardLink::Start() {
  const std::string url = Prefs::GetString(BoardClient::URL_KEY);
  if (url.empty()) return;
  client_ = std::make_unique<BoardClient>(url);
  Log::MessageF("Board: daily race times go to {}", url);
  client_->ResendQueued();
  // The daily leaderboard shows the board's rows from now on.
  rows_ = std::make_unique<ServiceDailyBoard>(*this);
  if (LeaderboardMenu* menu = LeaderboardMenu::Instance()) menu->SetBoard(rows_.get());
}

void BoardLink::Update() {
  if (!client_) return;
  for (const BoardReply& reply : client_->Poll()) {
    if (rows_) rows_->Answer(reply);
    if (onReply) onReply(reply);
  }
  if (rows_) rows_->Flush();
}

void BoardLink::LateUpdate() {
  // After this frame's delayed calls, one of which lets the skier start: the tape's first frame is the
  // next, as a replay's first frame is the first its skier may start in.
  if (!tapeOnStart_) return;
  const Player* player = Player::Instance();
  if (player == nullptr || !player->canStart) return;
  tapeOnStart_ = false;
  if (client_ && beginTape && day_ >= 0) beginTape();
}

void BoardLink::DailyRaceStarting(int day, int run) {
  day_ = day;
  run_ = run;
  tapeOnStart_ = false;
  if (client_ && beginTape) beginTape();
}

void BoardLink::DailyRaceRetried() {
  if (!client_ || day_ < 0) return;
  const SceneManager* flow = SceneManager::Instance();
  // The last try's tape ends here; the next begins when the skier may start.
  if (takeTape) takeTape();
  if (flow != nullptr && flow->changingScenes) {
    day_ = -1;
    return;
  }
  tapeOnStart_ = true;
}

void BoardLink::DailyRaceFinished(float time) {
  if (!client_ || day_ < 0) return;
  const std::string tape = takeTape ? takeTape() : std::string();
  if (tape.empty()) {
    Log::Warning("Board: the daily race was not recorded, so its time stays on this device");
    return;
  }
  client_->Submit(BoardSubmission{BoardWire::DailyPath(day_), run_, time, tape});
}

void BoardLink::RequestDailyBoard(int day) {
  if (client_) client_->RequestBoard(BoardWire::DailyPath(day));
}

}  // namespace fl
