#include "engine/core/Prefs.h"

#include <cassert>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace fl {
namespace {

constexpr const char* FILE_NAME = "prefs.sqlite";
// Another copy of the game holding the write lock gets this long before a write counts as failed.
constexpr int BUSY_TIMEOUT_MS = 200;

enum Kind : int { INT_KIND = 0, FLOAT_KIND = 1, STRING_KIND = 2 };

// The variant's index is the stored kind.
using Value = std::variant<int, float, std::string>;

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct DatabaseDeleter {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseDeleter>;

// What a key held before a write inside a transaction, so an abandoned scope can put it back.
struct JournalEntry {
  std::string key;
  std::optional<Value> previous;
};

struct PrefsState {
  std::map<std::string, Value, std::less<>> cache;
  std::filesystem::path file;
  // The statements are declared after the database so they are finalised before it closes.
  Database db;
  Statement upsert;
  Statement remove;
  Statement removeAll;
  // Open transaction scopes, and the writes made inside them (oldest first).
  int depth = 0;
  std::vector<JournalEntry> journal;
  // Set when a write inside the open transaction failed: the rest of the group stays in memory
  // and the file keeps none of it.
  bool transactionFailed = false;
  // Bumped by Open and Close, so scopes begun on an earlier store leave the new one alone.
  std::uint64_t generation = 0;
  // Bumped by every change to the values held, so a reader may keep what it read until it moves.
  std::uint64_t changes = 0;
};

PrefsState& State() {
  static PrefsState state;
  return state;
}

std::string ErrorText(sqlite3* db, int rc) {
  return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return nullptr;
  }
  return Statement(raw);
}

// Runs a statement that binds nothing and returns no rows we need.
int Execute(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// --- opening -------------------------------------------------------------------------------------

enum class OpenResult { OK, UNREADABLE, UNUSABLE };

struct Opened {
  OpenResult result = OpenResult::UNUSABLE;
  std::string reason;
  Database db;
  std::map<std::string, Value, std::less<>> values;
  bool readOnly = false;
};

// Damage to the file itself, as opposed to trouble reaching it (locks, permissions, I/O).
bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

Opened Fail(Opened o, sqlite3* db, int rc) {
  o.result = IsDamage(rc) ? OpenResult::UNREADABLE : OpenResult::UNUSABLE;
  o.reason = ErrorText(db, rc);
  o.db.reset();
  return o;
}

Opened Unreadable(Opened o, std::string reason) {
  o.result = OpenResult::UNREADABLE;
  o.reason = std::move(reason);
  o.db.reset();
  return o;
}

bool SameType(const unsigned char* declared, const char* wanted) {
  return declared != nullptr && sqlite3_stricmp(reinterpret_cast<const char*>(declared), wanted) == 0;
}

// The file must hold our table in our shape, or no table at all (it is then created).
// Returns an empty string when it does, or what is wrong.
std::string CheckTableShape(sqlite3* db, bool& tableExists, int& rc) {
  tableExists = false;
  Statement info = Prepare(db, "PRAGMA table_info(prefs)");
  if (!info) {
    rc = sqlite3_errcode(db);
    return ErrorText(db, rc);
  }
  int columns = 0;
  bool keyOk = false, kindOk = false, valueOk = false;
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
    tableExists = true;
    ++columns;
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1));
    const unsigned char* type = sqlite3_column_text(info.get(), 2);
    const int notNull = sqlite3_column_int(info.get(), 3);
    const int primaryKey = sqlite3_column_int(info.get(), 5);
    const int index = sqlite3_column_int(info.get(), 0);
    if (name == nullptr) continue;
    if (index == 0 && sqlite3_stricmp(name, "key") == 0) keyOk = SameType(type, "TEXT") && primaryKey == 1;
    if (index == 1 && sqlite3_stricmp(name, "kind") == 0) kindOk = SameType(type, "INTEGER") && notNull == 1;
    if (index == 2 && sqlite3_stricmp(name, "value") == 0) valueOk = primaryKey == 0;
  }
  if (rc != SQLITE_DONE) return ErrorText(db, rc);
  rc = SQLITE_OK;
  if (tableExists && !(columns == 3 && keyOk && kindOk && valueOk)) {
    return "its prefs table is not (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)";
  }
  return {};
}

