// killtest: the saved progress killed at scale, in real play.
//
// A child process plays the story the way a player does, in the game's own code: one race session after
// another (each a start of the game: the progress loaded, rank rewards owed made up), the autopilot
// skiing the frontier run or, now and then, an earlier one again, the finished run saved by the race, and
// now and then an unlock bought in the shop when the balance holds its price. It is killed with SIGKILL:
//
//   timed      at a random moment of play (loading, racing, the finish, the start-up rewards, a purchase)
//   finish     inside the finishing transaction: once the frontier's write of a finished run has been
//              made, after 0 to 3 more of its writes, or as it commits (SQLite's commit hook)
//   write      at the k-th write of the store, whatever is being saved
//
// After each kill the store must pass SQLite's `PRAGMA integrity_check` and never have been moved aside,
// and hold a progress that is at least what was there before and what the child said it had saved: the
// frontier, the gold flags and the owned items are never lost, a gold flag lies only below the frontier,
// and the money is never below zero and is exactly what the runs paid less a whole number of unlock
// prices, between the purchases the child finished and those it started (its journal).
//
//   killtest [--kills N] [--jobs J] [--seed S] [--dir DIR] [--max-delay-ms MS]
//
// J workers share the N kills, each with its own store under DIR (default a fresh temporary folder).
// Prints one line per worker and the totals; exits non-zero on the first broken promise of any worker.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "progress/PrefsX.h"
#include "progress/ProgressManager.h"
#include "race/LevelLoader.h"
#include "session/RaceSession.h"

namespace {

namespace fs = std::filesystem;

enum class Mode { timed = 0, finish = 1, write = 2 };
const char* ModeName(Mode m) {
  return m == Mode::timed ? "timed" : m == Mode::finish ? "finish" : "write";
}

// --- The child's kill hooks, on the store's own SQLite connection ---------------------------------------

struct HookPlan {
  Mode mode = Mode::timed;
  int finishNumber = 1;  // finish mode: the how-many-th finish of this life
  int afterWrites = 0;   // finish mode: writes after the frontier's (4: at the commit)
  int writeNumber = 1;   // write mode: the k-th write of this life
};
HookPlan plan;
int finishesSeen = 0;
int writesSeen = 0;
int writesSinceFinish = -1;  // -1: not inside a finish being killed

[[noreturn]] void KillSelf() {
  ::kill(::getpid(), SIGKILL);
  for (;;) ::pause();
}

int TraceHook(unsigned type, void* /*context*/, void* statement, void* /*unused*/) {
  if (type != SQLITE_TRACE_PROFILE) return 0;
  auto* stmt = static_cast<sqlite3_stmt*>(statement);
  if (sqlite3_stmt_readonly(stmt)) return 0;
  char* sql = sqlite3_expanded_sql(stmt);
  const bool write =
      sql != nullptr && (std::strncmp(sql, "INSERT", 6) == 0 || std::strncmp(sql, "DELETE", 6) == 0);
  const bool frontier = write && std::strstr(sql, "'currentHighestLevel'") != nullptr;
  sqlite3_free(sql);
  if (!write) return 0;
  ++writesSeen;
  if (plan.mode == Mode::write && writesSeen == plan.writeNumber) KillSelf();
  if (plan.mode == Mode::finish) {
    if (writesSinceFinish >= 0) {
      ++writesSinceFinish;
      if (writesSinceFinish == plan.afterWrites) KillSelf();
    } else if (frontier && ++finishesSeen == plan.finishNumber) {
      writesSinceFinish = 0;
      if (plan.afterWrites == 0) KillSelf();
    }
  }
  return 0;
}

int CommitHook(void* /*context*/) {
  // A finish being killed that commits before its planned write is killed as it commits.
  if (plan.mode == Mode::finish && writesSinceFinish >= 0) KillSelf();
  return 0;
}

int InstallHooks(sqlite3* db, char** /*error*/, const sqlite3_api_routines* /*api*/) {
  sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, TraceHook, nullptr);
  sqlite3_commit_hook(db, CommitHook, nullptr);
  return SQLITE_OK;
}

void Report(int fd, const std::string& line) {
  const std::string text = line + "\n";
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ::_exit(4);
}

