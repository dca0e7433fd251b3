// The race board end to end over the loopback, on SQLite and (when a cluster is given) on PostgreSQL: a
// real tape is replayed into its time and place, a changed tape gets the time its replay gives rather
// than the one claimed, and every bad or hostile submission gets its 4xx with nothing stored.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BoardFixture.h"
#include "TestFolder.h"
#include "board/ReplayPool.h"
#include "frontend/SceneManager.h"
#include "online/BoardWire.h"
#include "session/InputTape.h"

namespace fl {
namespace {

using nlohmann::json;
using test::TestBoard;
using test::TestFolder;

const std::string ANN = "0123456789abcdef0123456789abcdef";
const std::string BO = "fedcba9876543210fedcba9876543210";

class BoardStoreTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgresql" && test::PostgresUrl().empty())
      GTEST_SKIP() << "no PostgreSQL cluster given (FL_TEST_POSTGRES_URL); scripts/test.sh starts one";
  }
  test::BoardOptions Options() const {
    test::BoardOptions o;
    o.store = GetParam();
    return o;
  }
};

// A copy of the tape with the sideways position of touch event `index` moved by `dx` pixels.
std::optional<std::string> Nudged(const std::string& text, size_t index, float dx) {
  std::optional<InputTape> tape = InputTape::Parse(text);
  if (!tape || index >= tape->entries.size()) return std::nullopt;
  tape->entries[index].event.position.x += dx;
  return tape->Serialise();
}

TEST_P(BoardStoreTest, RealTapeIsReplayedIntoItsTimeAndPlace) {
  TestFolder folder;
  const std::int64_t day = test::Today();
  const int run = SceneManager::DailyRun(static_cast<int>(day));
  const std::string tape = test::RecordTape(folder, "story", run);
  // What the tape gives when played here: the board must agree with the game, not with what is claimed.
  ReplayRequest here;
  here.run = run;
  here.tape = tape;
  const ReplayOutcome expected = ReplayPool::PlayHere(here);
  ASSERT_TRUE(expected.finished) << expected.problem;

  TestBoard board(folder, Options());
  ASSERT_TRUE(board.ok());
  const std::string path = BoardWire::DailyPath(day);
  // The empty board is read (and its rows held) before anyone's time lands.
  const httplib::Result empty = board.Get(path + "/board?player=" + ANN);
  ASSERT_TRUE(empty);
  EXPECT_EQ(json::parse(empty->body)["players"], 0);
  // Ann claims a time far better than her run; the board keeps the replayed one.
  const httplib::Result first = board.Post(path + "/times", test::Submission(ANN, "Ann", run, tape, 1.0));
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 200) << first->body;
  const json a = json::parse(first->body);
  // Her time is on the board at once, though its rows were held from before it landed; a second read
  // answers from the rows held since, the same answer.
  const std::int64_t fetched = board.service().fetchedReads();
  const std::int64_t held = board.service().cachedReads();
  const httplib::Result seen = board.Get(path + "/board?player=" + ANN);
  const httplib::Result again = board.Get(path + "/board?player=" + ANN);
  ASSERT_TRUE(seen && again);
  EXPECT_EQ(json::parse(seen->body)["players"], 1);
  EXPECT_EQ(json::parse(seen->body)["player"]["you"], true);
  EXPECT_EQ(json::parse(again->body), json::parse(seen->body));
  EXPECT_EQ(board.service().fetchedReads(), fetched + 1);
  EXPECT_EQ(board.service().cachedReads(), held + 1);
  EXPECT_DOUBLE_EQ(a["time"].get<double>(), std::round(expected.time * 100.0) / 100.0);
  EXPECT_EQ(a["place"], 1);
  EXPECT_EQ(a["run"], run);
  EXPECT_GT(a["cpu"].get<double>(), 0.0);

  // Bo's run loses a few hundredths: the same tape with a steering touch moved. Which touch still
  // finishes is found by playing the candidates here.
  std::optional<std::string> slower;
  ReplayOutcome slowerOutcome;
  for (size_t i = 1; i < 400 && !slower; i += 7) {
    for (const float dx : {6.0f, -6.0f}) {
      std::optional<std::string> changed = Nudged(tape, i, dx);
      if (!changed) break;
      here.tape = *changed;
      const ReplayOutcome o = ReplayPool::PlayHere(here);
      if (o.finished && o.time > expected.time) {
        slower = changed;
        slowerOutcome = o;
        break;
      }
    }
  }
  ASSERT_TRUE(slower.has_value()) << "no nudged touch gave a slower finished run";
  const httplib::Result second =
      board.Post(path + "/times", test::Submission(BO, "Bo", run, *slower, expected.time));
  ASSERT_TRUE(second);
  ASSERT_EQ(second->status, 200) << second->body;
  const json b = json::parse(second->body);
  EXPECT_DOUBLE_EQ(b["time"].get<double>(), std::round(slowerOutcome.time * 100.0) / 100.0);
  EXPECT_NE(b["time"].get<double>(), b["claimed"].get<double>());
  EXPECT_EQ(b["place"], 2);

  // Bo sends Ann's run: it is better, so it becomes his best and he shares first place.
  const httplib::Result third =
      board.Post(path + "/times", test::Submission(BO, "Bo", run, tape, expected.time));
  ASSERT_TRUE(third);
  ASSERT_EQ(third->status, 200) << third->body;
  EXPECT_EQ(json::parse(third->body)["place"], 1);
  EXPECT_EQ(json::parse(third->body)["improved"], true);
  // A worse time later does not take the best away.
  const httplib::Result fourth = board.Post(path + "/times", test::Submission(BO, "Bo", run, *slower));
  ASSERT_TRUE(fourth);
  EXPECT_EQ(json::parse(fourth->body)["improved"], false);
  EXPECT_DOUBLE_EQ(json::parse(fourth->body)["best"].get<double>(), a["time"].get<double>());

  const httplib::Result read = board.Get(path + "/board?player=" + BO);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->status, 200) << read->body;
  const json rows = json::parse(read->body);
  ASSERT_EQ(rows["rows"].size(), 2u);
  EXPECT_EQ(rows["players"], 2);
  for (const json& row : rows["rows"]) EXPECT_EQ(row["place"], 1) << row.dump();
  EXPECT_EQ(rows["player"]["name"], "Bo");
  EXPECT_EQ(rows["player"]["you"], true);
  EXPECT_EQ(board.store().CountRows(), 2);
}