// Reads every row. Rows that do not make sense (an unknown kind, a value of another type) are
// skipped with a warning; the rest of the file is still good.
int LoadRows(sqlite3* db, const std::filesystem::path& file,
             std::map<std::string, Value, std::less<>>& values) {
  Statement select = Prepare(db, "SELECT key, kind, value FROM prefs");
  if (!select) return sqlite3_errcode(db);
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = select.get();
    if (sqlite3_column_type(s, 0) == SQLITE_NULL) continue;
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    std::string key(keyText != nullptr ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    const std::int64_t kind = sqlite3_column_int64(s, 1);
    const int type = sqlite3_column_type(s, 2);
    if (kind == INT_KIND && type == SQLITE_INTEGER) {
      const std::int64_t v = sqlite3_column_int64(s, 2);
      values[key] = static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
    } else if (kind == FLOAT_KIND && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
      values[key] = static_cast<float>(sqlite3_column_double(s, 2));
    } else if (kind == FLOAT_KIND && type == SQLITE_NULL) {
      // SQLite stores a NaN as NULL; NaN is what was written.
      values[key] = std::nanf("");
    } else if (kind == STRING_KIND && type == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
      values[key] =
          std::string(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 2)));
    } else {
      const char* typeNames[] = {"?", "integer", "real", "text", "blob", "null"};
      Log::WarningF("Preference \"{}\" in {} has kind {} but a {} value; ignored it.", key, file.string(),
                    kind, typeNames[type >= 1 && type <= 5 ? type : 0]);
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Opened TryOpen(const std::filesystem::path& file) {
  Opened o;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  o.db.reset(raw);
  if (rc != SQLITE_OK) return Fail(std::move(o), raw, rc);
  sqlite3* db = raw;
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);

  // Everything up to the loaded rows only reads, so a damaged file is left exactly as it was.
  {
    Statement check = Prepare(db, "PRAGMA quick_check");
    if (!check) return Fail(std::move(o), db, sqlite3_errcode(db));
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return Fail(std::move(o), db, rc);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (verdict == nullptr || std::string_view(verdict) != "ok") {
      return Unreadable(std::move(o), fmt::format("integrity check: {}", verdict != nullptr ? verdict : "?"));
    }
  }
  bool tableExists = false;
  std::string shapeProblem = CheckTableShape(db, tableExists, rc);
  if (rc != SQLITE_OK) return Fail(std::move(o), db, rc);
  if (!shapeProblem.empty()) return Unreadable(std::move(o), shapeProblem);
  if (tableExists) {
    rc = LoadRows(db, file, o.values);
    if (rc != SQLITE_OK) return Fail(std::move(o), db, rc);
  }

  // A file we may read but not write still gives the player their values for this session.
  if (sqlite3_db_readonly(db, "main") == 1) {
    o.result = OpenResult::UNUSABLE;
    o.reason = "the file is read-only";
    o.readOnly = true;
    o.db.reset();
    return o;
  }
  {
    Statement wal = Prepare(db, "PRAGMA journal_mode=WAL");
    if (!wal) return Fail(std::move(o), db, sqlite3_errcode(db));
    rc = sqlite3_step(wal.get());
    if (rc != SQLITE_ROW) return Fail(std::move(o), db, rc);
    const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(wal.get(), 0));
    if (mode == nullptr || sqlite3_stricmp(mode, "wal") != 0) {
      Log::WarningF(
          "Preferences file {} could not switch to WAL mode (it is in {} mode); a crash may cost more "
          "than the last write.",
          file.string(), mode != nullptr ? mode : "an unknown");
    }
  }
  if ((rc = Execute(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return Fail(std::move(o), db, rc);
  rc = Execute(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)");
  if (rc != SQLITE_OK) return Fail(std::move(o), db, rc);
  o.result = OpenResult::OK;
  return o;
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix) {
  std::filesystem::path r = p;
  r += std::string(suffix);
  return r;
}

// Moves a damaged file (and the WAL that belongs to it) to prefs.sqlite.corrupt-YYYYMMDD-HHMMSS,
// with -1, -2, ... added when that name is taken. Returns the new path, or an empty one.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& reason) {
  const DateTime now = Clock::LocalNow();
  const std::string stamp = fmt::format(".corrupt-{:04}{:02}{:02}-{:02}{:02}{:02}", now.year, now.month,
                                        now.day, now.hour, now.minute, now.second);
  const std::filesystem::path base = WithSuffix(file, stamp);
  std::filesystem::path target = base;
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n) {
    target = WithSuffix(base, fmt::format("-{}", n));
  }
  std::filesystem::rename(file, target, ec);
  if (ec) {
    reason = ec.message();
    return {};
  }
  // A WAL left beside the old file must not be replayed into the fresh one.
  for (const char* side : {"-wal", "-journal"}) {
    const std::filesystem::path from = WithSuffix(file, side);
    if (std::filesystem::exists(std::filesystem::symlink_status(from, ec))) {
      std::filesystem::rename(from, WithSuffix(target, side), ec);
      if (ec) std::filesystem::remove(from, ec);
    }
  }
  std::filesystem::remove(WithSuffix(file, "-shm"), ec);
  return target;
}

