/*
 * Tests the key-value store behind Prefs against real SQLite files in a temporary folder. Values
 * are written through Prefs, read back from its memory, read again after Reopen has forced a load
 * from disk, and often checked through a second SQLite connection that bypasses the store. Later
 * tests cover nested transactions, damaged or odd files, unusable folders, a locked database and a
 * writer process killed mid-save. Prefs is one static store shared by the whole process, so the
 * fixture closes it before and after each test.
 */
#include "engine/core/Prefs.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "TestFolder.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

// Each test's data folder lies in a temporary folder of its own, and does not exist until opened.
class PrefsTest : public testing::Test {
 protected:
  // Starts from the closed state, where the store is empty and lives in memory, whatever ran
  // before in this process.
  void SetUp() override { Prefs::Close(); }
  // Runs before the fixture's members are destroyed, so the database is closed while its folder
  // still exists.
  void TearDown() override { Prefs::Close(); }

  fs::path file() const { return dir_ / "prefs.sqlite"; }

  // Close forgets the values in memory, so whatever is read afterwards came from the file. A
  // failed ASSERT here leaves just this helper; the calling test goes on.
  void Reopen() {
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir_));
  }

  test::TestFolder folder_;
  // Built from folder_, so it has to stay declared after it.
  fs::path dir_ = folder_ / "data";
};

// A file that cannot be opened reads as an empty string, so callers check that it exists where
// that matters.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the parent folders first, since the data folder is absent until a store is opened. The
// bytes are flushed when out is destroyed on return.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Rows of a query on the file through a connection of its own, each row's columns joined by '|',
// so the tests see what is really on disk rather than the store's memory.
std::vector<std::string> SqlRows(const fs::path& file, const std::string& sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  // Read-only and without the create flag, so a missing file fails the check instead of becoming a
  // new, empty database.
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // A statement that failed to prepare leaves st null; the loop is then skipped and the result is
  // empty.
  while (st != nullptr && sqlite3_step(st) == SQLITE_ROW) {
    std::string row;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      if (c > 0) row += '|';
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
      // SQL NULL comes back as a null pointer and is shown as the word NULL. Text is appended as a
      // C string, so a value with a zero byte inside appears up to that byte.
      row += text != nullptr ? text : "NULL";
    }
    rows.push_back(row);
  }
  // The statement goes first: sqlite3_close refuses to close a connection that still has one.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// Opens with SQLite's default flags, which create the file when it is missing, but not its folder.
void ExecOn(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

using Stored = std::variant<int, float, std::string>;

// A variant holds one alternative at a time, so exactly one of the three calls is made.
void Set(const std::string& key, const Stored& v) {
  if (const int* i = std::get_if<int>(&v)) Prefs::SetInt(key, *i);
  if (const float* f = std::get_if<float>(&v)) Prefs::SetFloat(key, *f);
  if (const std::string* s = std::get_if<std::string>(&v)) Prefs::SetString(key, *s);
}

// Reads the key as each kind with sentinel defaults; only its own kind may differ from them.
void ExpectHolds(const std::string& key, const Stored& v) {
  SCOPED_TRACE("key \"" + key + "\"");
  EXPECT_TRUE(Prefs::HasKey(key));
  const int intDefault = -424242;
  const float floatDefault = -4.25e7f;
  const std::string stringDefault = "(none)";
  // Asking for the wrong kind must give back the default with no conversion: a key holding the int
  // 1250 answers GetFloat with the sentinel, not 1250.0.
  const int i = Prefs::GetInt(key, intDefault);
  const float f = Prefs::GetFloat(key, floatDefault);
  const std::string s = Prefs::GetString(key, stringDefault);
  if (std::holds_alternative<int>(v)) {
    EXPECT_EQ(i, std::get<int>(v));
  } else {
    EXPECT_EQ(i, intDefault);
  }
  if (std::holds_alternative<float>(v)) {
    const float want = std::get<float>(v);
    // NaN compares unequal to itself, so it needs its own check.
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(f));
    } else {
      EXPECT_EQ(f, want);
      // -0.0f == 0.0f is true, so a lost minus sign would pass the comparison above.
      EXPECT_EQ(std::signbit(f), std::signbit(want));
    }
  } else {
    EXPECT_EQ(f, floatDefault);
  }
  if (std::holds_alternative<std::string>(v)) {
    EXPECT_EQ(s, std::get<std::string>(v));
  } else {
    EXPECT_EQ(s, stringDefault);
  }
}

