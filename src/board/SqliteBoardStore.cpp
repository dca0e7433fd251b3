#include "board/SqliteBoardStore.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include "board/BoardStatements.h"
#include "engine/core/Log.h"

namespace fl {

namespace {

// Binds the text or number to the statement's parameter named "$<n>" (the statements number theirs).
bool Bind(sqlite3_stmt* s, int n, const std::string& text) {
  const int i = sqlite3_bind_parameter_index(s, fmt::format("${}", n).c_str());
  return i > 0 &&
         sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}
bool Bind(sqlite3_stmt* s, int n, std::int64_t value) {
  const int i = sqlite3_bind_parameter_index(s, fmt::format("${}", n).c_str());
  return i > 0 && sqlite3_bind_int64(s, i, value) == SQLITE_OK;
}

// Leaves the statement ready for its next use however this one ended.
struct Using {
  explicit Using(sqlite3_stmt* s) : s(s) {}
  ~Using() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
  sqlite3_stmt* s;
};

std::string Text(sqlite3_stmt* s, int column) {
  const unsigned char* t = sqlite3_column_text(s, column);
  return t != nullptr ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(s, column))
                      : std::string();
}

}  // namespace

std::unique_ptr<SqliteBoardStore> SqliteBoardStore::Open(const std::filesystem::path& file,
                                                         std::string* error) {
  std::unique_ptr<SqliteBoardStore> store(new SqliteBoardStore());
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (sqlite3_open_v2(file.c_str(), &store->db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    *error = fmt::format("could not open the board file \"{}\": {}", file.string(),
                         store->db_ != nullptr ? sqlite3_errmsg(store->db_) : "out of memory");
    return nullptr;
  }
  // A second service process on the same file waits for the other's write instead of failing at once.
  sqlite3_busy_timeout(store->db_, 5000);
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                          BoardStatements::CREATE_TABLE, BoardStatements::CREATE_INDEX}) {
    char* message = nullptr;
    if (sqlite3_exec(store->db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      *error = fmt::format("could not set up the board file \"{}\": {}", file.string(),
                           message != nullptr ? message : "unknown error");
      sqlite3_free(message);
      return nullptr;
    }
  }
  if (!store->Prepare(error)) return nullptr;
  return store;
}

bool SqliteBoardStore::Prepare(std::string* error) {
  const std::pair<sqlite3_stmt**, const char*> all[] = {{&upsert_, BoardStatements::UPSERT},
                                                        {&own_, BoardStatements::OWN},
                                                        {&better_, BoardStatements::BETTER},
                                                        {&top_, BoardStatements::TOP},
                                                        {&players_, BoardStatements::PLAYERS},
                                                        {&all_, BoardStatements::ALL_ROWS},
                                                        {&begin_, "BEGIN IMMEDIATE"},
                                                        {&commit_, "COMMIT"},
                                                        {&rollback_, "ROLLBACK"}};
  for (const auto& [statement, sql] : all) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
      *error = fmt::format("could not prepare \"{}\": {}", sql, sqlite3_errmsg(db_));
      return false;
    }
  }
  return true;
}

SqliteBoardStore::~SqliteBoardStore() {
  for (sqlite3_stmt* s : {upsert_, own_, better_, top_, players_, all_, begin_, commit_, rollback_})
    sqlite3_finalize(s);
  sqlite3_close(db_);
}

std::optional<BoardRow> SqliteBoardStore::Own(const std::string& board, bool lowerIsBetter,
                                              const std::string& playerHash) {
  BoardRow row;
  std::int64_t key = 0;
  {
    Using use(own_);
    if (!Bind(own_, 1, board) || !Bind(own_, 2, playerHash)) return std::nullopt;
    if (sqlite3_step(own_) != SQLITE_ROW) return std::nullopt;
    row.name = Text(own_, 0);
    key = sqlite3_column_int64(own_, 1);
    row.score = sqlite3_column_int64(own_, 2);
  }
  (void)lowerIsBetter;
  Using use(better_);
  if (!Bind(better_, 1, board) || !Bind(better_, 2, key) || sqlite3_step(better_) != SQLITE_ROW)
    return std::nullopt;
  row.place = static_cast<int>(sqlite3_column_int64(better_, 0)) + 1;
  row.self = true;
  return row;
}

