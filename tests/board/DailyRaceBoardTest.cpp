// The daily race as the game plays it from the map, with a board set: the race is recorded from its
// opening, sent at its finish, and the board's replay of that tape gives the very time the player saw.
#include <chrono>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BoardFixture.h"
#include "TestFolder.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "frontend/SceneManager.h"
#include "online/BoardLink.h"
#include "online/ServiceDailyBoard.h"
#include "race/GM.h"
#include "session/MapSession.h"

namespace fl {
namespace {

using nlohmann::json;

TEST(DailyRaceBoardTest, TheGamesDailyRaceIsVerifiedIntoTheTimeThePlayerSaw) {
  test::TestFolder folder;
  test::TestBoard board(folder, {});
  ASSERT_TRUE(board.ok());
  Prefs::DeleteAll();
  Prefs::SetInt("SwipeMode", 0);
  Prefs::SetString(BoardClient::URL_KEY, board.url());
  Input::Reset();
  Screen::Set(540, 960);
  Random::InitState(0);
  Renderer renderer{Renderer::Mode::Headless};
  MapSessionOptions options;
  options.autopilot = true;
  auto session = std::make_unique<MapSession>(options, &renderer);
  std::vector<BoardReply> replies;
  BoardLink* link = BoardLink::Instance();
  ASSERT_NE(link, nullptr);
  link->onReply = [&replies](const BoardReply& r) { replies.push_back(r); };
  for (int i = 0; i < 10; ++i) session->Frame(MapSession::FRAME_SECONDS);
  ASSERT_TRUE(link->online());

  SceneManager::Instance()->LoadDailyRace();
  GM* gm = GM::Instance();
  ASSERT_NE(gm, nullptr);
  // Game time is bounded (the run's goal is well under five minutes); the wait for the board's answer
  // by the wall clock.
  for (int frame = 0; frame < 60 * 300 && !gm->raceComplete; ++frame)
    session->Frame(MapSession::FRAME_SECONDS);
  ASSERT_TRUE(gm->raceComplete);
  const float shown = gm->raceTime;
  // Two answers come: the time's (the finish sends it) and the day's rows (the end panel's leaderboard
  // asks the board for them), in either order.
  auto sent = [&] {
    for (const BoardReply& r : replies)
      if (r.kind != BoardReply::Kind::Board && r.kind != BoardReply::Kind::BoardFailed) return &r;
    return static_cast<const BoardReply*>(nullptr);
  };
  auto rows = [&] {
    for (const BoardReply& r : replies)
      if (r.kind == BoardReply::Kind::Board || r.kind == BoardReply::Kind::BoardFailed) return &r;
    return static_cast<const BoardReply*>(nullptr);
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while ((sent() == nullptr || rows() == nullptr) && std::chrono::steady_clock::now() < deadline)
    session->Frame(MapSession::FRAME_SECONDS);
  ASSERT_NE(sent(), nullptr);
  ASSERT_EQ(sent()->kind, BoardReply::Kind::Sent) << sent()->status << " " << sent()->body;
  ASSERT_NE(rows(), nullptr) << "the leaderboard asked the board for the day's rows";
  EXPECT_EQ(rows()->kind, BoardReply::Kind::Board) << rows()->status << " " << rows()->body;
  ServiceDailyBoard::Rows read;
  EXPECT_TRUE(ServiceDailyBoard::Parse(rows()->body, read)) << rows()->body;
  const json answer = json::parse(sent()->body);
  EXPECT_DOUBLE_EQ(answer["time"].get<double>(), std::round(static_cast<double>(shown) * 100.0) / 100.0);
  EXPECT_EQ(answer["run"], SceneManager::DailyRun(static_cast<int>(test::Today())));
  EXPECT_EQ(link->client()->queued(), 0);
  link->onReply = nullptr;
  session.reset();
  Prefs::DeleteAll();
}

}  // namespace
}  // namespace fl
