// Two service processes on one PostgreSQL board, as behind a load balancer: a time sent to either is on
// the board both read, in the same places.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BoardFixture.h"
#include "TestFolder.h"
#include "frontend/SceneManager.h"
#include "online/BoardWire.h"

namespace fl {
namespace {

using nlohmann::json;
using test::TestFolder;

// The service program built beside the tests (FL_BOARD_EXE names another).
std::string BoardExe() {
  if (const char* exe = std::getenv("FL_BOARD_EXE"); exe != nullptr && *exe != '\0') return exe;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "app" / "fallline-board").string();
}

// One fallline-board process on a free port; stopped with the object.
class BoardProcess {
 public:
  BoardProcess(const std::string& db, const std::filesystem::path& dataDir) {
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      const std::string exe = BoardExe();
      const std::string data = dataDir.string();
      ::execl(exe.c_str(), exe.c_str(), "--listen", "127.0.0.1:0", "--db", db.c_str(), "--data-dir",
              data.c_str(), "--replay-workers", "2", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    // The first line is "LISTENING ADDR:PORT"; a slow sanitizer start gets a minute.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    char c = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{out[0], POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      if (::read(out[0], &c, 1) != 1 || c == '\n') break;
      line += c;
    }
    ::close(out[0]);
    const size_t colon = line.rfind(':');
    if (line.rfind("LISTENING ", 0) == 0 && colon != std::string::npos)
      port_ = std::stoi(line.substr(colon + 1));
  }
  ~BoardProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  int port() const { return port_; }

  httplib::Result Post(const std::string& path, const std::string& body) const {
    httplib::Client http("127.0.0.1", port_);
    http.set_read_timeout(120, 0);
    return http.Post(path, body, "application/json");
  }
  httplib::Result Get(const std::string& path) const {
    httplib::Client http("127.0.0.1", port_);
    return http.Get(path);
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

TEST(BoardProcessTest, TwoProcessesOnOnePostgresBoardAgree) {
  if (test::PostgresUrl().empty())
    GTEST_SKIP() << "no PostgreSQL cluster given (FL_TEST_POSTGRES_URL); scripts/test.sh starts one";
  // The board processes keep the real time, and so does this test.
  test::UnpinTheDay();
  TestFolder folder;
  const std::int64_t day = test::Today();
  const int run = SceneManager::DailyRun(static_cast<int>(day));
  const std::string tape = test::RecordTape(folder, "story", run);
  test::TestDatabase database(test::PostgresUrl());
  ASSERT_TRUE(database.ok());
  const BoardProcess east(database.url(), folder / "east");
  const BoardProcess west(database.url(), folder / "west");
  ASSERT_GT(east.port(), 0);
  ASSERT_GT(west.port(), 0);

  // Players alternate between the two processes, as a load balancer sends them; each time is read back
  // from the other process at once (each holds the board's rows between reads, and must see they went
  // out of date there).
  const std::string path = BoardWire::DailyPath(day);
  for (int i = 0; i < 6; ++i) {
    const BoardProcess& to = i % 2 == 0 ? east : west;
    const BoardProcess& other = i % 2 == 0 ? west : east;
    const std::string player = fmt::format("{:032x}", i + 1);
    const httplib::Result r =
        to.Post(path + "/times", test::Submission(player, fmt::format("P{}", i), run, tape));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    const httplib::Result read = other.Get(path + "/board?player=" + player);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->status, 200) << read->body;
    const json seen = json::parse(read->body);
    EXPECT_EQ(seen["players"], i + 1);
    EXPECT_EQ(seen["rows"].size(), static_cast<size_t>(i + 1));
    EXPECT_EQ(seen["player"]["name"], fmt::format("P{}", i));
  }
  const std::string player = fmt::format("{:032x}", 4);
  const httplib::Result a = east.Get(path + "/board?player=" + player);
  const httplib::Result b = west.Get(path + "/board?player=" + player);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->status, 200);
  const json rows = json::parse(a->body);
  EXPECT_EQ(rows, json::parse(b->body));
  EXPECT_EQ(rows["players"], 6);
  EXPECT_EQ(rows["rows"].size(), 6u);
  EXPECT_EQ(rows["player"]["name"], "P3");
}

}  // namespace
}  // namespace fl