const std::vector<std::pair<std::string, Stored>>& Samples() {
  // Picked to break careless storage: the limits of int, float values that text formatting tends
  // to lose, bytes outside ASCII, and quotes with SQL that would wreck a statement pasted together
  // from strings. The sample with a zero byte passes its length of 3, because the constructor
  // would otherwise stop after the first letter.
  static const std::vector<std::pair<std::string, Stored>> samples = {
      {"currency", 1250},
      {"Level 0", 1},
      {"SwipeMode", 0},
      {"skipsRemaining", -1},
      {"most", INT_MAX},
      {"least", INT_MIN},
      {"challengeBest", 31.57f},
      {"negativeZero", -0.0f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"huge", std::numeric_limits<float>::infinity()},
      {"notANumber", std::numeric_limits<float>::quiet_NaN()},
      {"APlusArray", std::string("AgoAAAAA/w8=")},
      {"empty string", std::string()},
      {"with a zero byte", std::string("a\0b", 3)},
      {"Hat3", std::string("Bobble \xc3\xa9t\xc3\xa9")},
      {"'); DROP TABLE prefs; --", std::string("' OR 1=1; --")},
      {"", 7},
  };
  return samples;
}

TEST_F(PrefsTest, EveryKindRoundTripsAndSurvivesReopening) {
  ASSERT_TRUE(Prefs::Open(dir_));
  EXPECT_TRUE(Prefs::persistent());
  EXPECT_EQ(Prefs::path(), file());
  // Everything is written before anything is read, so a key that overwrote another one would show.
  for (const auto& [key, v] : Samples()) Set(key, v);
  for (const auto& [key, v] : Samples()) ExpectHolds(key, v);
  EXPECT_FALSE(Prefs::HasKey("never written"));
  EXPECT_EQ(Prefs::GetInt("never written"), 0);
  EXPECT_EQ(Prefs::GetFloat("never written"), 0.0f);
  EXPECT_EQ(Prefs::GetString("never written"), "");
  EXPECT_EQ(Prefs::GetInt("never written", 3), 3);

  // Written through: another connection sees every value while the store is still open, each in
  // SQLite's own type under the kind code.
  EXPECT_EQ(SqlRows(file(), "SELECT kind, typeof(value), value FROM prefs WHERE key = 'currency'"),
            std::vector<std::string>{"0|integer|1250"});
  EXPECT_EQ(SqlRows(file(), "SELECT kind, typeof(value) FROM prefs WHERE key = 'challengeBest'"),
            std::vector<std::string>{"1|real"});
  EXPECT_EQ(SqlRows(file(), "SELECT kind, typeof(value), value FROM prefs WHERE key = 'APlusArray'"),
            std::vector<std::string>{"2|text|AgoAAAAA/w8="});
  // One row per sample: no two keys were folded together on their way to the file.
  EXPECT_EQ(SqlRows(file(), "SELECT count(*) FROM prefs"),
            std::vector<std::string>{std::to_string(Samples().size())});
  // WAL mode is recorded in the database file itself, which is why a separate connection can see
  // it.
  EXPECT_EQ(SqlRows(file(), "PRAGMA journal_mode"), std::vector<std::string>{"wal"});

  Reopen();
  for (const auto& [key, v] : Samples()) ExpectHolds(key, v);
  Prefs::Save();
  Prefs::Close();
  // Closing empties the memory as well: the value is still on disk but can no longer be read.
  EXPECT_FALSE(Prefs::persistent());
  EXPECT_FALSE(Prefs::HasKey("currency"));
}

