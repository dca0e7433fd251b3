#pragma once
// The boards in one SQLite file (WAL): the embedded default, for a board among friends on one machine.
// One connection writes; a few more read side by side, since WAL lets readers go on while a write
// commits, so board reads do not queue behind the submissions.

#include <atomic>
#include <mutex>
#include <vector>

#include "board/BoardStore.h"

namespace fl {

class SqliteBoardStore : public BoardStore {
 public:
  static constexpr int READERS = 4;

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
  struct Connection;
  SqliteBoardStore() = default;

  std::vector<std::unique_ptr<Connection>> connections_;  // the writer first, then the readers
  std::atomic<unsigned> nextReader_{0};
};

}  // namespace fl
