// Saved progress survives the game being killed at any moment. A child process plays the story run
// after run (each finished run is one write of the store, with an unlock every few runs) and is killed
// at seeded random moments; after each kill the store must open, pass SQLite's own integrity check and
// hold a progress that adds up: the money is exactly what the recorded runs and unlocks make it, and
// the frontier agrees with the runs' gold flags. The store's one table is read with SQLite directly.
//
// Nothing here depends on how fast the machine or the build is. The parent waits for the child's
// reports (each with a deadline), each life plays a bounded number of runs and then waits to be killed,
// and the kill moments are drawn from the child's own pace as measured so far, so they fall inside its
// saves in a sanitizer build as in an optimised one.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "progress/InventoryManager.h"
#include "progress/PrefsX.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"
#include "race/GameStats.h"
#include "race/LevelLoader.h"
#include "world/MapSpawner.h"

namespace fl {
namespace {

constexpr int CATALOGUE_SIZE = 12;
constexpr int KILLS = 30;
// A life that is killed while playing first reports up to this many finished runs...
constexpr int MAX_REPORTED_RUNS = 25;
// ... and may then play this many more before it only waits: the kill falls among them. The child does
// not wait for the parent to read its reports, so it can be a good many runs ahead of it.
constexpr int SPARE_RUNS = 40;
// The furthest the lives can take the frontier.
constexpr int RUN_LIMIT = KILLS * (MAX_REPORTED_RUNS + SPARE_RUNS);
static_assert(RUN_LIMIT < ProgressManager::STORY_RUNS);
// How long the child may go without a report before the test calls it stuck: long enough for a
// sanitizer build on a small, busy machine, since only a child that stopped playing ever takes it.
constexpr auto REPORT_DEADLINE = std::chrono::seconds(60);
const std::vector<glm::ivec3> OUTFITS = {{3, 5, 7}, {8, 2, 9}, {11, 1, 4}};

// Which runs the child finishes within their gold time: a pattern, so a frontier saved without its
// gold flag (or the other way round) shows.
bool GoldOn(int run) {
  return run % 3 != 1;
}

// The managers of the game that the progress talks to, woken as the scene wakes them.
struct ProgressScene {
  ProgressScene() {
    SceneObject& managers = engine.scene().CreateObject("managers");
    managers.SetActive(false);
    managers.AddComponent<LevelLoader>();
    managers.AddComponent<GameStats>();
    managers.AddComponent<MapSpawner>();
    managers.AddComponent<GM>();
    progress = &managers.AddComponent<ProgressManager>();
    InventoryManager& inventory = managers.AddComponent<InventoryManager>();
    inventory.hats.resize(CATALOGUE_SIZE);
    inventory.bodies.resize(CATALOGUE_SIZE);
    inventory.gear.resize(CATALOGUE_SIZE);
    inventory.gearSetArray = OUTFITS;
    managers.SetActive(true);
    engine.RunFrames(1);
  }
  Engine engine;
  ProgressManager* progress = nullptr;
};

// The child: the game playing on until it is killed. It tells the parent once it has started ("s"),
// again after each run it has finished and saved ("f"), and when it has played the runs it was given
// and only waits ("w").
[[noreturn]] void PlayUntilKilled(const std::filesystem::path& dir, int reportFd, int runs) {
  Log::SetConsole(false);
  if (!Prefs::Open(dir)) ::_exit(3);
  ProgressScene scene;
  ProgressManager& p = *scene.progress;
  if (::write(reportFd, "s", 1) != 1) ::_exit(4);
  for (int played = 0; played < runs; ++played) {
    const int run = p.currentHighestLevel;
    if (run >= RUN_LIMIT) ::_exit(6);
    bool firstComplete = false;
    bool firstGold = false;
    p.FinishLevel(run, GoldOn(run), -1.0f, firstComplete, firstGold);
    if (!firstComplete) ::_exit(5);
    if (run % 4 == 3 && !p.IsAllGearUnlocked()) p.MakePurchase();
    if (::write(reportFd, "f", 1) != 1) ::_exit(4);
  }
  if (::write(reportFd, "w", 1) != 1) ::_exit(4);
  for (;;) ::pause();
}

// The child's next report, or 0 when it sends none before the deadline (or its end of the pipe closed).
char AwaitReport(int fd) {
  pollfd report{fd, POLLIN, 0};
  const int ms = static_cast<int>(std::chrono::milliseconds(REPORT_DEADLINE).count());
  char byte = 0;
  if (::poll(&report, 1, ms) != 1 || ::read(fd, &byte, 1) != 1) return 0;
  return byte;
}

// Whether the child had played every run it was given: its last report, read after it was killed.
bool ReportedWaiting(int fd) {
  char bytes[64];
  bool waiting = false;
  for (ssize_t n; (n = ::read(fd, bytes, sizeof bytes)) > 0;)
    waiting = waiting || std::find(bytes, bytes + n, 'w') != bytes + n;
  return waiting;
}

// How long the child takes to start and to finish one run, averaged over what it has shown so far.
struct Pace {
  using Clock = std::chrono::steady_clock;
  double startSeconds = 0.0;
  int starts = 0;
  double runSeconds = 0.0;
  int runs = 0;