void WarnMemoryOnly(const std::filesystem::path& where, std::string_view reason) {
  Log::WarningF(
      "Preferences cannot be saved in {} ({}); settings and progress are kept for this session only.",
      where.string(), reason);
}

// --- writing -------------------------------------------------------------------------------------

bool InTransaction(const PrefsState& s) {
  return s.depth > 0;
}

// what names the change in the log line: preference "currency", every preference, ...
void WriteFailed(PrefsState& s, std::string_view what, int rc) {
  Log::ErrorF("Could not save {} to {} ({}); the change is kept for this session only.", what,
              s.file.string(), ErrorText(s.db.get(), rc));
  if (InTransaction(s)) s.transactionFailed = true;
}

// Runs one prepared write. Outside a transaction SQLite makes it its own transaction.
void Run(PrefsState& s, sqlite3_stmt* statement, std::string_view what) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc != SQLITE_DONE) WriteFailed(s, what, rc);
}

std::string KeyName(std::string_view key) {
  return fmt::format("preference \"{}\"", key);
}

bool Writing(const PrefsState& s) {
  return s.db != nullptr && !(InTransaction(s) && s.transactionFailed);
}

void Remember(PrefsState& s, std::string_view key) {
  if (!InTransaction(s)) return;
  auto it = s.cache.find(key);
  s.journal.push_back(
      {std::string(key), it != s.cache.end() ? std::optional<Value>(it->second) : std::nullopt});
}

