/*
 * Keeps ranked scores in an SQLite file through connections that each hold their own prepared
 * statements. The single writer is opened first and creates the tables; submissions and the row
 * count share it under its mutex, while board reads borrow a reader through a lease that hands it
 * back on return. Results are copied out of a statement before its guard resets it. Ranking goes
 * by a sort key in which smaller is better, and a place is one more than the number of better
 * rows.
 */
#include "board/SqliteBoardStore.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include "board/BoardStatements.h"
#include "engine/core/Log.h"

namespace fl {

namespace {

// Binds the text or number to the statement's parameter named "$<n>" (the statements number theirs).
bool Bind(sqlite3_stmt* s, int n, const std::string& text) {
  // The index is looked up by name because SQLite numbers such parameters by first appearance, so
  // "$2" need not be parameter 2. An unknown name gives 0, which makes the bind fail.
  const int i = sqlite3_bind_parameter_index(s, fmt::format("${}", n).c_str());
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string need not outlive this
  // call.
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
    // A statement left in the middle of its rows would keep its read open. Reset does not clear
    // the parameters, so that is a step of its own.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
  sqlite3_stmt* s;
};

std::string Text(sqlite3_stmt* s, int column) {
  // The length is asked for after the text, so it counts the bytes of the UTF-8 form just fetched.
  // The pointer dies at the next step or reset, hence the copy; NULL becomes an empty string.
  const unsigned char* t = sqlite3_column_text(s, column);
  return t != nullptr ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(s, column))
                      : std::string();
}

}  // namespace

// One connection with the statements prepared on it, used by one request at a time.
struct SqliteBoardStore::Connection {
  // Locked by the methods that use the writer; a reader is kept to one request by its lease
  // instead.
  std::mutex mutex;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* own = nullptr;
  sqlite3_stmt* better = nullptr;
  sqlite3_stmt* top = nullptr;
  sqlite3_stmt* players = nullptr;
  sqlite3_stmt* all = nullptr;
  sqlite3_stmt* bump = nullptr;
  sqlite3_stmt* version = nullptr;
  sqlite3_stmt* ownAndVersion = nullptr;
  // A plain BEGIN takes no lock until the first read, while BEGIN IMMEDIATE claims the write lock
  // at once, so waiting for another writer happens there and not halfway through a submission.
  sqlite3_stmt* readBegin = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;

  ~Connection() {
    // Statements go before the connection, since sqlite3_close refuses to close while one is left.
    // Finalizing a null pointer does nothing, so this also clears up after an Open that stopped
    // halfway.
    for (sqlite3_stmt* s : {upsert, own, better, top, players, all, bump, version, ownAndVersion, readBegin,
                            begin, commit, rollback})
      sqlite3_finalize(s);
    sqlite3_close(db);
  }