TEST_F(PrefsTest, SettingAnotherKindReplacesTheKey) {
  ASSERT_TRUE(Prefs::Open(dir_));
  const Stored kinds[] = {5, 2.5f, std::string("five")};
  // Nine pairs, same kind to same kind included. The single row at the end of each shows that the
  // new value replaced the old one and was not stored beside it under another kind.
  for (const Stored& first : kinds) {
    for (const Stored& second : kinds) {
      Set("changing", first);
      ExpectHolds("changing", first);
      Set("changing", second);
      ExpectHolds("changing", second);
      Reopen();
      ExpectHolds("changing", second);
      EXPECT_EQ(SqlRows(file(), "SELECT count(*) FROM prefs"), std::vector<std::string>{"1"});
    }
  }
}

TEST_F(PrefsTest, DeletionsPersist) {
  ASSERT_TRUE(Prefs::Open(dir_));
  for (const auto& [key, v] : Samples()) Set(key, v);
  // Covers a present key, the empty key and an absent one; the last must change nothing. Two
  // untouched samples are read after reopening to show that the deletions hit just their own rows.
  Prefs::DeleteKey("currency");
  Prefs::DeleteKey("");
  Prefs::DeleteKey("no such key");
  EXPECT_FALSE(Prefs::HasKey("currency"));
  EXPECT_EQ(Prefs::GetInt("currency", 9), 9);
  Reopen();
  EXPECT_FALSE(Prefs::HasKey("currency"));
  EXPECT_FALSE(Prefs::HasKey(""));
  ExpectHolds("Level 0", 1);
  ExpectHolds("Hat3", std::string("Bobble \xc3\xa9t\xc3\xa9"));

  // The rows go but the table must remain usable, which the later write and reopening prove.
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("Level 0"));
  Reopen();
  EXPECT_EQ(SqlRows(file(), "SELECT count(*) FROM prefs"), std::vector<std::string>{"0"});
  EXPECT_FALSE(Prefs::HasKey("Level 0"));
  Prefs::SetInt("afterwards", 1);
  Reopen();
  ExpectHolds("afterwards", 1);
}

TEST_F(PrefsTest, CommittedTransactionReachesTheFileAsOneGroup) {
  ASSERT_TRUE(Prefs::Open(dir_));
  Prefs::SetInt("currency", 100);
  {
    Prefs::Transaction t;
    Prefs::SetInt("currency", 250);
    Prefs::SetFloat("challengeTimesBest", 12.5f);
    // Deleted and set again inside the group, so the last write has to win: 100, 250, gone, 300.
    Prefs::DeleteKey("currency");
    Prefs::SetInt("currency", 300);
    // The game sees its own writes at once, the file not before the commit.
    EXPECT_EQ(Prefs::GetInt("currency"), 300);
    EXPECT_EQ(SqlRows(file(), "SELECT value FROM prefs WHERE key = 'currency'"),
              std::vector<std::string>{"100"});
    EXPECT_TRUE(SqlRows(file(), "SELECT value FROM prefs WHERE key = 'challengeTimesBest'").empty());
    EXPECT_TRUE(t.Commit());
    // Committing again must report success too and leave the same 300 on disk.
    EXPECT_TRUE(t.Commit());
    EXPECT_EQ(SqlRows(file(), "SELECT value FROM prefs WHERE key = 'currency'"),
              std::vector<std::string>{"300"});
  }
  EXPECT_EQ(Prefs::GetInt("currency"), 300);
  // After the scope, writes go straight through again.
  Prefs::SetInt("currentHighestLevel", 4);
  EXPECT_EQ(SqlRows(file(), "SELECT value FROM prefs WHERE key = 'currentHighestLevel'"),
            std::vector<std::string>{"4"});
  Reopen();
  ExpectHolds("currency", 300);
  ExpectHolds("challengeTimesBest", 12.5f);
  ExpectHolds("currentHighestLevel", 4);
}