TEST_P(BoardStoreTest, EveryBadSubmissionIsRefusedAndNothingStored) {
  TestFolder folder;
  const std::int64_t day = test::Today();
  const int run = SceneManager::DailyRun(static_cast<int>(day));
  const std::string tape = test::RecordTape(folder, "story", run);
  std::optional<InputTape> parsed = InputTape::Parse(tape);
  ASSERT_TRUE(parsed.has_value());
  // The first half of the run: it stops before the finish.
  InputTape half = *parsed;
  half.entries.resize(half.entries.size() / 2);
  // A touch an hour in: longer than the replay limit.
  InputTape endless = *parsed;
  endless.entries.push_back({60 * 3600, InputEvent::Up(0, {270.0f, 480.0f})});
  const int otherDay = SceneManager::DailyRun(static_cast<int>(day + 1)) != run ? 1 : 2;

  TestBoard board(folder, Options());
  ASSERT_TRUE(board.ok());
  const std::string path = BoardWire::DailyPath(day);
  struct Case {
    const char* what;
    std::string path;
    std::string body;
    int status;
  };
  // A player of its own for each case, so the rate limit stays out of them.
  int n = 0;
  auto player = [&n] { return fmt::format("{:032x}", ++n); };
  const Case cases[] = {
      {"malformed JSON", path + "/times", R"({"player": "x", "tape": )", 400},
      {"not an object", path + "/times", "[1, 2, 3]", 400},
      {"no tape", path + "/times",
       json{{"player", player()}, {"name", "Al"}, {"version", 1}, {"run", run}}.dump(), 400},
      {"a player id that is no id", path + "/times", test::Submission("1234", "Al", run, tape), 400},
      {"markup in the name", path + "/times", test::Submission(player(), "<color=#ff0000>Al", run, tape),
       422},
      {"a control character in the name", path + "/times", test::Submission(player(), "Al\x07", run, tape),
       422},
      {"an empty name", path + "/times", test::Submission(player(), "", run, tape), 422},
      {"a name of 17 characters", path + "/times", test::Submission(player(), "ABCDEFGHIJKLMNOPQ", run, tape),
       422},
      {"another version of the race", path + "/times",
       test::Submission(player(), "Al", run, tape, 0.0, BoardWire::SIMULATION_VERSION + 1), 409},
      {"a tape of another run", path + "/times", test::Submission(player(), "Al", run + 1, tape), 409},
      {"a day that has not begun", BoardWire::DailyPath(day + otherDay) + "/times",
       test::Submission(player(), "Al", SceneManager::DailyRun(static_cast<int>(day + otherDay)), tape), 404},
      {"a day that is over", BoardWire::DailyPath(day - 5) + "/times",
       test::Submission(player(), "Al", SceneManager::DailyRun(static_cast<int>(day - 5)), tape), 409},
      {"a tape that is not a tape", path + "/times",
       test::Submission(player(), "Al", run, "fallline-input 1\nfly\n"), 422},
      {"a tape that stops before the finish", path + "/times",
       test::Submission(player(), "Al", run, half.Serialise()), 422},
      {"a tape longer than the replay limit", path + "/times",
       test::Submission(player(), "Al", run, endless.Serialise()), 422},
      {"a body over 1 MiB", path + "/times",
       test::Submission(player(), "Al", run, tape + std::string(BoardWire::MAX_BODY_BYTES, '#')), 413},
      {"a challenge board that does not exist", "/v1/challenge/40/times",
       test::Submission(player(), "Al", 40, tape), 404},
  };
  for (const Case& c : cases) {
    const httplib::Result r = board.Post(c.path, c.body);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->status, c.status) << c.what << ": " << r->body;
    // Every refusal says why, in JSON.
    const json answer = json::parse(r->body, nullptr, false);
    EXPECT_TRUE(answer.is_object() && answer.contains("error")) << c.what << ": " << r->body;
  }
  EXPECT_EQ(board.store().CountRows(), 0);
  const httplib::Result read = board.Get(path + "/board?player=not-an-id");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->status, 400);
}