void Store(std::string_view key, Value value) {
  PrefsState& s = State();
  ++s.changes;
  Remember(s, key);
  auto it = s.cache.find(key);
  if (it != s.cache.end()) {
    it->second = value;
  } else {
    s.cache.emplace(std::string(key), value);
  }
  if (!Writing(s)) return;
  sqlite3_stmt* st = s.upsert.get();
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(st, 2, static_cast<int>(value.index()));
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(st, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    sqlite3_bind_double(st, 3, static_cast<double>(*f));
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(st, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  Run(s, st, KeyName(key));
}

template <class T>
const T* Find(std::string_view key) {
  const PrefsState& s = State();
  auto it = s.cache.find(key);
  return it != s.cache.end() ? std::get_if<T>(&it->second) : nullptr;
}

void Undo(PrefsState& s, std::size_t mark) {
  if (s.journal.size() > mark) ++s.changes;
  while (s.journal.size() > mark) {
    JournalEntry& e = s.journal.back();
    if (e.previous) {
      s.cache.insert_or_assign(std::move(e.key), std::move(*e.previous));
    } else {
      auto it = s.cache.find(e.key);
      if (it != s.cache.end()) s.cache.erase(it);
    }
    s.journal.pop_back();
  }
}

std::string SavepointSql(const char* verb, int depth) {
  return fmt::format("{} fl_prefs_{}", verb, depth);
}

// Ends the file's transaction for the outermost scope. Returns whether the group reached the file.
bool EndOutermost(PrefsState& s, bool commit) {
  if (s.db == nullptr) return !s.transactionFailed;
  sqlite3* db = s.db.get();
  bool saved = false;
  if (commit && !s.transactionFailed) {
    const int rc = Execute(db, "COMMIT");
    saved = rc == SQLITE_OK;
    if (!saved) {
      Log::ErrorF("Could not save a group of preferences to {} ({}); they are kept for this session only.",
                  s.file.string(), ErrorText(db, rc));
    }
  }
  // A failed write or commit can leave the transaction open; it must not swallow later writes.
  if (sqlite3_get_autocommit(db) == 0) Execute(db, "ROLLBACK");
  return saved;
}

}  // namespace

// --- the store -----------------------------------------------------------------------------------

bool Prefs::Open(const std::filesystem::path& dataDir) {
  ++State().changes;  // whatever it finds replaces the values held
  Close();
  PrefsState& s = State();
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec && !std::filesystem::is_directory(dataDir)) {
    WarnMemoryOnly(dataDir, ec.message());
    return false;
  }
  const std::filesystem::path file = dataDir / FILE_NAME;
  Opened o = TryOpen(file);
  if (o.result == OpenResult::UNREADABLE) {
    std::string moveProblem;
    const std::filesystem::path moved = MoveAside(file, moveProblem);
    if (moved.empty()) {
      Log::ErrorF("Preferences file {} is not a readable database ({}) and could not be moved aside ({}).",
                  file.string(), o.reason, moveProblem);
      WarnMemoryOnly(dataDir, "the old file is in the way");
      return false;
    }
    Log::ErrorF("Preferences file {} is not a readable database; moved it to {} and started a fresh one.",
                file.string(), moved.string());
    o = TryOpen(file);
    if (o.result == OpenResult::UNREADABLE) o.result = OpenResult::UNUSABLE;
  }
  if (o.result != OpenResult::OK) {
    WarnMemoryOnly(file, o.reason);
    if (o.readOnly) s.cache = std::move(o.values);
    return false;
  }
  sqlite3* db = o.db.get();
  s.upsert = Prepare(db,
                     "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
  s.remove = Prepare(db, "DELETE FROM prefs WHERE key = ?1");
  s.removeAll = Prepare(db, "DELETE FROM prefs");
  if (!s.upsert || !s.remove || !s.removeAll) {
    WarnMemoryOnly(file, ErrorText(db, sqlite3_errcode(db)));
    s.upsert.reset();
    s.remove.reset();
    s.removeAll.reset();
    return false;
  }
  s.db = std::move(o.db);
  s.cache = std::move(o.values);
  s.file = file;
  return true;
}

void Prefs::Close() {
  PrefsState& s = State();
  if (s.depth > 0) Log::Warning("Preferences closed inside a transaction; its writes are dropped.");
  s.upsert.reset();
  s.remove.reset();
  s.removeAll.reset();
  // Closing the last connection checkpoints the WAL into the main file and removes it.
  s.db.reset();
  s.file.clear();
  s.cache.clear();
  ++s.changes;
  s.journal.clear();
  s.depth = 0;
  s.transactionFailed = false;
  ++s.generation;
}

std::filesystem::path Prefs::DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are to be ignored, as the XDG rules ask.
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "fallline";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0')
    return std::filesystem::path(home) / ".local" / "share" / "fallline";
  return std::filesystem::path(".local") / "share" / "fallline";
}

std::uint64_t Prefs::changes() {
  return State().changes;
}

bool Prefs::persistent() {
  return State().db != nullptr;
}