TEST_F(PrefsTest, AbandonedTransactionLeavesMemoryAndFileAsTheyWere) {
  ASSERT_TRUE(Prefs::Open(dir_));
  for (const auto& [key, v] : Samples()) Set(key, v);
  // The whole table as one text, sorted by key so that the comparison does not depend on row
  // order.
  const std::string before =
      fmt::format("{}", fmt::join(SqlRows(file(), "SELECT * FROM prefs ORDER BY key"), "\n"));
  {
    // The scope ends without Commit, which undoes it. Several writes hit the same key, so undo has
    // to return to the state before the scope and not just one step back: "brand new" goes 1, 2,
    // deleted, and must end up absent.
    Prefs::Transaction t;
    Prefs::SetInt("currency", 0);                 // changed
    Prefs::SetString("Level 0", "now a string");  // kind changed
    Prefs::DeleteKey("Hat3");                     // deleted
    Prefs::SetInt("brand new", 1);                // added
    Prefs::SetInt("brand new", 2);                // and changed again
    Prefs::DeleteAll();
    Prefs::SetFloat("after everything", 1.0f);
  }
  // DeleteAll touched all the samples, so each has to come back with its old value and kind.
  for (const auto& [key, v] : Samples()) ExpectHolds(key, v);
  EXPECT_FALSE(Prefs::HasKey("brand new"));
  EXPECT_FALSE(Prefs::HasKey("after everything"));
  EXPECT_EQ(fmt::format("{}", fmt::join(SqlRows(file(), "SELECT * FROM prefs ORDER BY key"), "\n")), before);
  Reopen();
  for (const auto& [key, v] : Samples()) ExpectHolds(key, v);
  EXPECT_FALSE(Prefs::HasKey("brand new"));
}

TEST_F(PrefsTest, NestedTransactionsCommitOnlyWithTheOutermost) {
  ASSERT_TRUE(Prefs::Open(dir_));
  Prefs::SetInt("a", 0);
  Prefs::SetInt("b", 0);
  Prefs::SetInt("c", 0);

  // The inner scope is abandoned, the outer kept: only the inner writes are undone.
  {
    Prefs::Transaction outer;
    Prefs::SetInt("a", 1);
    {
      // Here a goes 0, 1, 2 and falls back to 1, the outer scope's value, while b returns to the 0
      // it had before both scopes.
      Prefs::Transaction inner;
      Prefs::SetInt("a", 2);
      Prefs::SetInt("b", 2);
    }
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_EQ(Prefs::GetInt("b"), 0);
    {
      Prefs::Transaction inner;
      Prefs::SetInt("c", 3);
      // An inner Commit returns true although nothing has reached the file; that happens when the
      // outermost scope commits.
      EXPECT_TRUE(inner.Commit());
    }
    // A committed inner scope hands its writes to the outer one; nothing is on disk yet.
    EXPECT_EQ(SqlRows(file(), "SELECT value FROM prefs WHERE key = 'c'"), std::vector<std::string>{"0"});
    EXPECT_TRUE(outer.Commit());
  }
  EXPECT_EQ(SqlRows(file(), "SELECT group_concat(value, ',') FROM (SELECT value FROM prefs ORDER BY key)"),
            std::vector<std::string>{"1,0,3"});

  // The outer scope is abandoned: a committed inner one goes with it, three levels deep.
  {
    Prefs::Transaction outer;
    Prefs::SetInt("a", 10);
    {
      Prefs::Transaction middle;
      Prefs::SetInt("b", 20);
      {
        Prefs::Transaction inner;
        Prefs::SetInt("c", 30);
        inner.Commit();
      }
      middle.Commit();
    }
    // While the outer scope lives, the value committed two levels down is visible. Once it ends
    // without Commit, all three keys return to 1, 0 and 3 from the group before.
    EXPECT_EQ(Prefs::GetInt("c"), 30);
  }
  EXPECT_EQ(Prefs::GetInt("a"), 1);
  EXPECT_EQ(Prefs::GetInt("b"), 0);
  EXPECT_EQ(Prefs::GetInt("c"), 3);
  Reopen();
  EXPECT_EQ(Prefs::GetInt("a"), 1);
  EXPECT_EQ(Prefs::GetInt("b"), 0);
  EXPECT_EQ(Prefs::GetInt("c"), 3);
}

