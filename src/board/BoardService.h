#pragma once
// The race board service: verified times of the daily race, the 40 challenge runs and the two endless
// runs. A submission carries the player's tape; the service replays it with the game's own headless race
// and keeps the time the replay gives (not the one the game claims), and only when the run finished
// without a miss. Everything else a client may send wrong gets a 4xx answer that says what, and nothing
// is stored.
//
//   POST /v1/daily/<day>/times        {"player", "name", "version", "run", "time", "tape"}
//   GET  /v1/daily/<day>/board?player=<id>
//   ... /v1/challenge/<0-39>/..., /v1/endless/<0|1>/... (scored by distance, farther first)
//
// The HTTP side (BoardServer) only routes; the answers are made here, so they can be tested without a
// socket.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardStore.h"
#include "board/RateLimiter.h"
#include "board/ReplayPool.h"

namespace fl {

class BoardStore;

struct BoardServiceOptions {
  float replayLimitSeconds = 300.0f;  // game time a tape may take
  double submissionsPerMinute = 6.0;  // each player's rate, and
  double submissionBurst = 6.0;       // how many at once
  // Today's day number (days since 1970-01-01 in UTC); the day clock by default.
  std::function<std::int64_t()> today;
};

struct BoardAnswer {
  int status = 200;
  std::string body;  // JSON
};

class BoardService {
 public:
  BoardService(BoardStore& store, ReplayPool& replays, BoardServiceOptions options);

  // `kind` is daily, challenge or endless; `key` the day, the run or the endless mode as written in the path.
  BoardAnswer Submit(const std::string& kind, const std::string& key, const std::string& body);
  BoardAnswer Read(const std::string& kind, const std::string& key, const std::string& player);

  // Replays refused or kept since the start, for the log and the load test.
  std::int64_t verified() const { return verified_; }
  // Reads answered from the rows held since the board's last change, and reads that fetched them again.
  std::int64_t cachedReads() const { return cachedReads_; }
  std::int64_t fetchedReads() const { return fetchedReads_; }

 private:
  struct Board;
  // A board's top rows as last read, with the version they were read at and each row's JSON as a
  // stranger and as its own player sees it. A read that finds the board still at that version (one
  // cheap look-up in the store, which every kept score raises, in whatever process) answers from these
  // and reads only the asking player's own row.
  struct HeldRows {
    std::int64_t version = 0;
    int players = 0;
    std::vector<std::string> rowPlayers;  // each row's player hash
    std::vector<std::string> plain;       // each row's JSON with "you": false
    std::vector<std::string> mine;        // ... and with "you": true
  };
  static std::shared_ptr<const HeldRows> Hold(const BoardView& view, bool byDistance);
  static std::string Answer(const Board& board, const HeldRows& rows, const std::string& playerHash,
                            const std::optional<BoardRow>& self);
  BoardAnswer Locate(const std::string& kind, const std::string& key, bool forWriting, Board* board) const;

  BoardStore& store_;
  ReplayPool& replays_;
  BoardServiceOptions options_;
  RateLimiter limiter_;
  std::atomic<std::int64_t> verified_{0};
  std::atomic<std::int64_t> cachedReads_{0};
  std::atomic<std::int64_t> fetchedReads_{0};
  std::mutex heldMutex_;
  std::map<std::string, std::shared_ptr<const HeldRows>> held_;
};

}  // namespace fl