  bool Open(const std::filesystem::path& file, bool setUp, std::string* error) {
    // NOMUTEX turns off SQLite's own locking of the connection, so two threads must not be in it
    // at once; the mutex or the lease sees to that.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      *error = fmt::format("could not open the board file \"{}\": {}", file.string(),
                           db != nullptr ? sqlite3_errmsg(db) : "out of memory");
      return false;
    }
    // A second service process on the same file waits for the other's write instead of failing at once.
    sqlite3_busy_timeout(db, 5000);
    // The synchronous setting belongs to a connection, so readers set it too. WAL mode is stored
    // in the file, so the writer's setting holds for them all.
    std::vector<const char*> setup = {"PRAGMA synchronous=NORMAL"};
    if (setUp)
      setup = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", BoardStatements::CREATE_TABLE,
               BoardStatements::CREATE_INDEX, BoardStatements::CREATE_VERSIONS};
    for (const char* sql : setup) {
      char* message = nullptr;
      if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        *error = fmt::format("could not set up the board file \"{}\": {}", file.string(),
                             message != nullptr ? message : "unknown error");
        sqlite3_free(message);
        return false;
      }
    }
    // Prepared only after the setup, because SQLite checks table names while preparing and a new
    // file has no tables before it.
    const std::pair<sqlite3_stmt**, const char*> all_[] = {{&upsert, BoardStatements::UPSERT},
                                                           {&own, BoardStatements::OWN},
                                                           {&better, BoardStatements::BETTER},
                                                           {&top, BoardStatements::TOP},
                                                           {&players, BoardStatements::PLAYERS},
                                                           {&all, BoardStatements::ALL_ROWS},
                                                           {&bump, BoardStatements::BUMP_VERSION},
                                                           {&version, BoardStatements::VERSION},
                                                           {&ownAndVersion, BoardStatements::OWN_AND_VERSION},
                                                           {&readBegin, "BEGIN"},
                                                           {&begin, "BEGIN IMMEDIATE"},
                                                           {&commit, "COMMIT"},
                                                           {&rollback, "ROLLBACK"}};
    for (const auto& [statement, sql] : all_) {
      if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
        *error = fmt::format("could not prepare \"{}\": {}", sql, sqlite3_errmsg(db));
        return false;
      }
    }
    return true;
  }

  // The player's row and place (ties share the place of the best of them).
  std::optional<BoardRow> Own(const std::string& board, const std::string& playerHash) {
    // Takes the player's key first, then counts the rows that beat it. Callers run this inside a
    // transaction, or a write between the two steps could rank an old key against newer rows. No
    // row and a failed read both give nothing.
    BoardRow row;
    std::int64_t key = 0;
    {
      Using use(own);
      if (!Bind(own, 1, board) || !Bind(own, 2, playerHash)) return std::nullopt;
      if (sqlite3_step(own) != SQLITE_ROW) return std::nullopt;
      row.name = Text(own, 0);
      key = sqlite3_column_int64(own, 1);
      row.score = sqlite3_column_int64(own, 2);
    }
    Using use(better);
    if (!Bind(better, 1, board) || !Bind(better, 2, key) || sqlite3_step(better) != SQLITE_ROW)
      return std::nullopt;
    // Three better rows give place 4, none gives place 1.
    row.place = static_cast<int>(sqlite3_column_int64(better, 0)) + 1;
    row.player = playerHash;
    row.self = true;
    return row;
  }

  // The board's version; nothing when it could not be read.
  std::optional<std::int64_t> Version(const std::string& board) {
    Using use(version);
    if (!Bind(version, 1, board)) return std::nullopt;
    const int rc = sqlite3_step(version);
    if (rc == SQLITE_ROW) return sqlite3_column_int64(version, 0);
    // No row means the board has not been bumped yet: that is version 0, not a failure.
    if (rc == SQLITE_DONE) return 0;
    return std::nullopt;
  }

  // A read transaction, so everything read in it agrees; ended with the object.
  struct ReadSnapshot {
    explicit ReadSnapshot(Connection& c) : c(c) {
      Using use(c.readBegin);
      // The snapshot itself is fixed by the first SELECT after this, not by BEGIN.
      ok = sqlite3_step(c.readBegin) == SQLITE_DONE;
    }
    ~ReadSnapshot() {
      // If BEGIN failed there is no transaction to end.
      if (!ok) return;
      Using use(c.commit);
      sqlite3_step(c.commit);
    }
    Connection& c;
    bool ok = false;
  };
};

// A reader connection borrowed for one read: a free one when there is one, a new one while the pool is
// below its size, else the first to come back. So a read never waits behind another while a core could
// answer it.
class SqliteBoardStore::ReaderLease {
 public:
  explicit ReaderLease(SqliteBoardStore& store) : store_(store) {
    std::unique_lock lock(store_.readersMutex_);
    // Holding back at the limit counts lent readers too, since readers_ keeps them all and
    // freeReaders_ just the idle ones.
    store_.readerFreed_.wait(lock, [&] {
      return !store_.freeReaders_.empty() || store_.readers_.size() < static_cast<size_t>(MAX_READERS);
    });
    if (!store_.freeReaders_.empty()) {
      connection_ = store_.freeReaders_.back();
      store_.freeReaders_.pop_back();
      return;
    }
    // Opened with the pool's mutex held, so the size checked above still stands when the reader is
    // added and the limit cannot be passed.
    auto made = std::make_unique<Connection>();
    std::string error;
    // On failure the lease stays empty and readers_ does not grow, so a later read tries again.
    // Users must check get() for null.
    if (!made->Open(store_.file_, false, &error)) {
      Log::ErrorF("Board store: {}", error);
      return;
    }
    // The pointer stays good when readers_ grows, because the vector moves the unique_ptr and not
    // the connection.
    connection_ = made.get();
    store_.readers_.push_back(std::move(made));
  }
  ~ReaderLease() {
    if (connection_ == nullptr) return;
    std::lock_guard lock(store_.readersMutex_);
    store_.freeReaders_.push_back(connection_);
    // One returned connection can serve one waiter, so one is woken.
    store_.readerFreed_.notify_one();
  }
  ReaderLease(const ReaderLease&) = delete;
  ReaderLease& operator=(const ReaderLease&) = delete;
  Connection* get() const { return connection_; }