TEST_F(PrefsTest, WithoutAFileTheStoreWorksInMemory) {
  LogCapture capture;
  // Nothing has called Open in this test, so the store is still as SetUp left it.
  EXPECT_FALSE(Prefs::persistent());
  EXPECT_EQ(Prefs::path(), fs::path());
  for (const auto& [key, v] : Samples()) Set(key, v);
  for (const auto& [key, v] : Samples()) ExpectHolds(key, v);
  {
    // Undo works on memory alone: both changes are gone after the scope.
    Prefs::Transaction t;
    Prefs::SetInt("currency", -5);
    Prefs::DeleteKey("Level 0");
  }
  for (const auto& [key, v] : Samples()) ExpectHolds(key, v);
  {
    Prefs::Transaction t;
    Prefs::SetInt("currency", -5);
    // With no file to write to, Commit still succeeds and keeps the change.
    EXPECT_TRUE(t.Commit());
  }
  EXPECT_EQ(Prefs::GetInt("currency"), -5);
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("currency"));
  // Running without a file is a normal state, so none of the above may log a line.
  EXPECT_TRUE(capture.lines().empty());

  // Opening a store takes its values; what was only in memory is gone.
  Prefs::SetInt("memory only", 1);
  ASSERT_TRUE(Prefs::Open(dir_));
  EXPECT_FALSE(Prefs::HasKey("memory only"));
  EXPECT_TRUE(SqlRows(file(), "SELECT * FROM prefs").empty());
}

// A fixture for damaged files: each case writes something bad where the store lives.
struct BadFile {
  const char* name;
  // Called twice per case, and both results are compared with the same saved bytes, so a maker has
  // to produce identical content every time.
  void (*make)(const fs::path& file);
};

void MakeGarbage(const fs::path& file) {
  std::string bytes;
  // A fixed formula, so the content can be repeated. The first byte is 13, which already differs
  // from the text an SQLite file starts with.
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919 + 13) % 251);
  WriteBytes(file, bytes);
}

// A real store of several pages cut short, as a copy that stopped halfway would leave it.
void MakeTruncated(const fs::path& file, std::size_t (*keep)(std::size_t whole)) {
  fs::create_directories(file.parent_path());
  ExecOn(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)");
  // One transaction around the 400 inserts saves a commit to disk for every row.
  std::string inserts = "BEGIN;";
  for (int i = 0; i < 400; ++i) {
    inserts += fmt::format("INSERT INTO prefs VALUES('Level {}', 2, '{}');", i, std::string(100, 'x'));
  }
  ExecOn(file, inserts + "COMMIT;");
  const std::string whole = ReadBytes(file);
  // Makes sure there is something to cut: with pages of 4096 bytes, half of more than 8192 keeps
  // the first page whole, while 1000 bytes end inside it. The row values alone come to 40000
  // bytes.
  ASSERT_GT(whole.size(), 8192u);
  WriteBytes(file, whole.substr(0, keep(whole.size())));
}

// Three kinds of trouble: not a database, a database with pages missing, and a healthy database
// whose prefs table cannot serve. All of them must be handled the same way. Lambdas without
// captures convert to the plain function pointer in BadFile.
const BadFile BAD_FILES[] = {
    {"garbage bytes", MakeGarbage},
    {"a store cut to half its size",
     [](const fs::path& f) { MakeTruncated(f, [](std::size_t whole) { return whole / 2; }); }},
    {"a store cut inside its first page",
     [](const fs::path& f) { MakeTruncated(f, [](std::size_t) { return std::size_t{1000}; }); }},
    {"a prefs table of the wrong shape",
     [](const fs::path& f) {
       fs::create_directories(f.parent_path());
       ExecOn(f, "CREATE TABLE prefs(name TEXT, amount REAL); INSERT INTO prefs VALUES('currency', 5);");
     }},
    {"a prefs table without a primary key",
     [](const fs::path& f) {
       fs::create_directories(f.parent_path());
       // The columns are right, but without the primary key nothing keeps a key from appearing
       // twice.
       ExecOn(f, "CREATE TABLE prefs(key TEXT, kind INTEGER NOT NULL, value);");
     }},
};

