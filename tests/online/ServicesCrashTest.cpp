// The achievements and the scores survive the game being killed mid-write. A child process goes on
// earning (a clipped flag's step and a challenge time at a time, each its own write of the store) and
// is killed at seeded random moments among them; after each kill the store must pass SQLite's own
// integrity check, every kept record must read back whole, the local progress and the services' record
// of the achievement must agree (they are written together), and nothing the child reported saved may
// be missing.
//
// Nothing depends on the machine's pace: the parent waits for the child's reports (each with a
// deadline) and kills it after a drawn number of them, while it is writing the next.
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

#include "ServicesScene.h"
#include "TestFolder.h"
#include "engine/core/Random.h"
#include "online/GPGSConstants.h"
#include "online/LocalGameServices.h"
#include "progress/PrefsX.h"

namespace fl {
namespace {

constexpr int KILLS = 12;
constexpr int MAX_REPORTS = 12;
constexpr int FLAG = 20;
constexpr auto REPORT_DEADLINE = std::chrono::seconds(60);

// The child: earns until killed, telling the parent after each step is saved.
[[noreturn]] void EarnUntilKilled(const std::filesystem::path& dir, int reportFd) {
  Log::SetConsole(false);
  if (!Prefs::Open(dir)) ::_exit(3);
  test::ServicesScene s(1'800'000'000, false);
  s.map->currentMountain = Mountain::challenge;
  s.gm->currentLevel = 0;
  for (int step = 0;; ++step) {
    s.social->ProgressAchievement(FLAG, 1.0f);
    // Ever faster times, so every one is among the board's best.
    s.social->SubmitScore(100.0f - static_cast<float>(step) * 0.01f, false);
    if (::write(reportFd, "f", 1) != 1) ::_exit(4);
  }
}

bool AwaitReport(int fd) {
  pollfd report{fd, POLLIN, 0};
  const int ms = static_cast<int>(std::chrono::milliseconds(REPORT_DEADLINE).count());
  char byte = 0;
  return ::poll(&report, 1, ms) == 1 && ::read(fd, &byte, 1) == 1;
}

std::string IntegrityCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string result = "could not open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    result = "could not run";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK) {
      result.clear();
      while (sqlite3_step(statement) == SQLITE_ROW)
        result += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

TEST(ServicesCrashTest, AchievementsAndScoresKilledMidWriteReopenWholeAndAgree) {
  Prefs::Close();
  const test::TestFolder folder;
  const std::filesystem::path dir = folder / "data";
  Random::InitState(20261225);
  float savedFlags = 0.0f;
  for (int kill = 0; kill < KILLS; ++kill) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      EarnUntilKilled(dir, fds[1]);
    }
    ::close(fds[1]);
    const int reports = Random::Range(1, MAX_REPORTS + 1);
    for (int i = 0; i < reports; ++i) ASSERT_TRUE(AwaitReport(fds[0])) << "the child stopped earning";
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own: " << status;
    // Each report came after its step was saved.
    savedFlags = std::min(savedFlags + static_cast<float>(reports), 100.0f);

    ASSERT_EQ(IntegrityCheck(dir / "prefs.sqlite"), "ok") << "after kill " << kill;
    LogCapture log;
    ASSERT_TRUE(Prefs::Open(dir));
    const std::vector<float> local = PrefsX::GetFloatArray("achievementData", 0.0f, 30);
    const std::vector<float> reported = LocalGameServices::AchievementPercents();
    const auto board = LocalGameServices::Scores(GPGSConstants::leaderboard_1__pocket_rocket);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << "a record did not read back whole";
    EXPECT_FALSE(log.Contains("is not a score"));
    ASSERT_EQ(local.size(), 30u);
    const float flags = local[FLAG];
    EXPECT_GE(flags, savedFlags) << "a saved step was lost after kill " << kill;
    EXPECT_FLOAT_EQ(reported[FLAG], std::min(std::ceil(flags), 100.0f))
        << "the progress and the services' record were saved apart";
    EXPECT_FALSE(board.empty());
    EXPECT_LE(board.size(), static_cast<size_t>(LocalGameServices::BOARD_ENTRIES));
    EXPECT_TRUE(std::is_sorted(board.begin(), board.end(),
                               [](const auto& a, const auto& b) { return a.value < b.value; }));
    savedFlags = flags;
    Prefs::Close();
  }
  EXPECT_GT(savedFlags, static_cast<float>(KILLS));
}

}  // namespace
}  // namespace fl
