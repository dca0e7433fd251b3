/*
 * Each request holds a Lease for its whole scope: the lease hands out an idle connection, opens
 * another while the capacity allows, or waits. On that connection the request runs the statements
 * Connect prepared, by name, and turns the result rows into the board structs. Open has to come
 * first, since it makes the tables those statements name. The idle list and the count of opened
 * connections are shared between threads, so leases change them only under the pool's mutex. When
 * a request throws, the error is logged and the caller gets an empty optional.
 */
#include "board/PostgresBoardStore.h"

#include <pqxx/pqxx>

#include <fmt/format.h>

#include "board/BoardStatements.h"
#include "engine/core/Log.h"

namespace fl {

struct PostgresBoardStore::Connection {
  explicit Connection(const std::string& url) : c(url) {}
  pqxx::connection c;
};

// A connection borrowed from the pool for one request; a connection that broke is not given back.
class PostgresBoardStore::Lease {
 public:
  // Blocks while no connection is idle and the capacity is used up: with 48 connections lent, the
  // 49th request sleeps until a lease ends. When connecting fails, get() gives null, so callers
  // test it first.
  explicit Lease(PostgresBoardStore& store) : store_(store) {
    std::unique_lock lock(store_.mutex_);
    store_.returned_.wait(lock, [&] { return !store_.idle_.empty() || store_.opened_ < store_.capacity_; });
    if (!store_.idle_.empty()) {
      connection_ = std::move(store_.idle_.back());
      store_.idle_.pop_back();
      return;
    }
    // The slot is counted before the lock is dropped, or several threads could open past the
    // capacity together. Connecting is slow and must not keep other leases from returning theirs.
    ++store_.opened_;
    lock.unlock();
    std::string error;
    connection_ = store_.Connect(&error);
    if (!connection_) {
      Log::ErrorF("Board store: {}", error);
      // Gives the reserved slot back; otherwise every failed connect would shrink the pool for
      // good. The woken waiter may then try to connect itself.
      std::lock_guard relock(store_.mutex_);
      --store_.opened_;
      store_.returned_.notify_one();
    }
  }
  ~Lease() {
    if (!connection_) return;
    std::lock_guard lock(store_.mutex_);
    if (broken_ || !connection_->c.is_open()) {
      // The count covers lent and idle connections, so lowering it lets a later lease open a fresh
      // one in this one's place.
      --store_.opened_;
      connection_.reset();
    } else {
      store_.idle_.push_back(std::move(connection_));
    }
    // Both branches make room for one waiter, with an idle connection or a free slot.
    store_.returned_.notify_one();
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;

  pqxx::connection* get() { return connection_ ? &connection_->c : nullptr; }
  void Broke() { broken_ = true; }

 private:
  PostgresBoardStore& store_;
  std::unique_ptr<Connection> connection_;
  bool broken_ = false;
};

// Prepared statements belong to one PostgreSQL session, so every new connection prepares the whole
// set. Leaves the pool's state alone, which lets a Lease call it without the mutex.
std::unique_ptr<PostgresBoardStore::Connection> PostgresBoardStore::Connect(std::string* error) {
  try {
    auto connection = std::make_unique<Connection>(url_);
    pqxx::connection* c = &connection->c;
    c->prepare("upsert", BoardStatements::UPSERT);
    c->prepare("own", BoardStatements::OWN);
    c->prepare("better", BoardStatements::BETTER);
    c->prepare("top", BoardStatements::TOP);
    c->prepare("players", BoardStatements::PLAYERS);
    c->prepare("all_rows", BoardStatements::ALL_ROWS);
    c->prepare("bump", BoardStatements::BUMP_VERSION);
    c->prepare("version", BoardStatements::VERSION);
    c->prepare("own_and_version", BoardStatements::OWN_AND_VERSION);
    return connection;
  } catch (const std::exception& e) {
    *error = fmt::format("could not connect to the PostgreSQL board: {}", e.what());
    return nullptr;
  }
}

std::unique_ptr<PostgresBoardStore> PostgresBoardStore::Open(const std::string& url, int connections,
                                                             std::string* error) {
  std::unique_ptr<PostgresBoardStore> store(new PostgresBoardStore());
  store->url_ = url;
  // With a capacity of 0, leases would wait forever once the first connection broke.
  store->capacity_ = std::max(1, connections);
  std::unique_ptr<Connection> first;
  try {
    // The table is made before the statements that name it are prepared.
    pqxx::connection setup(url);
    pqxx::work w(setup);
    // The lock ends with the transaction, so nothing unlocks it. A process that waited here finds
    // the tables made, and IF NOT EXISTS passes over them.
    w.exec("SELECT pg_advisory_xact_lock(8642)");
    w.exec(BoardStatements::CREATE_TABLE);
    w.exec(BoardStatements::CREATE_INDEX);
    w.exec(BoardStatements::CREATE_VERSIONS);
    w.commit();
  } catch (const std::exception& e) {
    *error = fmt::format("could not set up the PostgreSQL board: {}", e.what());
    return nullptr;
  }
  first = store->Connect(error);
  if (!first) return nullptr;
  // No lock is needed, as no other thread has the store yet.
  store->opened_ = 1;
  store->idle_.push_back(std::move(first));
  return store;
}

// Defined here because destroying the idle connections needs the complete Connection type, which
// the header only declares.
PostgresBoardStore::~PostgresBoardStore() = default;

namespace {

// The place is one more than the number of strictly smaller order keys: keys 100, 100 and 250 give
// places 1, 1 and 3. It runs in the caller's transaction, so Submit sees its own upsert before the
// commit.
BoardRow OwnRow(pqxx::transaction_base& t, const std::string& board, const std::string& playerHash,
                bool* found) {
  BoardRow row;
  const pqxx::result own = t.exec_prepared("own", board, playerHash);
  *found = !own.empty();
  if (!*found) return row;
  row.name = own[0][0].as<std::string>();
  const auto key = own[0][1].as<std::int64_t>();
  row.score = own[0][2].as<std::int64_t>();
  row.place = static_cast<int>(t.exec_prepared1("better", board, key)[0].as<std::int64_t>()) + 1;
  row.player = playerHash;
  row.self = true;
  return row;
}

// The first bump stores 1, so 0 stays free for a board without a version row.
std::int64_t VersionOf(pqxx::transaction_base& t, const std::string& board) {
  const pqxx::result r = t.exec_prepared("version", board);
  return r.empty() ? 0 : r[0][0].as<std::int64_t>();
}

}  // namespace

std::optional<BoardStanding> PostgresBoardStore::Submit(const std::string& board, bool lowerIsBetter,
                                                        const std::string& playerHash,
                                                        const std::string& name, std::int64_t score,
                                                        std::int64_t unixSeconds) {
  Lease lease(*this);
  if (lease.get() == nullptr) return std::nullopt;
  try {
    pqxx::work w(*lease.get());
    // Where higher is better the key is the negated score: 1500 becomes -1500 and sorts ahead of
    // 900 as -900.
    const pqxx::result r = w.exec_prepared("upsert", board, playerHash, name, lowerIsBetter ? score : -score,
                                           score, unixSeconds);
    // An equal or worse score affects no row, so the version stays and rows held elsewhere remain
    // valid. Upsert and bump commit together or not at all.
    if (r.affected_rows() > 0) w.exec_prepared("bump", board);
    bool found = false;
    const BoardRow own = OwnRow(w, board, playerHash, &found);
    w.commit();
    if (!found) return std::nullopt;
    return BoardStanding{own.place, own.score, r.affected_rows() > 0};
  } catch (const pqxx::broken_connection& e) {
    lease.Broke();
    Log::ErrorF("Board store: the PostgreSQL connection broke keeping a score on {}: {}", board, e.what());
  } catch (const std::exception& e) {
    Log::ErrorF("Board store: could not keep a score on {}: {}", board, e.what());
  }
  return std::nullopt;
}

std::optional<BoardView> PostgresBoardStore::Read(const std::string& board, bool /*lowerIsBetter*/,
                                                  const std::string& playerHash, int limit) {
  Lease lease(*this);
  if (lease.get() == nullptr) return std::nullopt;
  try {
    // One snapshot for the rows and the player's place, so they agree with each other.
    pqxx::read_transaction t(*lease.get());
    BoardView view;
    std::int64_t previousKey = 0;
    for (const pqxx::row& r : t.exec_prepared("top", board, static_cast<std::int64_t>(limit))) {
      BoardRow row;
      row.player = r[0].as<std::string>();
      row.name = r[1].as<std::string>();
      const auto key = r[2].as<std::int64_t>();
      row.score = r[3].as<std::int64_t>();
      // A key equal to the one above shares its place, otherwise the position counts, which
      // matches the places OwnRow gives.
      row.place = !view.rows.empty() && key == previousKey ? view.rows.back().place
                                                           : static_cast<int>(view.rows.size()) + 1;
      row.self = !playerHash.empty() && row.player == playerHash;
      previousKey = key;
      view.rows.push_back(std::move(row));
    }
    view.players = static_cast<int>(t.exec_prepared1("players", board)[0].as<std::int64_t>());
    view.version = VersionOf(t, board);
    if (!playerHash.empty()) {
      bool found = false;
      BoardRow own = OwnRow(t, board, playerHash, &found);
      if (found) view.self = std::move(own);
    }
    return view;
  } catch (const pqxx::broken_connection& e) {
    lease.Broke();
    Log::ErrorF("Board store: the PostgreSQL connection broke reading {}: {}", board, e.what());
  } catch (const std::exception& e) {
    Log::ErrorF("Board store: could not read {}: {}", board, e.what());
  }
  return std::nullopt;
}

std::optional<BoardOwnView> PostgresBoardStore::ReadOwn(const std::string& board,
                                                        const std::string& playerHash) {
  Lease lease(*this);
  if (lease.get() == nullptr) return std::nullopt;
  try {
    // One statement is one snapshot: no transaction of its own, one round trip.
    pqxx::nontransaction t(*lease.get());
    // The LEFT JOIN starts from a one-row select, so one row comes back even for an unknown
    // player; exec_prepared1 throws on any other number.
    const pqxx::row r = t.exec_prepared1("own_and_version", board, playerHash);
    BoardOwnView view;
    view.version = r[0].is_null() ? 0 : r[0].as<std::int64_t>();
    // The name column is NOT NULL, so a NULL here means that no row was joined.
    if (!r[1].is_null()) {
      BoardRow row;
      row.name = r[1].as<std::string>();
      row.score = r[2].as<std::int64_t>();
      row.place = static_cast<int>(r[3].as<std::int64_t>()) + 1;
      row.player = playerHash;
      row.self = true;
      view.self = std::move(row);
    }
    return view;
  } catch (const pqxx::broken_connection& e) {
    lease.Broke();
    Log::ErrorF("Board store: the PostgreSQL connection broke reading {}: {}", board, e.what());
  } catch (const std::exception& e) {
    Log::ErrorF("Board store: could not read {}: {}", board, e.what());
  }
  return std::nullopt;
}

std::optional<std::int64_t> PostgresBoardStore::CountRows() {
  Lease lease(*this);
  if (lease.get() == nullptr) return std::nullopt;
  try {
    pqxx::read_transaction t(*lease.get());
    return t.exec_prepared1("all_rows")[0].as<std::int64_t>();
  } catch (const std::exception& e) {
    // Any exception here discards the connection, while the other requests do so only for
    // broken_connection.
    lease.Broke();
    Log::ErrorF("Board store: could not count the rows: {}", e.what());
  }
  return std::nullopt;
}

}  // namespace fl