TEST_F(PrefsTest, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
  // The fixed time makes the name of the moved file predictable, and the one-hour offset shows
  // that the name uses local time: 150709, not 140709.
  FakeClock clock(1709647629, 3600);  // 2024-03-05 15:07:09 local time
  for (const BadFile& bad : BAD_FILES) {
    SCOPED_TRACE(bad.name);
    Prefs::Close();
    // Removes the files moved aside by the previous case, which would otherwise already hold the
    // expected name.
    fs::remove_all(dir_);
    bad.make(file());
    // Read before Open, which moves the file away.
    const std::string badBytes = ReadBytes(file());
    const fs::path moved = dir_ / "prefs.sqlite.corrupt-20240305-150709";

    LogCapture capture;
    EXPECT_TRUE(Prefs::Open(dir_));
    EXPECT_TRUE(Prefs::persistent());
    EXPECT_TRUE(
        capture.Contains(LogLevel::Error, fmt::format("Preferences file {} is not a readable database; "
                                                      "moved it to {} and started a fresh one.",
                                                      file().string(), moved.string())));
    ASSERT_TRUE(fs::exists(moved));
    EXPECT_EQ(ReadBytes(moved), badBytes);  // kept byte for byte, never written over
    EXPECT_FALSE(Prefs::HasKey("currency"));

    Prefs::SetInt("currency", 42);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("currency"), 42);

    // The same damage at the same second again gets the next free name.
    Prefs::Close();
    // The store made by the first Open is healthy and has a prefs table, so it has to go before
    // make can create its own.
    fs::remove(file());
    bad.make(file());
    capture.Clear();
    EXPECT_TRUE(Prefs::Open(dir_));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, moved.string() + "-1 and started a fresh one."));
    EXPECT_EQ(ReadBytes(fs::path(moved.string() + "-1")), badBytes);
    // The second damaged file must not replace the first.
    EXPECT_EQ(ReadBytes(moved), badBytes);
  }
}

TEST_F(PrefsTest, AFileWithoutOurTableIsKeptAndGetsTheTable) {
  fs::create_directories(dir_);
  ExecOn(file(), "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('keep me');");
  LogCapture capture;
  ASSERT_TRUE(Prefs::Open(dir_));
  EXPECT_FALSE(capture.Contains(LogLevel::Error, "not a readable database"));
  Prefs::SetString("SwipeMode", "1");
  Reopen();
  EXPECT_EQ(Prefs::GetString("SwipeMode"), "1");
  EXPECT_EQ(SqlRows(file(), "SELECT text FROM notes"), std::vector<std::string>{"keep me"});
  // Nothing may have been moved aside: a readable database that merely lacks the table is not
  // damaged.
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
  }
}

TEST_F(PrefsTest, RowsThatMakeNoSenseAreSkippedAndTheRestLoads) {
  fs::create_directories(dir_);
  // One good row and four odd ones. Kind 9 is unknown and 'abc' is no integer, so both are skipped
  // with a warning. 9000000000 does not fit an int and is cut to INT_MAX, and the integer 3 under
  // the float kind reads as 3.0. The value column has no declared type, so SQLite stores these as
  // given.
  ExecOn(file(),
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
         "INSERT INTO prefs VALUES('currency', 0, 77), ('odd kind', 9, 1), ('text as int', 0, 'abc'),"
         "('big', 0, 9000000000), ('whole float', 1, 3);");
  LogCapture capture;
  ASSERT_TRUE(Prefs::Open(dir_));
  EXPECT_EQ(Prefs::GetInt("currency"), 77);
  EXPECT_EQ(Prefs::GetInt("big"), INT_MAX);
  EXPECT_EQ(Prefs::GetFloat("whole float"), 3.0f);
  EXPECT_FALSE(Prefs::HasKey("odd kind"));
  EXPECT_FALSE(Prefs::HasKey("text as int"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Preference \"odd kind\""));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Preference \"text as int\" in " + file().string() +
                                                      " has kind 0 but a text value; ignored it."));
  EXPECT_FALSE(capture.Contains(LogLevel::Error, "not a readable database"));
}

