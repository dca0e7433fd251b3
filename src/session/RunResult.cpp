#include "session/RunResult.h"

#include <fmt/format.h>

#include "race/GM.h"
#include "skier/Player.h"
#include "world/MapSpawner.h"

namespace fl {

namespace {

const char* MountainName(Mountain m) {
  switch (m) {
    case Mountain::challenge:
      return "challenge";
    case Mountain::endless:
      return "endless";
    default:
      return "story";
  }
}

}  // namespace

double RunResult::CutToHundredths(float seconds) {
  // Adding zero turns a cut that came out as minus zero (a clock that never ran) into zero.
  return static_cast<double>(GM::CutToHundredths(seconds)) + 0.0;
}

std::string RunResult::Format() const {
  return fmt::format("RESULT mountain={} run={} finished={} missed={} crashed={} time={:.2f} goal={:.2f}",
                     mountain, run, finished ? 1 : 0, missed ? 1 : 0, crashed ? 1 : 0,
                     static_cast<double>(time) + 0.0, static_cast<double>(goal) + 0.0);
}

RunResult RunWatcher::Snapshot() const {
  RunResult r;
  r.mountain = MountainName(MapSpawner::Current());
  const GM* gm = GM::Instance();
  const Player* player = Player::Instance();
  if (gm == nullptr || player == nullptr) return r;
  r.run = gm->currentLevel;
  // The daily race is a story run, reported as the day's race.
  if (gm->dailyChallengeMode) r.mountain = "daily";
  // A finished run's time was cut by the race as it stopped the clock; cutting it again would take another
  // half hundredth off and disagree with the card.
  r.time = gm->raceComplete ? gm->raceTime : GM::CutToHundredths(gm->raceTime);
  r.goal = gm->timeRequired;
  r.crashed = player->hitObstacle;
  r.missed = player->missedFlag;
  r.finished = gm->raceComplete && !r.crashed && !r.missed;
  r.saveFailed = r.finished && gm->resultNotSaved;
  return r;
}

void RunWatcher::Look() {
  if (done_) return;
  RunResult r = Snapshot();
  if (r.finished || r.missed || r.crashed) {
    result_ = r;
    done_ = true;
  }
}

void RunWatcher::GiveUp() {
  if (done_) return;
  result_ = Snapshot();
  result_.finished = false;
  done_ = true;
}

}  // namespace fl
