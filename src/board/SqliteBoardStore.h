#pragma once
// The boards in one SQLite file (WAL): the embedded default, for a board among friends on one machine.
// One connection writes; a pool of others reads side by side, since WAL lets readers go on while a write
// commits, so board reads do not queue behind the submissions.

#include <condition_variable>
#include <mutex>
#include <vector>

#include "board/BoardStore.h"

namespace fl {

class SqliteBoardStore : public BoardStore {
 public:
  // Reader connections at most, opened as reads need them.
  static constexpr int MAX_READERS = 16;

  // Nothing, with `error` set, when the file cannot be opened or its table made.
  static std::unique_ptr<SqliteBoardStore> Open(const std::filesystem::path& file, std::string* error);
  ~SqliteBoardStore() override;

  std::optional<BoardStanding> Submit(const std::string& board, bool lowerIsBetter,
                                      const std::string& playerHash, const std::string& name,
                                      std::int64_t score, std::int64_t unixSeconds) override;
  std::optional<BoardView> Read(const std::string& board, bool lowerIsBetter, const std::string& playerHash,
                                int limit) override;
  std::optional<BoardOwnView> ReadOwn(const std::string& board, const std::string& playerHash) override;
  std::optional<std::int64_t> CountRows() override;
  const char* kind() const override { return "sqlite"; }

 private:
  struct Connection;
  class ReaderLease;
  SqliteBoardStore() = default;

  std::filesystem::path file_;
  std::unique_ptr<Connection> writer_;
  std::mutex readersMutex_;
  std::condition_variable readerFreed_;
  std::vector<std::unique_ptr<Connection>> readers_;
  std::vector<Connection*> freeReaders_;
};

}  // namespace fl