TEST_F(PrefsTest, UnusableFolderKeepsValuesForTheSession) {
  // Tests run as root, where permissions stop nothing: a folder under a regular file cannot be made.
  WriteBytes(dir_ / "a file", "not a folder");
  const fs::path blocked = dir_ / "a file" / "fallline";
  LogCapture capture;
  EXPECT_FALSE(Prefs::Open(blocked));
  // After a failed Open the store falls back to memory, with no path and with values that can
  // still be set and read.
  EXPECT_FALSE(Prefs::persistent());
  EXPECT_EQ(Prefs::path(), fs::path());
  EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                               fmt::format("Preferences cannot be saved in {}", blocked.string())));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "settings and progress are kept for this session only."));
  Prefs::SetInt("currency", 5);
  EXPECT_EQ(Prefs::GetInt("currency"), 5);
  EXPECT_FALSE(fs::exists(blocked));

  // A store path that is taken by a folder is unusable too, and is left alone.
  fs::create_directories(dir_ / "taken" / "prefs.sqlite");
  // Drops the earlier messages, which contain the same text and would satisfy the next check.
  capture.Clear();
  EXPECT_FALSE(Prefs::Open(dir_ / "taken"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "settings and progress are kept for this session only."));
  // A folder in the way must not be treated as a corrupt file and moved.
  EXPECT_FALSE(capture.Contains(LogLevel::Error, "not a readable database"));
  EXPECT_TRUE(fs::is_directory(dir_ / "taken" / "prefs.sqlite"));
}

// Another copy of the game holding the write lock makes writes fail, as a full disk would.
class WriteLock {
 public:
  explicit WriteLock(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without having to write anything. EXPECT is
    // used because gtest's ASSERT macros cannot be used in a constructor.
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~WriteLock() {
    // Ends the transaction, which releases the lock for the store's later writes.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST_F(PrefsTest, FailedWritesAreLoggedAndKeptInMemory) {
  ASSERT_TRUE(Prefs::Open(dir_));
  Prefs::SetInt("currency", 10);
  Prefs::SetInt("currentHighestLevel", 3);
  LogCapture capture;
  {
    // While the lock is held, memory and file drift apart: currency is 20 in memory and stays 10
    // in the file.
    WriteLock lock(file());
    Prefs::SetInt("currency", 20);
    Prefs::DeleteKey("currentHighestLevel");
    {
      Prefs::Transaction t;
      Prefs::SetInt("a", 1);
      Prefs::SetInt("b", 2);
      // A failed Commit differs from an abandoned scope: it returns false, yet a and b keep their
      // new values in memory after the scope ends.
      EXPECT_FALSE(t.Commit());
    }
  }
  EXPECT_TRUE(capture.Contains(LogLevel::Error,
                               fmt::format("Could not save preference \"currency\" to {}", file().string())));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Could not save preference \"currentHighestLevel\""));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "the change is kept for this session only."));
  EXPECT_EQ(Prefs::GetInt("currency"), 20);
  EXPECT_FALSE(Prefs::HasKey("currentHighestLevel"));
  EXPECT_EQ(Prefs::GetInt("b"), 2);

  // Once the lock is gone the store carries on, groups included.
  Prefs::SetInt("later", 1);
  {
    Prefs::Transaction t;
    Prefs::SetInt("c", 3);
    EXPECT_TRUE(t.Commit());
  }
  // Reopening shows what was saved. Changes made under the lock were not written again later, so
  // the old 10 and 3 return and a and b are missing, while the two writes after the lock are
  // there.
  Reopen();
  EXPECT_EQ(Prefs::GetInt("currency"), 10);
  EXPECT_EQ(Prefs::GetInt("currentHighestLevel"), 3);
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_FALSE(Prefs::HasKey("b"));
  EXPECT_EQ(Prefs::GetInt("later"), 1);
  EXPECT_EQ(Prefs::GetInt("c"), 3);
}

