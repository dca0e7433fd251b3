#pragma once
// The game's link to the race board: made with the managers, it opens the board's client when the
// "board" setting holds an address (empty: the local board only), sends the times queued by an earlier
// game at start, sends the daily race's time with its tape when the race finishes, and hands the board's
// answers to whoever shows them (the leaderboard screen sets `onReply`).
//
// The tape itself is recorded by whatever drives the game (the session layer sets `beginTape` and
// `takeTape`), since the game's own folders do not hold the tape format.

#include <functional>
#include <memory>
#include <string>

#include "foundation/Singleton.h"
#include "online/BoardClient.h"

namespace fl {

class ServiceDailyBoard;

class BoardLink : public Singleton<BoardLink> {
 public:
  static constexpr const char* TypeName = "BoardLink";

  std::function<void()> beginTape;
  std::function<std::string()> takeTape;
  // Every answer of the board, on the main thread.
  std::function<void(const BoardReply&)> onReply;

  BoardLink();
  ~BoardLink() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // The board is set and its client running.
  bool online() const { return client_ != nullptr; }
  BoardClient* client() { return client_.get(); }

  // The screen flow opens the daily race of `day` (run `run`): its tape starts.
  void DailyRaceStarting(int day, int run);
  // The daily race is tried again (the card's retry, a missed gate, a crash): a new tape starts, since
  // every try is sent, from the frame the skier may start (as a fresh race's skier may at once, which is
  // how the board's replay begins). The screen flow going back to the map only ends the tape.
  void DailyRaceRetried();
  // The daily race finished in `time`: queued and sent with its tape. Nothing without a board or a tape.
  void DailyRaceFinished(float time);
  // Asks for the rows of the day's board; the answer comes through `onReply`.
  void RequestDailyBoard(int day);

 private:
  std::unique_ptr<BoardClient> client_;
  // The leaderboard screen's rows from the board, set on the screen while the board is set.
  std::unique_ptr<ServiceDailyBoard> rows_;
  int day_ = -1;
  int run_ = -1;
  bool tapeOnStart_ = false;  // a retried try's tape begins once the skier may start
};

}  // namespace fl