// The child: plays until it is killed. Reports "f <frontier>" after each saved finish; the journal gets
// "A" before a purchase and "D" once it is saved.
[[noreturn]] void Play(const fs::path& store, int reportFd, int journalFd, std::uint32_t seed) {
  fl::Log::SetConsole(false);
  if (plan.mode != Mode::timed) sqlite3_auto_extension(reinterpret_cast<void (*)()>(InstallHooks));
  if (!fl::Prefs::Open(store)) ::_exit(3);
  std::uint32_t x = seed | 1u;
  auto next = [&x](std::uint32_t n) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x % n;
  };
  Report(reportFd, "s");
  for (;;) {
    const int frontier = fl::Prefs::GetInt("currentHighestLevel", 0);
    int run = frontier;
    if (frontier >= 841 || (frontier > 0 && next(4) == 0))
      run = static_cast<int>(next(static_cast<std::uint32_t>(std::min(frontier, 841))));
    fl::Screen::Set(540, 960);
    fl::Renderer renderer(fl::Renderer::Mode::Headless);
    fl::RaceSessionOptions options;
    options.run = std::to_string(run);
    options.autopilot = true;
    options.swipeMode = false;
    options.maxSeconds = 120.0f;
    fl::RaceSession session(options, &renderer);
    if (!session.ok()) ::_exit(5);
    const fl::RunResult result = session.RunHeadless();
    Report(reportFd, fmt::format("f {}", fl::Prefs::GetInt("currentHighestLevel", 0)));
    fl::ProgressManager* progress = fl::ProgressManager::Instance();
    if (progress != nullptr && progress->CanAffordUnlock() && next(2) == 0) {
      if (::write(journalFd, "A", 1) != 1) ::_exit(4);
      if (progress->MakePurchase().x < 0) ::_exit(6);
      if (::write(journalFd, "D", 1) != 1) ::_exit(4);
    }
    (void)result;
  }
}

// --- The parent's checks ---------------------------------------------------------------------------------

std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "could not open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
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

struct Saved {
  int frontier = 0;
  int money = 0;
  std::vector<bool> gold;
  std::vector<std::vector<bool>> owned;
  int items = 0;
};

Saved Read(const fs::path& store) {
  Saved s;
  fl::Prefs::Open(store);
  s.frontier = fl::Prefs::GetInt("currentHighestLevel", 0);
  s.money = fl::Prefs::GetInt("currency", 0);
  s.gold = fl::PrefsX::GetBoolArray("APlusArray", false, fl::ProgressManager::STORY_RUNS);
  for (const char* key : {"hatsUnlockedArray", "bodiesUnlockedArray", "gearUnlockedArray"}) {
    s.owned.push_back(fl::PrefsX::GetBoolArray(key, false, fl::ProgressManager::ITEMS_PER_KIND));
    s.items += static_cast<int>(std::count(s.owned.back().begin(), s.owned.back().end(), true));
  }
  fl::Prefs::Close();
  return s;
}

bool Within(const std::vector<bool>& before, const std::vector<bool>& after) {
  for (std::size_t i = 0; i < before.size(); ++i)
    if (before[i] && (i >= after.size() || !after[i])) return false;
  return true;
}

struct Figures {
  int kills = 0;
  int byMode[3] = {0, 0, 0};
  int hooksNotReached = 0;  // the life ended before its planned write (killed by the deadline instead)
  int finishesSaved = 0;
  int frontier = 0;
  int money = 0;
  int items = 0;
  int purchases = 0;
  int failures = 0;
};

