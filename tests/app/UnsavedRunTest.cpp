// A headless run whose finished result the saved progress could not keep - another program holds the
// store's write lock - says so with its own exit status instead of passing for a success.
#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "GameProcess.h"
#include <sqlite3.h>

#include "StoreLock.h"
#include "TestFolder.h"

namespace fl {
namespace {

struct Launch {
  int status = -1;
  std::string output;  // stdout and stderr
};

// Runs the game headless and waits for it to end, for at most DEADLINE_SECONDS (then `timeout` stops it
// and the status is 124).
constexpr int DEADLINE_SECONDS = 300;
Launch RunHeadless(const std::string& args) {
  const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 10 " +
                              std::to_string(DEADLINE_SECONDS) + " " + test::GameExecutable() + " --headless " +
                              args + " 2>&1";
  Launch run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string ResultLine(const std::string& output) {
  std::smatch m;
  static const std::regex line("RESULT [^\n]*");
  return std::regex_search(output, m, line) ? m.str() : std::string();
}

// The saved frontier, read through a connection of the test's own; -1 when there is none.
int SavedFrontier(const std::string& file) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'currentHighestLevel'", -1, &st,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
      value = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return value;
}

TEST(UnsavedRunTest, AFinishTheLockedStoreRefusedExitsThreeAndOneItKeptExitsZero) {
  test::TestFolder folder;
  const std::string store = (folder / "prefs.sqlite").string();
  const std::string data = " --data-dir " + folder.path().string();
  const std::string finish = "--mountain story --run 10 --autopilot --controls hold" + data;

  // The player's store, made by a first launch that plays nothing.
  Launch first = RunHeadless("--mountain story --run 10 --max-seconds 0.1" + data);
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_EQ(SavedFrontier(store), -1);
  {
    test::StoreLock lock(folder / "prefs.sqlite");
    ASSERT_TRUE(lock.held());

    Launch refused = RunHeadless(finish);
    EXPECT_EQ(refused.status, 3) << refused.output;
    EXPECT_NE(ResultLine(refused.output).find("finished=1"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("database is locked"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("The finished run could not be saved to the progress"), std::string::npos)
        << refused.output;

    // A run that ends unfinished has nothing to lose.
    Launch unfinished = RunHeadless("--mountain story --run 10 --max-seconds 0.2" + data);
    EXPECT_EQ(unfinished.status, 0) << unfinished.output;
    EXPECT_NE(ResultLine(unfinished.output).find("finished=0"), std::string::npos) << unfinished.output;
  }
  EXPECT_EQ(SavedFrontier(store), -1) << "the refused finish never reached the file";

  Launch kept = RunHeadless(finish);
  EXPECT_EQ(kept.status, 0) << kept.output;
  EXPECT_NE(ResultLine(kept.output).find("finished=1"), std::string::npos) << kept.output;
  EXPECT_EQ(SavedFrontier(store), 1);
}

}  // namespace
}  // namespace fl
