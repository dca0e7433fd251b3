#pragma once
// The daily leaderboard from the race board service: the screen shows the player's own times of this
// machine at once, asks the board for the day's rows, and replaces them with the board's when they come.
// If the board cannot be reached the local rows stay. Every time is kept locally too (the board gets it
// through its own queue, with the tape), so a time is never lost with the network.

#include <optional>
#include <string>
#include <vector>

#include "online/DailyBoard.h"
#include "online/LeaderboardData.h"
#include "online/LocalDailyBoard.h"

namespace fl {

class BoardLink;
struct BoardReply;

class ServiceDailyBoard : public DailyBoard {
 public:
  explicit ServiceDailyBoard(BoardLink& link) : link_(link) {}

  std::string Source() const override { return "THE RACE BOARD"; }
  void Load(int day, bool social, LeaderboardMenu& menu) override;
  void Submit(int day, float time) override { local_.Submit(day, time); }
  // An answer of the board: the day's rows go on the menu that asked for them - but never while a race
  // is on the screen before its end: the rows would come at a moment the network picks, and a screen that
  // changes under the skier must not differ between the run and its replay. They wait for the race's end
  // (Flush).
  void Answer(const BoardReply& reply);
  // Shows rows that waited, once no race is under way; every frame.
  void Flush();

  // The board's rows and the player's own place and time (place 0: none) from its JSON answer; false
  // when the answer is not one.
  struct Rows {
    std::vector<LeaderboardData> rows;
    int place = 0;
    float time = 0.0f;
  };
  static bool Parse(const std::string& body, Rows& out);

 private:
  BoardLink& link_;
  LocalDailyBoard local_;
  LeaderboardMenu* menu_ = nullptr;
  int day_ = -1;
  std::optional<Rows> waiting_;
};

}  // namespace fl