TEST_P(BoardStoreTest, AFloodFromOnePlayerIsHeldBack) {
  TestFolder folder;
  test::BoardOptions options = Options();
  // Two at once, then one a minute: the third quick attempt is over the limit whatever the machine.
  options.service.submissionBurst = 2.0;
  options.service.submissionsPerMinute = 1.0;
  TestBoard board(folder, options);
  ASSERT_TRUE(board.ok());
  const std::int64_t day = test::Today();
  const std::string path = BoardWire::DailyPath(day) + "/times";
  // Refused tapes count too: a flood of them would keep the replays busy.
  const std::string bad = test::Submission(ANN, "Ann", -1, "fallline-input 1\n");
  std::vector<int> statuses;
  for (int i = 0; i < 3; ++i) {
    const httplib::Result r = board.Post(path, bad);
    ASSERT_TRUE(r);
    statuses.push_back(r->status);
  }
  EXPECT_EQ(statuses, (std::vector<int>{409, 409, 429}));
  // Another player is not held back by Ann's flood.
  const httplib::Result other = board.Post(path, test::Submission(BO, "Bo", -1, "fallline-input 1\n"));
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 409);
  EXPECT_EQ(board.store().CountRows(), 0);
}

TEST_P(BoardStoreTest, ChallengeBoardsKeepReplayedTimes) {
  TestFolder folder;
  TestBoard board(folder, Options());
  ASSERT_TRUE(board.ok());
  // A challenge run is timed like the daily race.
  const std::string challenge = test::RecordTape(folder, "challenge", 0);
  ReplayRequest here;
  here.mountain = "challenge";
  here.run = 0;
  here.tape = challenge;
  const ReplayOutcome timed = ReplayPool::PlayHere(here);
  ASSERT_TRUE(timed.finished) << timed.problem;
  const httplib::Result c =
      board.Post(BoardWire::ChallengePath(0) + "/times", test::Submission(ANN, "Ann", 0, challenge));
  ASSERT_TRUE(c);
  ASSERT_EQ(c->status, 200) << c->body;
  EXPECT_DOUBLE_EQ(json::parse(c->body)["time"].get<double>(), std::round(timed.time * 100.0) / 100.0);
  // Another challenge run's board does not take it.
  const httplib::Result other =
      board.Post(BoardWire::ChallengePath(1) + "/times", test::Submission(BO, "Bo", 0, challenge));
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 409) << other->body;
  EXPECT_EQ(board.store().CountRows(), 1);
}