  double Start() const { return starts > 0 ? startSeconds / starts : 0.0; }
  double Run() const { return runs > 0 ? runSeconds / runs : 0.0; }
  static double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }
};

// Lets `seconds` pass before the kill, on the clock: a sleep's wake-up alone can outlast several runs of
// the optimised build, and the kill would then find the child only waiting.
void SpinFor(double seconds) {
  const Pace::Clock::time_point until =
      Pace::Clock::now() +
      std::chrono::duration_cast<Pace::Clock::duration>(std::chrono::duration<double>(seconds));
  while (Pace::Clock::now() < until) {
  }
}

// What finishing a story run for the first time pays, and what its first gold time adds.
int CompletionPay(int run, bool hard) {
  if (run < 4) return 0;
  if (run == 4) return 100;
  return hard ? 5 : 1;
}
int GoldPay(int run, bool hard) {
  if (run < 5) return 0;
  return hard ? 25 : 5;
}

int CountOwned(const std::vector<bool>& owned) {
  int count = 0;
  for (bool o : owned) count += o ? 1 : 0;
  return count;
}

std::string IntegrityCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string result = "could not open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    result = "could not run";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK) {
      result.clear();
      while (sqlite3_step(statement) == SQLITE_ROW) {
        if (!result.empty()) result += "; ";
        result += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      }
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

TEST(ProgressCrashTest, ProgressKilledMidRunAlwaysReopensWholeAndAddsUp) {
  // Which story runs are hard, from the level table, before any child exists.
  std::vector<bool> hard(RUN_LIMIT, false);
  {
    Engine engine;
    LevelLoader& levels = engine.scene().CreateObject("levels").AddComponent<LevelLoader>();
    for (int run = 0; run < RUN_LIMIT; ++run) hard[static_cast<std::size_t>(run)] = levels.IsHardLevel(run);
  }
  Prefs::Close();
  const test::TestFolder folder;
  const std::filesystem::path dir = folder / "data";
  Random::InitState(20261223);

  Pace pace;
  int previousHighest = 0;
  int livesThatFinishedRuns = 0;
  int killsWhileWaiting = 0;
  for (int kill = 0; kill < KILLS; ++kill) {
    // One life in four may be killed while the game is still starting (loading, the start-up unlocks),
    // the others while it is playing, after a random number of finished runs. The first life plays, so
    // that the start's pace is known before a start is cut short.
    const bool duringStart = kill % 4 == 3;
    const int runsReported = duringStart ? 0 : Random::Range(0, MAX_REPORTED_RUNS);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const Pace::Clock::time_point born = Pace::Clock::now();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      PlayUntilKilled(dir, pipeFds[1], runsReported + SPARE_RUNS);
    }
    ::close(pipeFds[1]);
    // The kill falls a random part of the way into the start (or just after it), or into the next few
    // runs.
    double delaySeconds = static_cast<double>(Random::Value()) * 1.2 * pace.Start();
    if (!duringStart) {
      bool reported = AwaitReport(pipeFds[0]) == 's';
      pace.startSeconds += Pace::Since(born);
      ++pace.starts;
      for (int run = 0; reported && run < runsReported; ++run) {
        const Pace::Clock::time_point before = Pace::Clock::now();
        reported = AwaitReport(pipeFds[0]) == 'f';
        pace.runSeconds += Pace::Since(before);
        ++pace.runs;
      }
      if (!reported) ::kill(child, SIGKILL);
      ASSERT_TRUE(reported) << "the game stopped playing, life " << kill;
      delaySeconds = static_cast<double>(Random::Value()) * 3.0 * pace.Run();
    }
    const int delayUs = static_cast<int>(delaySeconds * 1e6);
    SpinFor(delaySeconds);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (ReportedWaiting(pipeFds[0])) ++killsWhileWaiting;
    ::close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the game stopped on its own, life " << kill << " status " << status;

    const std::string name = "after kill " + std::to_string(kill) + ", " + std::to_string(runsReported) +
                             " runs and " + std::to_string(delayUs) + " us";
    ASSERT_EQ(IntegrityCheck(dir / "prefs.sqlite"), "ok") << name;

    ASSERT_TRUE(Prefs::Open(dir)) << name;
    const int highest = Prefs::GetInt("currentHighestLevel", 0);
    const int money = Prefs::GetInt("currency", 0);
    const bool ownsAnything = Prefs::HasKey("hatsUnlockedArray");
    const std::vector<bool> gold = PrefsX::GetBoolArray("APlusArray", false, ProgressManager::STORY_RUNS);
    std::vector<std::vector<bool>> owned;
    for (const char* key : {"hatsUnlockedArray", "bodiesUnlockedArray", "gearUnlockedArray"})
      owned.push_back(PrefsX::GetBoolArray(key, false, ProgressManager::ITEMS_PER_KIND));
    const int startingSet = Prefs::GetInt("StartingGearSet", -1);
    Prefs::Close();

    // A run the game has finished stays finished.
    EXPECT_GE(highest, previousHighest + runsReported) << name << ": finished runs were lost";
    if (highest > previousHighest) ++livesThatFinishedRuns;
    previousHighest = highest;
    ASSERT_LE(highest, RUN_LIMIT) << name;

    // The frontier and the gold flags: exactly the pattern's runs below it, none at or past it.
    ASSERT_EQ(gold.size(), static_cast<std::size_t>(ProgressManager::STORY_RUNS)) << name;
    int wrongFlags = 0;
    for (int run = 0; run < ProgressManager::STORY_RUNS; ++run) {
      if (gold[static_cast<std::size_t>(run)] != (run < highest && GoldOn(run))) ++wrongFlags;
    }
    EXPECT_EQ(wrongFlags, 0) << name << ": gold flags disagree with the frontier " << highest;

    int items = 0;
    for (const std::vector<bool>& kind : owned) {
      for (std::size_t id = CATALOGUE_SIZE; id < kind.size(); ++id) ASSERT_FALSE(kind[id]) << name;
      items += CountOwned(kind);
    }
    if (!ownsAnything) {
      // Killed before the first start was saved: nothing has been played or spent.
      EXPECT_EQ(highest, 0) << name;
      EXPECT_EQ(money, 0) << name;
      EXPECT_EQ(items, 0) << name;
      continue;
    }
    ASSERT_GE(items, 3) << name;
    // A first unlock names its outfit, and gives that outfit's hat.
    if (items > 3) {
      ASSERT_GE(startingSet, 0) << name;
      ASSERT_LT(startingSet, static_cast<int>(OUTFITS.size())) << name;
      EXPECT_TRUE(owned[0][static_cast<std::size_t>(OUTFITS[static_cast<std::size_t>(startingSet)].x)])
          << name;
    }
    // Rank rewards are free and an unlock is bought only from a balance that holds its price: the money
    // is the runs' pay less a whole number of prices, at most one for each item beyond the first three.
    int pay = 0;
    for (int run = 0; run < highest; ++run) {
      const bool h = hard[static_cast<std::size_t>(run)];
      pay += CompletionPay(run, h) + (GoldOn(run) ? GoldPay(run, h) : 0);
    }
    const std::string state = name + " with " + std::to_string(highest) + " runs, " + std::to_string(items) +
                              " items and " + std::to_string(money) + " money of " + std::to_string(pay) +
                              " paid";
    EXPECT_GE(money, 0) << state;
    EXPECT_EQ((pay - money) % ProgressManager::UNLOCK_PRICE, 0) << state;
    EXPECT_LE(money, pay) << state;
    EXPECT_LE((pay - money) / ProgressManager::UNLOCK_PRICE, items - 3) << state;
  }
  ::testing::Test::RecordProperty("runsFinished", previousHighest);
  ::testing::Test::RecordProperty("livesThatFinishedRuns", livesThatFinishedRuns);
  // How often the kill came only after the life had played all it was given (a busy machine).
  ::testing::Test::RecordProperty("killsWhileWaiting", killsWhileWaiting);
  // The kills landed while runs were being saved, not only before the first one.
  EXPECT_GT(previousHighest, KILLS);
  EXPECT_GE(livesThatFinishedRuns, KILLS / 2);
}

