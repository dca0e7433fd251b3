#pragma once
// The boards in PostgreSQL, shared by every service process pointed at the same database. Each request
// borrows a connection of the process's small pool; every statement is prepared on the connection when it
// is opened. The table is made once, under an advisory lock, so processes starting together do not race.

#include <condition_variable>
#include <mutex>
#include <vector>

#include "board/BoardStore.h"

namespace fl {

class PostgresBoardStore : public BoardStore {
 public:
  static std::unique_ptr<PostgresBoardStore> Open(const std::string& url, int connections,
                                                  std::string* error);
  ~PostgresBoardStore() override;

  std::optional<BoardStanding> Submit(const std::string& board, bool lowerIsBetter,
                                      const std::string& playerHash, const std::string& name,
                                      std::int64_t score, std::int64_t unixSeconds) override;
  std::optional<BoardView> Read(const std::string& board, bool lowerIsBetter, const std::string& playerHash,
                                int limit) override;
  std::optional<BoardOwnView> ReadOwn(const std::string& board, const std::string& playerHash) override;
  std::optional<std::int64_t> CountRows() override;
  const char* kind() const override { return "postgresql"; }

 private:
  class Lease;
  struct Connection;  // one libpqxx connection with the statements prepared on it
  PostgresBoardStore() = default;
  std::unique_ptr<Connection> Connect(std::string* error);

  std::string url_;
  int capacity_ = 0;
  int opened_ = 0;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace fl