 private:
  SqliteBoardStore& store_;
  Connection* connection_ = nullptr;
};

std::unique_ptr<SqliteBoardStore> SqliteBoardStore::Open(const std::filesystem::path& file,
                                                         std::string* error) {
  std::unique_ptr<SqliteBoardStore> store(new SqliteBoardStore());
  std::error_code ec;
  // The error code is not looked at: if the folder is still missing, opening the file fails below
  // and fills in `error`.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  store->file_ = file;
  // The writer makes the tables; the readers, opened as reads come, open the file it made.
  auto writer = std::make_unique<Connection>();
  // The writer is put in the store only once it is open, so a store that is handed out has one.
  if (!writer->Open(file, true, error)) return nullptr;
  store->writer_ = std::move(writer);
  return store;
}

// Defined here because the header only declares Connection, and unique_ptr needs the whole type to
// delete it.
SqliteBoardStore::~SqliteBoardStore() = default;

std::optional<BoardStanding> SqliteBoardStore::Submit(const std::string& board, bool lowerIsBetter,
                                                      const std::string& playerHash, const std::string& name,
                                                      std::int64_t score, std::int64_t unixSeconds) {
  // When the upsert changes nothing, the version stays as it was and the standing describes the
  // row already kept, so its score may differ from the one submitted.
  Connection& c = *writer_;
  std::lock_guard lock(c.mutex);
  // The write and the place read after it are one transaction, so the place is the one the write made.
  if (Using use(c.begin); sqlite3_step(c.begin) != SQLITE_DONE) {
    Log::ErrorF("Board store: could not begin a write: {}", sqlite3_errmsg(c.db));
    return std::nullopt;
  }
  bool ok = false;
  int changes = 0;
  {
    Using use(c.upsert);
    // The key makes smaller better on both kinds of board: a time of 4210 stays 4210, while 900
    // points become -900 and sort ahead of -850.
    ok = Bind(c.upsert, 1, board) && Bind(c.upsert, 2, playerHash) && Bind(c.upsert, 3, name) &&
         Bind(c.upsert, 4, lowerIsBetter ? score : -score) && Bind(c.upsert, 5, score) &&
         Bind(c.upsert, 6, unixSeconds) && sqlite3_step(c.upsert) == SQLITE_DONE;
    // Read before the bump, which would replace the count with its own. After a failed upsert it
    // may be left from an earlier write, so it is tested together with `ok`.
    changes = sqlite3_changes(c.db);
  }
  // Bumped in the same transaction as the row, so readers see the new score and the new version
  // together.
  if (ok && changes > 0) {
    Using use(c.bump);
    ok = Bind(c.bump, 1, board) && sqlite3_step(c.bump) == SQLITE_DONE;
  }
  std::optional<BoardRow> own = ok ? c.Own(board, playerHash) : std::nullopt;
  if (!own) {
    // The message is fetched before the rollback, as sqlite3_errmsg tells of the latest call on
    // the connection.
    Log::ErrorF("Board store: could not keep a score on {}: {}", board, sqlite3_errmsg(c.db));
    Using use(c.rollback);
    sqlite3_step(c.rollback);
    return std::nullopt;
  }
  if (Using use(c.commit); sqlite3_step(c.commit) != SQLITE_DONE) {
    Log::ErrorF("Board store: could not commit a score on {}: {}", board, sqlite3_errmsg(c.db));
    // A COMMIT that fails can leave the transaction open, and the next BEGIN on this connection
    // would then fail.
    Using undo(c.rollback);
    sqlite3_step(c.rollback);
    return std::nullopt;
  }
  return BoardStanding{own->place, own->score, changes > 0};
}

