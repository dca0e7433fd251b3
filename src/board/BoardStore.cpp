#include "board/BoardStore.h"

#include "board/PostgresBoardStore.h"
#include "board/SqliteBoardStore.h"

namespace fl {

std::unique_ptr<BoardStore> BoardStore::Open(const std::string& url, const std::filesystem::path& dataDir,
                                             std::string* error) {
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
    // Enough connections for the reads and writes one process answers at once; two processes stay within
    // PostgreSQL's default limit of 100.
    return PostgresBoardStore::Open(url, 48, error);
  }
  if (url.empty()) return SqliteBoardStore::Open(dataDir / "board.sqlite", error);
  if (url.rfind("sqlite:", 0) == 0 && url.size() > 7) return SqliteBoardStore::Open(url.substr(7), error);
  *error = "--db takes postgresql://... or sqlite:FILE (or nothing, for board.sqlite in the data folder)";
  return nullptr;
}

}  // namespace fl