// The endless course is laid batch by batch from the run's seed, which the tape keeps: the board replays
// the run on the very course it was skied on, and keeps the distance the replay reaches.
TEST_P(BoardStoreTest, EndlessBoardsKeepTheReplayedDistance) {
  TestFolder folder;
  TestBoard board(folder, Options());
  ASSERT_TRUE(board.ok());
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode == 0 ? "the normal endless run" : "the hard-core endless run");
    const test::RecordedRun run = test::Record(folder, "endless", mode);
    ASSERT_FALSE(run.tape.empty());
    ASSERT_GT(run.distance, 0);
    const std::string path = BoardWire::EndlessPath(mode == 1);
    const std::string ann = fmt::format("{:031x}{}", 0xa, mode);
    const std::string bo = fmt::format("{:031x}{}", 0xb, mode);
    const httplib::Result first = board.Post(path + "/times", test::Submission(ann, "Ann", mode, run.tape));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200) << first->body;
    const json a = json::parse(first->body);
    // The distance the player skied, not one the board made up on a course of its own.
    EXPECT_EQ(a["distance"], run.distance);
    EXPECT_EQ(a["place"], 1);

    // Bo's run turns somewhere else: the board keeps what its replay reaches, found here by playing the
    // candidates on the same seed.
    ReplayRequest here;
    here.mountain = "endless";
    here.run = mode;
    std::optional<std::string> changed;
    ReplayOutcome changedOutcome;
    for (size_t i = 1; i < 400 && !changed; i += 5) {
      std::optional<std::string> nudged = Nudged(run.tape, i, 40.0f);
      if (!nudged) break;
      here.tape = *nudged;
      const ReplayOutcome o = ReplayPool::PlayHere(here);
      if (o.problem.empty() && o.distance != run.distance) {
        changed = nudged;
        changedOutcome = o;
      }
    }
    ASSERT_TRUE(changed.has_value()) << "no nudged touch changed the distance";
    // The seed is what lays the course: the same touches on another endless course go elsewhere.
    std::optional<InputTape> reseeded = InputTape::Parse(run.tape);
    ASSERT_TRUE(reseeded && reseeded->endlessSeed);
    bool elsewhere = false;
    for (int k = 1; k <= 3 && !elsewhere; ++k) {
      reseeded->endlessSeed = *reseeded->endlessSeed ^ (k * 7919);
      here.tape = reseeded->Serialise();
      elsewhere = ReplayPool::PlayHere(here).distance != run.distance;
    }
    EXPECT_TRUE(elsewhere) << "the course did not follow the tape's seed";
    const httplib::Result second = board.Post(path + "/times", test::Submission(bo, "Bo", mode, *changed));
    ASSERT_TRUE(second);
    ASSERT_EQ(second->status, 200) << second->body;
    const json b = json::parse(second->body);
    EXPECT_EQ(b["distance"], changedOutcome.distance);
    // Farther is better on an endless board.
    EXPECT_EQ(b["place"], changedOutcome.distance > run.distance ? 1 : 2);

    // A tape without its course's seed (one recorded before tapes kept it) cannot be replayed truly.
    std::optional<InputTape> unseeded = InputTape::Parse(run.tape);
    ASSERT_TRUE(unseeded && unseeded->endlessSeed);
    unseeded->endlessSeed.reset();
    const std::string carol = fmt::format("{:031x}{}", 0xc, mode);
    const httplib::Result third =
        board.Post(path + "/times", test::Submission(carol, "Carol", mode, unseeded->Serialise()));
    ASSERT_TRUE(third);
    EXPECT_EQ(third->status, 422) << third->body;

    const httplib::Result read = board.Get(path + "/board?player=" + ann);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->status, 200) << read->body;
    const json rows = json::parse(read->body);
    EXPECT_EQ(rows["players"], 2);
    ASSERT_EQ(rows["rows"].size(), 2u);
    EXPECT_GE(rows["rows"][0]["distance"].get<std::int64_t>(),
              rows["rows"][1]["distance"].get<std::int64_t>());
    EXPECT_EQ(rows["player"]["distance"], run.distance);
  }
  EXPECT_EQ(board.store().CountRows(), 4);
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardStoreTest, ::testing::Values("sqlite", "postgresql"));

}  // namespace
}  // namespace fl