std::filesystem::path Prefs::path() {
  return State().file;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  const int* v = Find<int>(key);
  return v != nullptr ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  const float* v = Find<float>(key);
  return v != nullptr ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  const std::string* v = Find<std::string>(key);
  return v != nullptr ? *v : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) {
  Store(key, Value(std::in_place_index<INT_KIND>, value));
}

void Prefs::SetFloat(std::string_view key, float value) {
  Store(key, Value(std::in_place_index<FLOAT_KIND>, value));
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  Store(key, Value(std::in_place_index<STRING_KIND>, std::string(value)));
}

bool Prefs::HasKey(std::string_view key) {
  return State().cache.find(key) != State().cache.end();
}

std::optional<Prefs::Kind> Prefs::KindOf(std::string_view key) {
  const auto& cache = State().cache;
  auto it = cache.find(key);
  if (it == cache.end()) return std::nullopt;
  switch (it->second.index()) {
    case INT_KIND:
      return Kind::Int;
    case FLOAT_KIND:
      return Kind::Float;
    default:
      return Kind::String;
  }
}

std::vector<std::string> Prefs::Keys() {
  std::vector<std::string> keys;
  keys.reserve(State().cache.size());
  for (const auto& [key, value] : State().cache) keys.push_back(key);
  return keys;
}

void Prefs::DeleteKey(std::string_view key) {
  PrefsState& s = State();
  auto it = s.cache.find(key);
  if (it == s.cache.end()) return;
  Remember(s, key);
  s.cache.erase(it);
  ++s.changes;
  if (!Writing(s)) return;
  sqlite3_bind_text(s.remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  Run(s, s.remove.get(), KeyName(key));
}

void Prefs::DeleteAll() {
  PrefsState& s = State();
  if (InTransaction(s)) {
    for (const auto& [key, value] : s.cache) s.journal.push_back({key, value});
  }
  s.cache.clear();
  ++s.changes;
  if (Writing(s)) Run(s, s.removeAll.get(), "the deletion of every preference");
}

// --- transactions --------------------------------------------------------------------------------

Prefs::Transaction::Transaction()
    : journalMark_(State().journal.size()), depth_(State().depth + 1), generation_(State().generation) {
  PrefsState& s = State();
  s.depth = depth_;
  if (depth_ == 1) s.transactionFailed = false;
  if (!Writing(s)) return;
  int rc;
  if (depth_ == 1) {
    // IMMEDIATE takes the write lock now, so the group cannot fail halfway for want of it.
    rc = Execute(s.db.get(), "BEGIN IMMEDIATE");
  } else {
    rc = Execute(s.db.get(), SavepointSql("SAVEPOINT", depth_).c_str());
  }
  if (rc != SQLITE_OK) WriteFailed(s, "a group of preferences", rc);
}

bool Prefs::Transaction::Commit() {
  if (finished_) return true;
  finished_ = true;
  PrefsState& s = State();
  if (generation_ != s.generation) return false;
  assert(s.depth == depth_ && "preference transactions must end in the reverse order of their start");
  bool saved = true;
  if (depth_ == 1) {
    saved = EndOutermost(s, true);
    s.journal.clear();
    s.transactionFailed = false;
  } else {
    // The outer scope may still undo these writes, so they stay in the journal.
    if (Writing(s)) Execute(s.db.get(), SavepointSql("RELEASE", depth_).c_str());
    saved = !s.transactionFailed;
  }
  s.depth = depth_ - 1;
  return saved;
}

Prefs::Transaction::~Transaction() {
  if (finished_) return;
  PrefsState& s = State();
  if (generation_ != s.generation) return;
  assert(s.depth == depth_ && "preference transactions must end in the reverse order of their start");
  if (depth_ == 1) {
    EndOutermost(s, false);
    s.transactionFailed = false;
  } else if (Writing(s)) {
    Execute(s.db.get(), SavepointSql("ROLLBACK TO", depth_).c_str());
    Execute(s.db.get(), SavepointSql("RELEASE", depth_).c_str());
  }
  Undo(s, journalMark_);
  s.depth = depth_ - 1;
}

}  // namespace fl