std::optional<BoardStanding> SqliteBoardStore::Submit(const std::string& board, bool lowerIsBetter,
                                                      const std::string& playerHash, const std::string& name,
                                                      std::int64_t score, std::int64_t unixSeconds) {
  std::lock_guard lock(mutex_);
  // The write and the place read after it are one transaction, so the place is the one the write made.
  if (Using use(begin_); sqlite3_step(begin_) != SQLITE_DONE) {
    Log::ErrorF("Board store: could not begin a write: {}", sqlite3_errmsg(db_));
    return std::nullopt;
  }
  bool ok = false;
  int changes = 0;
  {
    Using use(upsert_);
    ok = Bind(upsert_, 1, board) && Bind(upsert_, 2, playerHash) && Bind(upsert_, 3, name) &&
         Bind(upsert_, 4, lowerIsBetter ? score : -score) && Bind(upsert_, 5, score) &&
         Bind(upsert_, 6, unixSeconds) && sqlite3_step(upsert_) == SQLITE_DONE;
    changes = sqlite3_changes(db_);
  }
  std::optional<BoardRow> own = ok ? Own(board, lowerIsBetter, playerHash) : std::nullopt;
  if (!own) {
    Log::ErrorF("Board store: could not keep a score on {}: {}", board, sqlite3_errmsg(db_));
    Using use(rollback_);
    sqlite3_step(rollback_);
    return std::nullopt;
  }
  if (Using use(commit_); sqlite3_step(commit_) != SQLITE_DONE) {
    Log::ErrorF("Board store: could not commit a score on {}: {}", board, sqlite3_errmsg(db_));
    Using undo(rollback_);
    sqlite3_step(rollback_);
    return std::nullopt;
  }
  return BoardStanding{own->place, own->score, changes > 0};
}

std::optional<BoardView> SqliteBoardStore::Read(const std::string& board, bool lowerIsBetter,
                                                const std::string& playerHash, int limit) {
  std::lock_guard lock(mutex_);
  BoardView view;
  {
    Using use(top_);
    if (!Bind(top_, 1, board) || !Bind(top_, 2, static_cast<std::int64_t>(limit))) return std::nullopt;
    std::int64_t previousKey = 0;
    int rc = 0;
    while ((rc = sqlite3_step(top_)) == SQLITE_ROW) {
      BoardRow row;
      const std::string player = Text(top_, 0);
      row.name = Text(top_, 1);
      const std::int64_t key = sqlite3_column_int64(top_, 2);
      row.score = sqlite3_column_int64(top_, 3);
      // Equal scores share a place, as the place of a single player's row counts only the better ones.
      row.place = !view.rows.empty() && key == previousKey ? view.rows.back().place
                                                           : static_cast<int>(view.rows.size()) + 1;
      row.self = !playerHash.empty() && player == playerHash;
      previousKey = key;
      view.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
      Log::ErrorF("Board store: could not read {}: {}", board, sqlite3_errmsg(db_));
      return std::nullopt;
    }
  }
  {
    Using use(players_);
    if (!Bind(players_, 1, board) || sqlite3_step(players_) != SQLITE_ROW) return std::nullopt;
    view.players = static_cast<int>(sqlite3_column_int64(players_, 0));
  }
  if (!playerHash.empty()) view.self = Own(board, lowerIsBetter, playerHash);
  return view;
}

std::optional<std::int64_t> SqliteBoardStore::CountRows() {
  std::lock_guard lock(mutex_);
  Using use(all_);
  if (sqlite3_step(all_) != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int64(all_, 0);
}

}  // namespace fl
