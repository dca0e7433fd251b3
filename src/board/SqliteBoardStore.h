#pragma once
// The boards in one SQLite file (WAL, one connection behind a lock): the embedded default, for a board
// among friends on one machine.

#include <mutex>

#include "board/BoardStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fl {

class SqliteBoardStore : public BoardStore {
 public:
  // Nothing, with `error` set, when the file cannot be opened or its table made.
  static std::unique_ptr<SqliteBoardStore> Open(const std::filesystem::path& file, std::string* error);
  ~SqliteBoardStore() override;

  std::optional<BoardStanding> Submit(const std::string& board, bool lowerIsBetter,
                                      const std::string& playerHash, const std::string& name,
                                      std::int64_t score, std::int64_t unixSeconds) override;
  std::optional<BoardView> Read(const std::string& board, bool lowerIsBetter, const std::string& playerHash,
                                int limit) override;
  std::optional<std::int64_t> CountRows() override;
  const char* kind() const override { return "sqlite"; }

 private:
  struct Statement;
  SqliteBoardStore() = default;
  bool Prepare(std::string* error);
  std::optional<BoardRow> Own(const std::string& board, bool lowerIsBetter, const std::string& playerHash);

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* own_ = nullptr;
  sqlite3_stmt* better_ = nullptr;
  sqlite3_stmt* top_ = nullptr;
  sqlite3_stmt* players_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace fl
