// The game's side of the board: a finished time goes into the progress store before it is sent, stays
// there while the board is down and through a kill of the game, and leaves only once the board took it.
#include "online/BoardClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BoardFixture.h"
#include "TestFolder.h"
#include "engine/core/Prefs.h"
#include "frontend/SceneManager.h"
#include "online/BoardWire.h"

namespace fl {
namespace {

using nlohmann::json;
using test::TestFolder;

// A loopback port with nobody listening on it (a board that is down).
int ClosedPort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  ::close(s);
  return port;
}

// Polls the client, as the game's frames do, until it has answered `count` times or the deadline passed.
std::vector<BoardReply> PollFor(BoardClient& client, size_t count) {
  std::vector<BoardReply> replies;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (replies.size() < count && std::chrono::steady_clock::now() < deadline) {
    for (BoardReply& r : client.Poll()) replies.push_back(std::move(r));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return replies;
}

struct PrefsOpen {
  explicit PrefsOpen(const std::filesystem::path& dir) { EXPECT_TRUE(Prefs::Open(dir)); }
  ~PrefsOpen() { Prefs::Close(); }
};

TEST(BoardClientTest, ATimeSurvivesADownBoardAndAKillAndIsSentAtTheNextStart) {
  TestFolder folder;
  const std::int64_t day = test::Today();
  const int run = SceneManager::DailyRun(static_cast<int>(day));
  const std::string tape = test::RecordTape(folder, "story", run);
  const std::string down = "http://127.0.0.1:" + std::to_string(ClosedPort());
  const BoardSubmission submission{BoardWire::DailyPath(day), run, 99.0f, tape};

  // A game whose board is down: the time is kept, the game learns it could not be sent.
  {
    PrefsOpen prefs(folder / "first");
    BoardClient client(down);
    client.Submit(submission);
    const std::vector<BoardReply> replies = PollFor(client, 1);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].kind, BoardReply::Kind::Kept);
    EXPECT_EQ(replies[0].status, 0);
    EXPECT_EQ(client.queued(), 1);
  }

  // A game killed the moment it finished, its sender on the way to a board that is down.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Prefs::Open(folder / "killed");
    BoardClient client(down);
    client.Submit(submission);
    ::kill(::getpid(), SIGKILL);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));

  // Its next start, with the board up: the kept time is sent, the board keeps the replayed time and the
  // queue is empty.
  test::TestBoard board(folder, {});
  ASSERT_TRUE(board.ok());
  PrefsOpen prefs(folder / "killed");
  const std::string player = Prefs::GetString(BoardClient::PLAYER_KEY);
  EXPECT_TRUE(BoardWire::IsPlayerId(player));
  BoardClient client(board.url());
  EXPECT_EQ(client.queued(), 1);
  client.ResendQueued();
  const std::vector<BoardReply> sent = PollFor(client, 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].kind, BoardReply::Kind::Sent) << sent[0].status << " " << sent[0].body;
  EXPECT_EQ(client.queued(), 0);
  // The same player as before the kill: the id was stored with the progress.
  EXPECT_EQ(BoardClient::PlayerId(), player);

  client.RequestBoard(BoardWire::DailyPath(day));
  const std::vector<BoardReply> read = PollFor(client, 1);
  ASSERT_EQ(read.size(), 1u);
  ASSERT_EQ(read[0].kind, BoardReply::Kind::Board);
  const json rows = json::parse(read[0].body);
  EXPECT_EQ(rows["player"]["place"], 1);
  EXPECT_EQ(rows["player"]["name"], BoardClient::DEFAULT_NAME);
  EXPECT_LT(rows["player"]["time"].get<double>(), 99.0);
}

TEST(BoardClientTest, ATimeRefusedForGoodLeavesTheQueueAndABusyBoardKeepsIt) {
  TestFolder folder;
  test::BoardOptions options;
  options.service.submissionBurst = 1.0;
  options.service.submissionsPerMinute = 1.0;
  test::TestBoard board(folder, options);
  ASSERT_TRUE(board.ok());
  PrefsOpen prefs(folder / "game");
  BoardClient client(board.url());
  // A tape of the wrong run is refused for good (409); the second one meets the rate limit (429), which
  // another start may get past, so it stays.
  const BoardSubmission wrong{BoardWire::DailyPath(test::Today()), -1, 30.0f, "fallline-input 1\n"};
  client.Submit(wrong);
  const std::vector<BoardReply> first = PollFor(client, 1);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].kind, BoardReply::Kind::Refused);
  EXPECT_EQ(first[0].status, 409);
  EXPECT_EQ(client.queued(), 0);
  client.Submit(wrong);
  const std::vector<BoardReply> second = PollFor(client, 1);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].kind, BoardReply::Kind::Kept);
  EXPECT_EQ(second[0].status, 429);
  EXPECT_EQ(client.queued(), 1);
}

}  // namespace
}  // namespace fl