// The game killed in the middle of saving (a crash, the phone's task killer) must leave a store that
// opens cleanly and holds either the last write or the one before, with a group never half saved.
TEST_F(PrefsTest, KilledMidWriteTheStoreStaysIntact) {
  // The count found after the previous round. The six rounds share one file, so each writer
  // carries on from what the last one left behind.
  int previousLast = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    // Closed before the fork, because an SQLite connection must not be carried into a child
    // process.
    Prefs::Close();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      Log::SetConsole(false);
      // _exit ends the child without running the exit handlers and stream flushes it copied from
      // the test process.
      if (!Prefs::Open(dir_)) _exit(3);
      for (int i = Prefs::GetInt("count") + 1;; ++i) {
        {
          Prefs::Transaction t;
          Prefs::SetInt("count", i);
          Prefs::SetString("count as text", std::to_string(i));
          Prefs::SetFloat("half", static_cast<float>(i) / 2.0f);
          t.Commit();
        }
        Prefs::SetInt("single", i);
        // Sent after both the group and the single write have returned, so a number in the pipe
        // means that everything for i was handed over.
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
      }
    }
    // The parent has to give up its own writing end, or reading the pipe would wait for ever after
    // the child is gone.
    close(fds[1]);
    // Let it run for a while of its own choosing, then kill it wherever it is.
    const int target = previousLast + 15 + round * 23;
    int last = previousLast;
    int acknowledged = 0;
    while (last < target && read(fds[0], &acknowledged, sizeof acknowledged) == sizeof acknowledged) {
      last = acknowledged;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Death by signal shows that the writer was really interrupted; codes 3 and 4 would mean that
    // it failed to open the store or to report.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
    while (read(fds[0], &acknowledged, sizeof acknowledged) == sizeof acknowledged) last = acknowledged;
    close(fds[0]);
    // By now last also includes numbers still waiting in the pipe when the child died.
    ASSERT_GE(last, target);

    LogCapture capture;
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "not a readable database"));
    EXPECT_EQ(SqlRows(file(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    const int count = Prefs::GetInt("count");
    // The child may die after a commit but before reporting it. With 15 as the last report and
    // group 16 just committed, count is 16, and single is 15 if its own write had not happened
    // yet.
    EXPECT_TRUE(count == last || count == last + 1) << count << " after " << last;
    // All three values of the group must come from the same i, or the group was saved in part.
    EXPECT_EQ(Prefs::GetString("count as text"), std::to_string(count));
    EXPECT_EQ(Prefs::GetFloat("half"), static_cast<float>(count) / 2.0f);
    const int single = Prefs::GetInt("single");
    EXPECT_TRUE(single == count || single == count - 1) << single << " with count " << count;
    previousLast = count;
  }
}

TEST_F(PrefsTest, DefaultDataDirFollowsTheXdgRules) {
  // Puts an environment variable back when the test ends, even after a failure. An empty optional
  // means that it was not set at all, so it is unset again and not set to an empty value.
  struct SavedVariable {
    const char* name;
    std::optional<std::string> value;
    explicit SavedVariable(const char* n) : name(n) {
      if (const char* v = std::getenv(n)) value = v;
    }
    ~SavedVariable() {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  };
  // Both are saved before the first setenv, since the environment belongs to the whole process and
  // other tests read it too.
  SavedVariable xdg("XDG_DATA_HOME"), home("HOME");
  setenv("HOME", "/home/skier", 1);
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(Prefs::DefaultDataDir(), fs::path("/data/xdg/fallline"));
  // A relative path is not accepted here, so the folder falls back to .local/share under HOME.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(Prefs::DefaultDataDir(), fs::path("/home/skier/.local/share/fallline"));
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(Prefs::DefaultDataDir(), fs::path("/home/skier/.local/share/fallline"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(Prefs::DefaultDataDir(), fs::path("/home/skier/.local/share/fallline"));
}

}  // namespace
}  // namespace fl
