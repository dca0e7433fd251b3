// The daily race as the game plays it from the map, with a board set: each try is recorded (the first
// from the race's opening, a retried one from the frame its skier may start in), sent at its finish, and
// the board's replay of each tape gives the very time the player saw.
#include <chrono>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BoardFixture.h"
#include "TestFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "frontend/SceneManager.h"
#include "online/BoardLink.h"
#include "online/ServiceDailyBoard.h"
#include "race/GM.h"
#include "session/MapSession.h"
#include "skier/Player.h"

namespace fl {
namespace {

using nlohmann::json;

TEST(DailyRaceBoardTest, EveryTryOfTheDailyRaceIsVerifiedIntoTheTimeThePlayerSaw) {
  test::TestFolder folder;
  // The player's input: a run of the day's race as a fresh game skis it. Both tries play it, so each
  // must come to the same time, on the screen and in the board's replay, as the fresh game's.
  const int run = SceneManager::DailyRun(static_cast<int>(test::Today()));
  const std::optional<InputTape> skied = InputTape::Parse(test::RecordTape(folder, "story", run));
  ASSERT_TRUE(skied.has_value());
  ReplayRequest fresh;
  fresh.run = run;
  fresh.tape = skied->Serialise();
  const ReplayOutcome expected = ReplayPool::PlayHere(fresh);
  ASSERT_TRUE(expected.finished) << expected.problem;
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
  // Plays a try to its finish and waits for the board's answer to its time. Game time is bounded (the
  // run's goal is well under five minutes); the wait for the board by the wall clock.
  auto playTry = [&]() -> std::optional<std::pair<float, BoardReply>> {
    for (int frame = 0; frame < 60 * 300 && !gm->raceComplete; ++frame)
      session->Frame(MapSession::FRAME_SECONDS);
    if (!gm->raceComplete) return std::nullopt;
    const float shown = gm->raceTime;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (;;) {
      for (auto it = replies.begin(); it != replies.end(); ++it) {
        if (it->kind == BoardReply::Kind::Board || it->kind == BoardReply::Kind::BoardFailed) continue;
        const BoardReply sent = *it;
        replies.erase(it);
        return std::make_pair(shown, sent);
      }
      if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
      session->Frame(MapSession::FRAME_SECONDS);
    }
  };
  auto rows = [&] {
    for (const BoardReply& r : replies)
      if (r.kind == BoardReply::Kind::Board || r.kind == BoardReply::Kind::BoardFailed) return &r;
    return static_cast<const BoardReply*>(nullptr);
  };
  // The first try, as the map's daily button opens it. Its frames count from the one after it opens, as
  // its tape's do.
  ScriptedInput input;
  const int64_t first = Time::frameCount() + 1;
  for (const InputTape::Entry& e : skied->entries) input.At(first + e.frame, e.event);
  session->engine().SetScriptedInput(&input);
  const auto played = playTry();
  session->engine().SetScriptedInput(nullptr);
  ASSERT_TRUE(played.has_value()) << "the try did not finish, or the board did not answer its time";
  const auto& [shown, sent] = *played;
  EXPECT_EQ(shown, expected.time);
  ASSERT_EQ(sent.kind, BoardReply::Kind::Sent) << sent.status << " " << sent.body;
  const json answer = json::parse(sent.body);
  EXPECT_DOUBLE_EQ(answer["time"].get<double>(), std::round(static_cast<double>(shown) * 100.0) / 100.0);
  EXPECT_EQ(answer["run"], run);
  EXPECT_EQ(link->client()->queued(), 0);

  // A try after the card's retry is recorded as well, from the frame its skier may start in (a fresh
  // race's skier may start at once, and so may the replay's): the same input skis the same run again, and
  // the board's replay of the second tape agrees with the screen too.
  Input::Push(InputEvent::Up(0, {270.0f, 288.0f}));
  for (int frame = 0; frame < 30; ++frame) session->Frame(MapSession::FRAME_SECONDS);
  gm->RetryLevel();
  for (int frame = 0; frame < 600 && !Player::Instance()->canStart; ++frame)
    session->Frame(MapSession::FRAME_SECONDS);
  ASSERT_TRUE(Player::Instance()->canStart);
  ScriptedInput again;
  const int64_t second = Time::frameCount() + 1;
  for (const InputTape::Entry& e : skied->entries) again.At(second + e.frame, e.event);
  session->engine().SetScriptedInput(&again);
  const auto retried = playTry();
  session->engine().SetScriptedInput(nullptr);
  ASSERT_TRUE(retried.has_value()) << "the retried try did not finish, or the board did not answer its time";
  EXPECT_EQ(retried->first, expected.time);
  ASSERT_EQ(retried->second.kind, BoardReply::Kind::Sent)
      << retried->second.status << " " << retried->second.body;
  const json second_answer = json::parse(retried->second.body);
  EXPECT_DOUBLE_EQ(second_answer["time"].get<double>(), answer["time"].get<double>());
  EXPECT_EQ(second_answer["improved"], false);
  EXPECT_EQ(link->client()->queued(), 0);

  // The end panel's leaderboard asked the board for the day's rows; the board keeps the player's best.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (rows() == nullptr && std::chrono::steady_clock::now() < deadline)
    session->Frame(MapSession::FRAME_SECONDS);
  ASSERT_NE(rows(), nullptr) << "the leaderboard asked the board for the day's rows";
  EXPECT_EQ(rows()->kind, BoardReply::Kind::Board) << rows()->status << " " << rows()->body;
  ServiceDailyBoard::Rows read;
  EXPECT_TRUE(ServiceDailyBoard::Parse(rows()->body, read)) << rows()->body;
  EXPECT_EQ(board.store().CountRows(), 1);
  link->onReply = nullptr;
  session.reset();
  Prefs::DeleteAll();
}

}  // namespace
}  // namespace fl