// The store is one table that anyone can read with SQLite's own tools:
// prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value), kind 0 integer, 1 float, 2 string.
TEST(ProgressCrashTest, TheStoreIsOneTableOfKeyKindAndValue) {
  Prefs::Close();
  const test::TestFolder folder;
  const std::filesystem::path dir = folder / "data";
  ASSERT_TRUE(Prefs::Open(dir));
  Prefs::SetInt("currency", -35);
  Prefs::SetFloat("someFloat", 2.5f);
  PrefsX::SetBoolArray("hatsUnlockedArray", {true, false, true});
  Prefs::Close();

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  auto rows = [db](const char* sql) {
    std::vector<std::vector<std::string>> out;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sql;
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        const unsigned char* text = sqlite3_column_text(statement, c);
        row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "NULL");
      }
      out.push_back(row);
    }
    sqlite3_finalize(statement);
    return out;
  };
  using Rows = std::vector<std::vector<std::string>>;
  EXPECT_EQ(rows("SELECT name FROM sqlite_master WHERE type = 'table'"), (Rows{{"prefs"}}));
  // name, declared type, not null, primary key
  EXPECT_EQ(rows("SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid"),
            (Rows{{"key", "TEXT", "0", "1"}, {"kind", "INTEGER", "1", "0"}, {"value", "", "0", "0"}}));
  EXPECT_EQ(rows("SELECT key, kind, typeof(value), value FROM prefs ORDER BY key"),
            (Rows{{"currency", "0", "integer", "-35"},
                  {"hatsUnlockedArray", "2", "text", "AgMAAAAF"},
                  {"someFloat", "1", "real", "2.5"}}));
  sqlite3_close(db);
}

}  // namespace
}  // namespace fl