// The direction is not needed here, since the stored key already carries it.
std::optional<BoardView> SqliteBoardStore::Read(const std::string& board, bool /*lowerIsBetter*/,
                                                const std::string& playerHash, int limit) {
  // Declared before the snapshot so that it is destroyed after it: the transaction has ended by
  // the time another thread can borrow the connection.
  ReaderLease lease(*this);
  if (lease.get() == nullptr) return std::nullopt;
  Connection& c = *lease.get();
  BoardView view;
  // One read transaction, so the rows, the count, the version and the player's place agree.
  Connection::ReadSnapshot snapshot(c);
  if (!snapshot.ok) {
    Log::ErrorF("Board store: could not begin a read of {}: {}", board, sqlite3_errmsg(c.db));
    return std::nullopt;
  }
  {
    Using use(c.top);
    if (!Bind(c.top, 1, board) || !Bind(c.top, 2, static_cast<std::int64_t>(limit))) return std::nullopt;
    // The starting 0 could be a real key, so the first row is told by the empty list and not by
    // this value.
    std::int64_t previousKey = 0;
    int rc = 0;
    while ((rc = sqlite3_step(c.top)) == SQLITE_ROW) {
      BoardRow row;
      row.player = Text(c.top, 0);
      row.name = Text(c.top, 1);
      // Keys 10, 10 and 12 get places 1, 1 and 3. This relies on the rows coming best first, with
      // equal keys next to each other.
      const std::int64_t key = sqlite3_column_int64(c.top, 2);
      row.score = sqlite3_column_int64(c.top, 3);
      // Equal scores share a place, as the place of a single player's row counts only the better ones.
      row.place = !view.rows.empty() && key == previousKey ? view.rows.back().place
                                                           : static_cast<int>(view.rows.size()) + 1;
      // An empty hash means no player was named, so no row is marked.
      row.self = !playerHash.empty() && row.player == playerHash;
      previousKey = key;
      view.rows.push_back(std::move(row));
    }
    // The loop ends on an error as well as after the last row; a list cut short is not passed on.
    if (rc != SQLITE_DONE) {
      Log::ErrorF("Board store: could not read {}: {}", board, sqlite3_errmsg(c.db));
      return std::nullopt;
    }
  }
  {
    Using use(c.players);
    if (!Bind(c.players, 1, board) || sqlite3_step(c.players) != SQLITE_ROW) return std::nullopt;
    view.players = static_cast<int>(sqlite3_column_int64(c.players, 0));
  }
  const std::optional<std::int64_t> version = c.Version(board);
  if (!version) return std::nullopt;
  view.version = *version;
  // Looked up apart from the rows, as the player may stand below the limit. A player without a
  // score leaves this empty and the read still succeeds.
  if (!playerHash.empty()) view.self = c.Own(board, playerHash);
  return view;
}

std::optional<BoardOwnView> SqliteBoardStore::ReadOwn(const std::string& board,
                                                      const std::string& playerHash) {
  ReaderLease lease(*this);
  if (lease.get() == nullptr) return std::nullopt;
  Connection& c = *lease.get();
  // A single SELECT sees one state of the file, so the version and the row agree without a
  // ReadSnapshot.
  sqlite3_stmt* s = c.ownAndVersion;
  Using use(s);
  // A row is expected even for a player without a score, so getting none counts as a failure.
  if (!Bind(s, 1, board) || !Bind(s, 2, playerHash) || sqlite3_step(s) != SQLITE_ROW) {
    Log::ErrorF("Board store: could not read {}: {}", board, sqlite3_errmsg(c.db));
    return std::nullopt;
  }
  BoardOwnView view;
  view.version = sqlite3_column_int64(s, 0);  // NULL, before the board's first score, reads as 0
  // A NULL name marks a player with no score here; `self` then stays empty. The type is checked
  // before Text, because converting a column can change what it reports.
  if (sqlite3_column_type(s, 1) != SQLITE_NULL) {
    BoardRow row;
    row.name = Text(s, 1);
    row.score = sqlite3_column_int64(s, 2);
    row.place = static_cast<int>(sqlite3_column_int64(s, 3)) + 1;
    row.player = playerHash;
    row.self = true;
    view.self = std::move(row);
  }
  return view;
}

std::optional<std::int64_t> SqliteBoardStore::CountRows() {
  // Goes through the writer, so it waits for a submission in progress and holds up the next one.
  Connection& c = *writer_;
  std::lock_guard lock(c.mutex);
  Using use(c.all);
  if (sqlite3_step(c.all) != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int64(c.all, 0);
}

}  // namespace fl
