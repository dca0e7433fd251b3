#pragma once
// A race board on the loopback for the board tests: a store (SQLite in the test's folder, or a database
// of its own in the PostgreSQL cluster named by FL_TEST_POSTGRES_URL), replay workers, the service and its
// HTTP server on a free port. And the tapes the tests send, recorded by the autopilot as a player's game
// records them.

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "TestFolder.h"
#include "board/BoardServer.h"
#include "board/BoardService.h"
#include "board/BoardStore.h"
#include "board/ReplayPool.h"
#include "engine/core/Clock.h"
#include "engine/core/Prefs.h"
#include "race/GM.h"
#include "session/InputTape.h"
#include "session/RaceSession.h"
#include "skier/Player.h"

namespace fl::test {

// The cluster the PostgreSQL cases use (scripts/test.sh starts one); empty: they are skipped.
inline std::string PostgresUrl() {
  const char* url = std::getenv("FL_TEST_POSTGRES_URL");
  return url != nullptr ? std::string(url) : std::string();
}

// The same URL with another database name.
inline std::string WithDatabase(const std::string& url, const std::string& database) {
  const size_t scheme = url.find("://");
  const size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  const size_t query = url.find('?', slash == std::string::npos ? url.size() : slash);
  const std::string base = slash == std::string::npos ? url : url.substr(0, slash);
  return base + "/" + database + (query == std::string::npos ? std::string() : url.substr(query));
}

// A database of the test's own in the cluster, dropped when the test ends.
class TestDatabase {
 public:
  explicit TestDatabase(const std::string& adminUrl);
  ~TestDatabase();
  const std::string& url() const { return url_; }
  bool ok() const { return !url_.empty(); }

 private:
  std::string admin_;
  std::string name_;
  std::string url_;
};

// Today as the board counts it.
// The board's tests in this process play one fixed day, at its noon, whatever the date they run on (the
// game's clock is moved there before the first test): which touches of a tape still finish depends on
// the day's run, and a test running across midnight would otherwise see the board and the game disagree
// on the day. A test of board processes, which keep the real time, puts the real time back.
inline constexpr std::int64_t PINNED_DAY = 20812;  // 2026-12-25
void PinTheDay();
void UnpinTheDay();

inline std::int64_t Today() {
  return Clock::DaysSinceEpoch(Clock::UtcNow());
}

// The autopilot's run of `run` on `mountain`, recorded as a tape, with the distance the skier reached.
struct RecordedRun {
  std::string tape;
  std::int64_t distance = 0;
  RunResult result;
};

inline RecordedRun Record(const TestFolder& folder, const std::string& mountain, int run) {
  RaceSessionOptions options;
  options.mountain = mountain;
  options.run = std::to_string(run);
  options.autopilot = true;
  options.swipeMode = false;
  options.pictures = false;
  options.maxSeconds = 300.0f;
  options.recordPath = folder.File(mountain + std::to_string(run) + ".tape");
  RecordedRun recorded;
  {
    RaceSession session(options, nullptr);
    EXPECT_TRUE(session.ok());
    recorded.result = session.RunHeadless();
    if (const Player* player = Player::Instance())
      recorded.distance = GM::DistanceOf(player->transform().position().y);
    EXPECT_TRUE(session.SaveRecording());
  }
  const std::optional<InputTape> tape = InputTape::Load(options.recordPath);
  EXPECT_TRUE(tape.has_value());
  if (tape) recorded.tape = tape->Serialise();
  return recorded;
}

// A finished run's tape.
inline std::string RecordTape(const TestFolder& folder, const std::string& mountain, int run) {
  RecordedRun recorded = Record(folder, mountain, run);
  EXPECT_TRUE(recorded.result.finished) << recorded.result.Format();
  return recorded.tape;
}

struct BoardOptions {
  std::string store = "sqlite";  // or "postgresql"
  BoardServiceOptions service;
  int workers = 2;
};

class TestBoard {
 public:
  TestBoard(const TestFolder& folder, const BoardOptions& options);
  ~TestBoard();

  bool ok() const { return server_ != nullptr; }
  int port() const { return server_->port(); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port()); }
  BoardStore& store() { return *store_; }
  BoardService& service() { return *service_; }

  httplib::Result Post(const std::string& path, const std::string& body);
  httplib::Result Get(const std::string& path);

 private:
  std::unique_ptr<TestDatabase> database_;
  std::unique_ptr<BoardStore> store_;
  std::unique_ptr<ReplayPool> replays_;
  std::unique_ptr<BoardService> service_;
  std::unique_ptr<BoardServer> server_;
};

// The body a game sends with a tape.
inline std::string Submission(const std::string& player, const std::string& name, int run,
                              const std::string& tape, double claimed = 0.0, int version = -1) {
  nlohmann::json body{{"player", player}, {"name", name},    {"version", version < 0 ? 1 : version},
                      {"run", run},       {"time", claimed}, {"tape", tape}};
  return body.dump();
}

}  // namespace fl::test
