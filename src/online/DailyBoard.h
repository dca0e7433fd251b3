#pragma once
// Where the daily leaderboard's rows come from. The leaderboard screen shows whatever rows it is given;
// a board loads the rows of one day (the friends or the global board) and keeps the player's times.
//
// The game's own board is LocalDailyBoard: the player's own daily times, kept in the preference store on
// this machine. Another board (a service shared by many players) takes its place through
// LeaderboardMenu::SetBoard, and the screen then says which board its rows come from (`Source`).
//
// A board answers on the main thread, at once or later, through the menu: DisplayScores with the rows,
// SetPlayerData with the player's own place, or ScoreLoadFailed; after it has stored an improved time it
// calls GM::ScoreSubmitComplete, which moves the player's row.

#include <string>

namespace fl {

class LeaderboardMenu;

class DailyBoard {
 public:
  virtual ~DailyBoard() = default;
  // What the screen's note says of the rows: "local" for the game's own, a service's name otherwise.
  virtual std::string Source() const = 0;
  // Loads the rows of day `day` (days since 1970 in UTC): the friends' board or the global one.
  virtual void Load(int day, bool social, LeaderboardMenu& menu) = 0;
  // Keeps a finished daily race's time for day `day`.
  virtual void Submit(int day, float time) = 0;

  // The board of a day: the two boards take turns, even days on the first.
  static const char* BoardName(int day) { return day % 2 == 0 ? "DailyRace1" : "DailyRace2"; }
};

}  // namespace fl