std::string Drain(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// One worker: `kills` lives of the child on one store. Failures are printed as they are found.
Figures Work(int worker, int kills, std::uint32_t seed, const fs::path& dir, int maxDelayMs,
             const std::vector<bool>& hard) {
  Figures f;
  const fs::path store = dir / "store";
  const fs::path journal = dir / "journal";
  fs::remove_all(dir);
  fs::create_directories(store);
  fl::Random::InitState(static_cast<int>(seed));
  Saved before;
  int reportedFrontier = 0;
  auto fail = [&](int kill, const std::string& what) {
    ++f.failures;
    std::printf("worker %d, kill %d: %s\n", worker, kill, what.c_str());
    std::fflush(stdout);
  };
  for (int kill = 0; kill < kills && f.failures == 0; ++kill) {
    const int roll = fl::Random::Range(0, 100);
    HookPlan life;
    life.mode = roll < 50 ? Mode::timed : roll < 80 ? Mode::finish : Mode::write;
    life.finishNumber = fl::Random::Range(1, 4);
    life.afterWrites = fl::Random::Range(0, 5);
    life.writeNumber = fl::Random::Range(1, 40);
    const int delayMs = fl::Random::Range(0, maxDelayMs + 1);
    const auto childSeed = static_cast<std::uint32_t>(fl::Random::Range(1, 1 << 30));
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) std::abort();
    const int journalFd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipeFds[0]);
      plan = life;
      Play(store, pipeFds[1], journalFd, childSeed);
    }
    ::close(pipeFds[1]);
    ::close(journalFd);
    int status = 0;
    if (life.mode == Mode::timed) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
    } else {
      // The child kills itself at its planned write; a life that never gets there is ended after a while.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
          ::kill(child, SIGKILL);
          ::waitpid(child, &status, 0);
          ++f.hooksNotReached;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    const std::string reports = Drain(pipeFds[0]);
    ::close(pipeFds[0]);
    ++f.kills;
    ++f.byMode[static_cast<int>(life.mode)];
    const std::string name = fmt::format("{} kill", ModeName(life.mode));
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
      fail(kill, fmt::format("{}: the game stopped on its own, status {}", name, status));
      break;
    }
    for (std::size_t at = 0; (at = reports.find("f ", at)) != std::string::npos; at += 2) {
      reportedFrontier = std::max(reportedFrontier, std::atoi(reports.c_str() + at + 2));
      ++f.finishesSaved;
    }

    // The store opens whole, and was never moved aside as damaged.
    const std::string integrity = IntegrityCheck(store / "prefs.sqlite");
    if (integrity != "ok") fail(kill, name + ": integrity check says " + integrity);
    for (const auto& entry : fs::directory_iterator(store))
      if (entry.path().filename().string().find("corrupt") != std::string::npos)
        fail(kill, name + ": the store was moved aside as " + entry.path().filename().string());
    const Saved now = Read(store);

    // Nothing saved is ever lost.
    if (now.frontier < before.frontier)
      fail(kill, fmt::format("{}: the frontier fell from {} to {}", name, before.frontier, now.frontier));
    if (now.frontier < reportedFrontier)
      fail(kill, fmt::format("{}: the frontier {} is below the {} the game had saved", name, now.frontier,
                             reportedFrontier));
    if (!Within(before.gold, now.gold)) fail(kill, name + ": a gold flag was lost");
    for (std::size_t k = 0; k < before.owned.size() && k < now.owned.size(); ++k)
      if (!Within(before.owned[k], now.owned[k])) fail(kill, name + ": an owned item was lost");
    for (std::size_t run = 0; run < now.gold.size(); ++run)
      if (now.gold[run] && static_cast<int>(run) >= now.frontier)
        fail(kill, fmt::format("{}: gold on run {} at or past the frontier {}", name, run, now.frontier));

    // The money adds up: the runs' pay less whole prices, as many as the journal allows.
    int pay = 0;
    for (int run = 0; run < now.frontier; ++run) {
      const bool h = run < static_cast<int>(hard.size()) && hard[static_cast<std::size_t>(run)];
      pay += run < 4 ? 0 : run == 4 ? 100 : h ? 5 : 1;
      if (run < static_cast<int>(now.gold.size()) && now.gold[static_cast<std::size_t>(run)] && run >= 5)
        pay += h ? 25 : 5;
    }
    std::ifstream journalIn(journal);
    const std::string entries((std::istreambuf_iterator<char>(journalIn)), std::istreambuf_iterator<char>());
    const auto started = static_cast<int>(std::count(entries.begin(), entries.end(), 'A'));
    const auto done = static_cast<int>(std::count(entries.begin(), entries.end(), 'D'));
    const int spent = pay - now.money;
    const std::string money = fmt::format("{}: money {} of {} paid, purchases {} done {} started, {} items",
                                          name, now.money, pay, done, started, now.items);
    if (now.money < 0) fail(kill, money + ": below zero");
    if (spent < 0 || spent % fl::ProgressManager::UNLOCK_PRICE != 0) fail(kill, money + ": not whole prices");
    const int bought = spent / fl::ProgressManager::UNLOCK_PRICE;
    if (bought < done || bought > started) fail(kill, money + ": not the purchases made");
    if (now.items > 0 && bought > now.items - 3) fail(kill, money + ": more bought than owned");
    f.purchases = bought;
    before = now;
  }
  f.frontier = before.frontier;
  f.money = before.money;
  f.items = before.items;
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Kills the game at random moments of real play and checks the saved progress after each"};
  int kills = 1000;
  int jobs = 8;
  std::uint32_t seed = 20261225;
  std::string dirText;
  int maxDelayMs = 2500;
  app.add_option("--kills", kills, "Kills in all (default 1000)")->check(CLI::PositiveNumber);
  app.add_option("--jobs", jobs, "Workers, each with its own store (default 8)")->check(CLI::Range(1, 64));
  app.add_option("--seed", seed, "Seed of the kill plan");
  app.add_option("--dir", dirText, "Folder for the workers' stores (default: a fresh temporary one)");
  app.add_option("--max-delay-ms", maxDelayMs, "Latest moment of a timed kill after the start of a life")
      ->check(CLI::Range(0, 600000));
  CLI11_PARSE(app, argc, argv);
  fl::Log::SetConsole(false);

  const fs::path dir = dirText.empty() ? fs::temp_directory_path() / fmt::format("fl_killtest_{}", ::getpid())
                                       : fs::path(dirText);
  // Which story runs are hard, from the shipped table.
  std::vector<bool> hard;
  {
    fl::Engine engine;
    fl::LevelLoader& levels = engine.scene().CreateObject("levels").AddComponent<fl::LevelLoader>();
    for (int run = 0; run < levels.LevelCount(); ++run) hard.push_back(levels.IsHardLevel(run));
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<pid_t> workers;
  for (int w = 0; w < jobs; ++w) {
    const int share = kills / jobs + (w < kills % jobs ? 1 : 0);
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
      const fs::path workDir = dir / fmt::format("worker{}", w);
      const Figures f =
          Work(w, share, seed + static_cast<std::uint32_t>(w) * 7919u, workDir, maxDelayMs, hard);
      std::ofstream(dir / fmt::format("worker{}.figures", w))
          << f.kills << " " << f.byMode[0] << " " << f.byMode[1] << " " << f.byMode[2] << " "
          << f.hooksNotReached << " " << f.finishesSaved << " " << f.frontier << " " << f.money << " "
          << f.items << " " << f.purchases << " " << f.failures << "\n";
      ::_exit(f.failures == 0 ? 0 : 1);
    }
    workers.push_back(pid);
  }
  bool ok = true;
  Figures total;
  for (int w = 0; w < jobs; ++w) {
    int status = 0;
    ::waitpid(workers[static_cast<std::size_t>(w)], &status, 0);
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    Figures f;
    std::ifstream in(dir / fmt::format("worker{}.figures", w));
    if (!(in >> f.kills >> f.byMode[0] >> f.byMode[1] >> f.byMode[2] >> f.hooksNotReached >>
          f.finishesSaved >> f.frontier >> f.money >> f.items >> f.purchases >> f.failures)) {
      ok = false;
      std::printf("worker %d left no figures (status %d)\n", w, status);
      continue;
    }
    std::printf(
        "worker %d: %d kills (%d timed, %d in a finish, %d at a write; %d hooks not reached), %d runs "
        "saved, frontier %d, money %d, %d items, %d bought, %d failures\n",
        w, f.kills, f.byMode[0], f.byMode[1], f.byMode[2], f.hooksNotReached, f.finishesSaved, f.frontier,
        f.money, f.items, f.purchases, f.failures);
    total.kills += f.kills;
    for (int m = 0; m < 3; ++m) total.byMode[m] += f.byMode[m];
    total.hooksNotReached += f.hooksNotReached;
    total.finishesSaved += f.finishesSaved;
    total.purchases += f.purchases;
    total.failures += f.failures;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "killtest: %d kills (%d timed, %d inside a finishing transaction, %d at a write; %d hooks not "
      "reached), %d runs saved, %d unlocks bought, %d failures, %.0f s\n",
      total.kills, total.byMode[0], total.byMode[1], total.byMode[2], total.hooksNotReached,
      total.finishesSaved, total.purchases, total.failures, seconds);
  if (ok && total.failures == 0 && dirText.empty()) fs::remove_all(dir);
  return ok && total.failures == 0 ? 0 : 1;
}
