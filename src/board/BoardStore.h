#pragma once
// Where the boards keep their rows: one best score per player and board. Scores are whole numbers, the
// board's order decides which is better (a race time in hundredths of a second, lower first; an endless
// distance in metres, higher first). Players are known only by the hash of their id.
//
// Two stores: SQLite in a file of the service's data folder, for one service process, and PostgreSQL,
// which several service processes share behind a load balancer. Both use prepared statements only, and
// both answer from one statement set, so they rank alike.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fl {

struct BoardRow {
  int place = 0;       // 1 is the best; equal scores share a place
  std::string player;  // the hash of the player's id
  std::string name;
  std::int64_t score = 0;
  bool self = false;  // the row of the player who asked
};

struct BoardStanding {
  int place = 0;
  std::int64_t best = 0;  // the player's best score on the board (perhaps an earlier one)
  bool improved = false;  // the submitted score became the player's best
};

struct BoardView {
  std::vector<BoardRow> rows;    // the top rows, best first
  std::optional<BoardRow> self;  // the asking player's row, wherever it stands
  int players = 0;
  std::int64_t version = 0;  // the board's version these were read at (0: no score kept yet)
};

// A player's own row and the board's version, read together.
struct BoardOwnView {
  std::optional<BoardRow> self;
  std::int64_t version = 0;
};

class BoardStore {
 public:
  virtual ~BoardStore() = default;

  // Keeps `score` when it beats the player's best on `board` (or is the first), under `name`.
  // Nothing when the store failed (logged).
  virtual std::optional<BoardStanding> Submit(const std::string& board, bool lowerIsBetter,
                                              const std::string& playerHash, const std::string& name,
                                              std::int64_t score, std::int64_t unixSeconds) = 0;
  // The best `limit` rows and the player's own row (none when the player has no row or gave no id).
  virtual std::optional<BoardView> Read(const std::string& board, bool lowerIsBetter,
                                        const std::string& playerHash, int limit) = 0;
  // The player's own row (none without one, or without an id) and the board's version, in one snapshot:
  // what a read needs besides the top rows when it holds the rows of that version already.
  virtual std::optional<BoardOwnView> ReadOwn(const std::string& board, const std::string& playerHash) = 0;
  // Every row of every board (tests and the load test check that nothing else was stored).
  virtual std::optional<std::int64_t> CountRows() = 0;
  virtual const char* kind() const = 0;

  // "postgresql://..." (or "postgres://...") opens PostgreSQL; empty opens "board.sqlite" in `dataDir`;
  // "sqlite:PATH" a SQLite file elsewhere. Nothing, with `error` set, when the store cannot be opened.
  static std::unique_ptr<BoardStore> Open(const std::string& url, const std::filesystem::path& dataDir,
                                          std::string* error);
};

}  // namespace fl
