// The ghost of the best run: the line made by replaying a stored tape is the line the player skied, step
// for step; the store keeps one best and one first gold per run within its bounds; a damaged ghost is
// ignored and the race goes on.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "TestFolder.h"
#include "content/GameScene.h"
#include "content/GhostSkier.h"
#include "content/GhostTrack.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Transform.h"
#include "foundation/ComfortSettings.h"
#include "race/GM.h"
#include "session/Autopilot.h"
#include "session/GhostRuns.h"
#include "session/GhostStore.h"
#include "session/InputTape.h"
#include "session/RaceSession.h"

namespace fl {
namespace {

class GhostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    Prefs::Open(folder_.path());
    Prefs::DeleteAll();
    Screen::Set(540, 960);
  }
  void TearDown() override {
    Prefs::Close();
    Log::SetConsole(true);
  }
  test::TestFolder folder_;
};

// The first differing step of two lines, for the failure message; -1 when they are the same.
long FirstDifference(const GhostTrack& a, const GhostTrack& b) {
  const size_t n = std::min(a.steps.size(), b.steps.size());
  for (size_t i = 0; i < n; ++i)
    if (!(a.steps[i] == b.steps[i])) return static_cast<long>(i);
  return a.steps.size() == b.steps.size() ? -1 : static_cast<long>(n);
}

std::string Describe(const GhostTrack& t, long i) {
  if (i < 0 || static_cast<size_t>(i) >= t.steps.size()) return "(none)";
  const GhostPose& p = t.steps[static_cast<size_t>(i)];
  return fmt::format("({:.9g}, {:.9g}) skis {:.9g} facing {:.9g}", p.position.x, p.position.y, p.skis,
                     p.facing);
}

struct LiveRun {
  RunResult result;
  GhostStore::Kept kept;
  std::shared_ptr<const GhostTrack> track;
  InputTape tape;
};

// The autopilot skis the run in a session whose display draws a frame every `display` seconds.
LiveRun SkiLive(const std::string& mountain, int run, bool swipe,
                float display = RaceSession::FRAME_SECONDS) {
  RaceSessionOptions o;
  o.mountain = mountain;
  o.run = std::to_string(run);
  o.autopilot = true;
  o.swipeMode = swipe;
  o.maxSeconds = 180.0f;
  RaceSession session(o, nullptr);
  LiveRun live;
  EXPECT_TRUE(session.ok());
  if (!session.ok() || session.ghosts() == nullptr) return live;
  while (!session.done()) session.Frame(display);
  live.result = session.result();
  live.kept = session.ghosts()->lastKept();
  live.track = session.ghosts()->heldTrack();
  live.tape = session.ghosts()->tape();
  return live;
}

struct ReplayCase {
  const char* mountain;
  int run;
  bool swipe;
  int cap = 60;  // the frames a second the live run's display drew
};

void PrintTo(const ReplayCase& c, std::ostream* os) {
  *os << c.mountain << " run " << c.run << (c.swipe ? " swipe" : " hold") << " at " << c.cap;
}

class GhostReplayTest : public GhostTest, public ::testing::WithParamInterface<ReplayCase> {};

// The autopilot skis the run as a player would while the ghost is on; the tape the store kept, replayed
// in a fresh session as the ghost's child game replays it, gives the very same line, step for step.
TEST_P(GhostReplayTest, TheStoredTapeReplaysTheLiveLineStepForStep) {
  const ReplayCase c = GetParam();
  Prefs::SetInt(ComfortSettings::GHOST, 1);
  const LiveRun live = SkiLive(c.mountain, c.run, c.swipe, 1.0f / static_cast<float>(c.cap));
  ASSERT_TRUE(live.result.finished) << live.result.Format();
  ASSERT_TRUE(live.kept.best) << "the first finished run is the best";
  ASSERT_TRUE(live.track != nullptr);
  ASSERT_GT(live.track->steps.size(), 100u);

  const GhostStore store(folder_.path());
  const std::optional<GhostStore::Ghost> stored = store.Load(c.mountain, c.run, GhostStore::Kind::best);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->tape.Serialise(), live.tape.Serialise());
  EXPECT_FLOAT_EQ(stored->time, live.result.time);

  // A fresh session as the child game plays it: the tape's own controls and screen, no story.
  Prefs::DeleteAll();
  Prefs::SetInt(ComfortSettings::STEER_SENSITIVITY, 200);  // the tape's own sensitivity wins
  RaceSessionOptions o;
  o.mountain = c.mountain;
  o.run = std::to_string(c.run);
  o.replayTape = stored->tape;
  o.ghostTrack = true;
  o.story = false;
  o.maxSeconds = 180.0f;
  RaceSession replay(o, nullptr);
  ASSERT_TRUE(replay.ok());
  EXPECT_EQ(replay.ghosts(), nullptr) << "a replay records no ghost of its own";
  const RunResult again = replay.RunHeadless();
  EXPECT_EQ(again.Format(), live.result.Format());
  const GhostTrackRecorder& recorder = *replay.game().ghostRecorder;
  ASSERT_TRUE(recorder.finished());
  const long diff = FirstDifference(*live.track, recorder.track());
  EXPECT_EQ(diff, -1) << live.track->steps.size() << " live steps, " << recorder.track().steps.size()
                      << " replayed; step " << diff << ": live " << Describe(*live.track, diff)
                      << ", replayed " << Describe(recorder.track(), diff);

  // And the text form carries the line exactly.
  const std::optional<GhostTrack> read = GhostTrack::Parse(recorder.track().Serialise());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(FirstDifference(*read, recorder.track()), -1);
}

INSTANTIATE_TEST_SUITE_P(Runs, GhostReplayTest,
                         ::testing::Values(ReplayCase{"story", 20, false},
                                           // ice, deep snow, cliffs and deer on the way
                                           ReplayCase{"story", 488, false}, ReplayCase{"story", 300, true},
                                           ReplayCase{"challenge", 12, false},
                                           // skied at the other frame caps, on the game's own clock
                                           ReplayCase{"story", 300, true, 30},
                                           ReplayCase{"story", 488, false, 120}),
                         [](const ::testing::TestParamInfo<ReplayCase>& info) {
                           return fmt::format("{}{}{}At{}", info.param.mountain, info.param.run,
                                              info.param.swipe ? "Swipe" : "Hold", info.param.cap);
                         });

// A left-handed player's pause button is in the top left corner. The ghost keeps the hand it was skied
// with, and its replay lays the race out for that hand: the tap that paused the run is the pause button's
// again, not a thumb on the slope.
TEST_F(GhostTest, ALeftHandedRunPausedByItsButtonReplaysWithItsHand) {
  Prefs::SetInt(ComfortSettings::GHOST, 1);
  Prefs::SetInt(ComfortSettings::LEFT_HANDED, 1);
  RaceSessionOptions o;
  o.run = "20";
  o.autopilot = true;
  o.swipeMode = false;
  o.maxSeconds = 120.0f;
  LiveRun live;
  {
    RaceSession session(o, nullptr);
    ASSERT_TRUE(session.ok());
    GM& gm = *session.game().gm;
    int racing = 0;
    for (int frame = 0; frame < 60 * 20 && racing < 90; ++frame) {
      session.Frame(RaceSession::FRAME_SECONDS);
      racing += gm.raceStarted ? 1 : 0;
    }
    // The pause button's face, a finger of its own beside the autopilot's thumb; then P resumes.
    const glm::vec2 button{60.0f, 960.0f - 60.0f};
    Input::Push(InputEvent::Down(7, button));
    session.Frame(RaceSession::FRAME_SECONDS);
    Input::Push(InputEvent::Up(7, button));
    for (int i = 0; i < 30; ++i) session.Frame(RaceSession::FRAME_SECONDS);
    EXPECT_TRUE(gm.paused) << "the tap paused the race";
    Input::Push(InputEvent::KeyPress(KeyCode::P));
    session.Frame(RaceSession::FRAME_SECONDS);
    Input::Push(InputEvent::KeyRelease(KeyCode::P));
    session.Frame(RaceSession::FRAME_SECONDS);
    EXPECT_FALSE(gm.paused) << "P resumed it";
    live.result = session.RunHeadless();
    live.track = session.ghosts()->heldTrack();
  }
  ASSERT_TRUE(live.result.finished) << live.result.Format();
  ASSERT_TRUE(live.track != nullptr);
  const std::optional<GhostStore::Ghost> stored =
      GhostStore(folder_.path()).Load("story", 20, GhostStore::Kind::best);
  ASSERT_TRUE(stored.has_value());
  EXPECT_TRUE(stored->leftHanded);

  EXPECT_TRUE(stored->tape.leftHanded) << "the tape keeps the hand too, for the race board's replay";

  // The replay takes its hand from the tape, whatever this device's setting; a tape that claimed the other
  // hand would take the pause tap for a thumb on the slope.
  const struct {
    const char* what;
    bool settingLeft;
    bool tapeLeft;
    bool same;
  } replays[] = {
      {"as skied", true, true, true},
      {"on a right-handed device", false, true, true},
      {"a tape claiming the right hand", true, false, false},
  };
  for (const auto& c : replays) {
    SCOPED_TRACE(c.what);
    Prefs::DeleteAll();
    Prefs::SetInt(ComfortSettings::LEFT_HANDED, c.settingLeft ? 1 : 0);
    RaceSessionOptions r;
    r.run = "20";
    r.replayTape = stored->tape;
    r.replayTape->leftHanded = c.tapeLeft;
    r.ghostTrack = true;
    r.story = false;
    r.maxSeconds = 120.0f;
    RaceSession replay(r, nullptr);
    ASSERT_TRUE(replay.ok());
    // Frames, not the session's own run: the other hand's replay toggles the pause with its P and stays
    // paused, where game time stands still.
    for (int frame = 0; frame < 60 * 60 && !replay.done(); ++frame) replay.Frame(RaceSession::FRAME_SECONDS);
    const GhostTrackRecorder& recorder = *replay.game().ghostRecorder;
    const long diff = FirstDifference(*live.track, recorder.track());
    if (c.same) {
      EXPECT_TRUE(recorder.finished());
      EXPECT_EQ(diff, -1) << "step " << diff;
    } else {
      EXPECT_NE(diff, -1);
    }
  }
}

// A retry shows the ghost at once: the second try's ghost skis the first try's line, in step with the race.
TEST_F(GhostTest, ARetryShowsTheGhostOfTheRunJustSkiedInStepWithTheRace) {
  Prefs::SetInt(ComfortSettings::GHOST, 1);
  RaceSessionOptions o;
  o.run = "20";
  o.autopilot = true;
  o.swipeMode = false;
  o.maxSeconds = 120.0f;
  RaceSession session(o, nullptr);
  ASSERT_TRUE(session.ok());
  ASSERT_TRUE(session.RunHeadless().finished);
  GameScene& game = session.game();
  std::shared_ptr<const GhostTrack> line = session.ghosts()->heldTrack();
  ASSERT_TRUE(line != nullptr);
  EXPECT_FALSE(game.ghost->shown()) << "no ghost on the first try";

  // The second try is skied by a fresh autopilot (the session's own has done its run): the ghost keeps to
  // its line, a step of it for every step of the race.
  game.gm->RetryLevel();
  const glm::vec2 start = game.gm->currentLevelStartPoint;
  Autopilot pilot(false);
  Engine& engine = session.engine();
  bool racing = false;
  size_t seen = 0;
  for (int frame = 0; frame < 60 * 60 && seen < line->steps.size(); ++frame) {
    pilot.BeforeFrame(engine);
    engine.Frame(RaceSession::FRAME_SECONDS);
    if (!game.gm->raceStarted) continue;
    racing = true;
    ASSERT_EQ(game.ghost->track(), line.get());
    const size_t step = game.ghost->step();
    ASSERT_GT(step, 0u);
    if (step > line->steps.size()) break;
    EXPECT_TRUE(game.ghost->shown());
    const glm::vec3 at = game.ghost->transform().position();
    const GhostPose& p = line->steps[step - 1];
    ASSERT_FLOAT_EQ(at.x, start.x + p.position.x) << "step " << step;
    ASSERT_FLOAT_EQ(at.y, start.y + p.position.y) << "step " << step;
    seen = step;
  }
  EXPECT_TRUE(racing) << "the autopilot started the second try";
  EXPECT_EQ(seen, line->steps.size()) << "the ghost skied its whole line";
  // At its finish it vanishes.
  for (int frame = 0; frame < 10; ++frame) engine.Frame(RaceSession::FRAME_SECONDS);
  EXPECT_FALSE(game.ghost->shown());
}

// A recorded try plays a display's frames as frames of 1/60 s: as many as the display's time holds, at
// every cap and through a display's jitter, and no burst after a stall.
TEST(GhostClock, ADisplaysFramesPlayAsFramesOfTheGamesClock) {
  const struct {
    const char* what;
    std::vector<float> frames;  // one second of the display's frames
  } displays[] = {
      {"30 a second", std::vector<float>(30, 1.0f / 30.0f)},
      {"60 a second", std::vector<float>(60, 1.0f / 60.0f)},
      {"120 a second", std::vector<float>(120, 1.0f / 120.0f)},
      {"60 with jitter",
       [] {
         std::vector<float> f;
         for (int i = 0; i < 30; ++i) f.insert(f.end(), {1.0f / 60.0f - 0.0015f, 1.0f / 60.0f + 0.0015f});
         return f;
       }()},
  };
  for (const auto& d : displays) {
    SCOPED_TRACE(d.what);
    double owed = 0.0;
    int played = 0, most = 0, least = 99;
    for (float s : d.frames) {
      const int n = GhostRuns::GameClockFrames(owed, s);
      played += n;
      most = std::max(most, n);
      least = std::min(least, n);
    }
    EXPECT_NEAR(played, 60, 1);
    EXPECT_LE(most, 2);
    // A display at 60 plays one game frame each, jitter or not: none then two would stutter.
    if (d.frames.size() == 60) {
      EXPECT_EQ(least, 1);
    }
  }
  double owed = 0.0;
  EXPECT_EQ(GhostRuns::GameClockFrames(owed, 1.0f), 5) << "a stall of a second";
  EXPECT_EQ(GhostRuns::GameClockFrames(owed, 1.0f / 60.0f), 1) << "and none of it owed after";
}

InputTape TapeOfEvents(size_t events) {
  InputTape tape;
  for (size_t i = 0; i < events; ++i) {
    InputEvent e;
    e.type = InputEvent::Type::TouchMove;
    e.position = {static_cast<float>(i % 500), 300.0f};
    tape.entries.push_back({static_cast<int64_t>(i), e});
  }
  return tape;
}

// Only the best run is kept as the best, and the first gold as the gold, whatever comes after.
TEST_F(GhostTest, TheStoreKeepsTheFastestAndTheFirstGold) {
  GhostStore store(folder_.path());
  struct Offer {
    float time;
    bool gold;
    bool keptBest;
    bool keptGold;
  };
  const Offer offers[] = {
      {30.0f, false, true, false},   // the first run: the best, no gold yet
      {31.0f, false, false, false},  // slower
      {28.0f, true, true, true},     // faster and gold: both
      {26.0f, true, true, false},    // faster again: the best, the first gold stays
      {26.0f, true, false, false},   // only as fast
      {27.0f, false, false, false},
  };
  float best = 1e9f;
  for (size_t i = 0; i < std::size(offers); ++i) {
    SCOPED_TRACE(fmt::format("offer {}", i));
    const Offer& offer = offers[i];
    const GhostStore::Kept kept = store.Offer("story", 7, offer.time, offer.gold, TapeOfEvents(10 + i));
    EXPECT_EQ(kept.best, offer.keptBest);
    EXPECT_EQ(kept.gold, offer.keptGold);
    if (kept.best) best = offer.time;
    const auto b = store.Load("story", 7, GhostStore::Kind::best);
    ASSERT_TRUE(b.has_value());
    EXPECT_FLOAT_EQ(b->time, best);
  }
  const auto g = store.Load("story", 7, GhostStore::Kind::gold);
  ASSERT_TRUE(g.has_value());
  EXPECT_FLOAT_EQ(g->time, 28.0f);
  EXPECT_EQ(g->tape.entries.size(), 12u) << "the tape of the first gold run";
  // Endless runs and nonsense keep nothing.
  EXPECT_FALSE(store.Offer("endless", 0, 10.0f, true, TapeOfEvents(3)).best);
  EXPECT_FALSE(store.Offer("story", -1, 10.0f, true, TapeOfEvents(3)).best);
  EXPECT_FALSE(store.Offer("story", 8, std::nanf(""), true, TapeOfEvents(3)).best);
  // No temporary file is left beside the ghosts.
  for (const auto& entry : std::filesystem::directory_iterator(store.folder()))
    EXPECT_EQ(entry.path().extension(), ".tape") << entry.path();
}

// The folder stays within its bound: the ghosts looked at least recently make room, never the one just
// written; a tape over the per-tape limit is not kept at all.
TEST_F(GhostTest, TheStoreStaysWithinItsBoundsDroppingTheLeastRecentlySeen) {
  const size_t one =
      GhostStore::Serialise({"story", 100, GhostStore::Kind::best, 20.0f, TapeOfEvents(200)}).size();
  const size_t bound = one * 4 + one / 2;
  GhostStore store(folder_.path(), bound, one * 2);
  for (int run = 100; run < 110; ++run) {
    SCOPED_TRACE(fmt::format("run {}", run));
    // Run 100 is looked at again before every write: it stays, the others go oldest first.
    if (run > 101) {
      ASSERT_TRUE(store.Load("story", 100, GhostStore::Kind::best).has_value());
    }
    EXPECT_TRUE(store.Offer("story", run, 20.0f, false, TapeOfEvents(200)).best);
    EXPECT_LE(store.TotalBytes(), bound);
    EXPECT_TRUE(store.Load("story", run, GhostStore::Kind::best).has_value()) << "the one just written";
  }
  EXPECT_TRUE(store.Load("story", 100, GhostStore::Kind::best).has_value()) << "the one looked at";
  EXPECT_FALSE(store.Load("story", 101, GhostStore::Kind::best).has_value()) << "the oldest left";
  EXPECT_TRUE(store.Load("story", 108, GhostStore::Kind::best).has_value());

  // Too long a tape: nothing written, nothing dropped for it.
  const size_t before = store.TotalBytes();
  EXPECT_FALSE(store.Offer("story", 200, 20.0f, true, TapeOfEvents(2000)).best);
  EXPECT_FALSE(std::filesystem::exists(store.PathOf("story", 200, GhostStore::Kind::best)));
  EXPECT_EQ(store.TotalBytes(), before);
}

// A ghost file that is not one (cut short, of another run, another kind, a broken tape, not text) is
// ignored, and the next finished run takes its place.
TEST_F(GhostTest, ADamagedGhostFileIsIgnoredAndReplaced) {
  GhostStore store(folder_.path());
  ASSERT_TRUE(store.Offer("story", 9, 25.0f, true, TapeOfEvents(20)).best);
  const std::string good =
      GhostStore::Serialise({"story", 9, GhostStore::Kind::best, 25.0f, TapeOfEvents(20)});
  const std::string other =
      GhostStore::Serialise({"story", 8, GhostStore::Kind::best, 25.0f, TapeOfEvents(20)});
  const std::string gold =
      GhostStore::Serialise({"story", 9, GhostStore::Kind::gold, 25.0f, TapeOfEvents(20)});
  const struct {
    const char* what;
    std::string text;
  } damaged[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() / 2)},
      {"no header", good.substr(good.find('\n') + 1)},
      {"another run's", other},
      {"the gold's", gold},
      {"a broken tape", good.substr(0, good.find("end")) + "12 dance 1 2\nend\n"},
      {"a time that is no number", "fallline-ghost story 9 best nan\n" + good.substr(good.find('\n') + 1)},
      {"not text", std::string("\0\xff\x01garbage", 10)},
  };
  const std::filesystem::path path = store.PathOf("story", 9, GhostStore::Kind::best);
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.what);
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << d.text;
    }
    EXPECT_FALSE(store.Load("story", 9, GhostStore::Kind::best).has_value());
    // A slower run than the damaged file claimed still takes its place.
    EXPECT_TRUE(store.Offer("story", 9, 40.0f, false, TapeOfEvents(5)).best);
    const auto now = store.Load("story", 9, GhostStore::Kind::best);
    ASSERT_TRUE(now.has_value());
    EXPECT_FLOAT_EQ(now->time, 40.0f);
  }
}

// With a damaged ghost in place the race is played as ever, and its finish replaces the ghost.
TEST_F(GhostTest, ARaceWithADamagedGhostGoesOn) {
  Prefs::SetInt(ComfortSettings::GHOST, 1);
  GhostStore store(folder_.path());
  std::filesystem::create_directories(store.folder());
  {
    std::ofstream out(store.PathOf("story", 20, GhostStore::Kind::best), std::ios::binary);
    out << "fallline-ghost story 20 best 1.00\nfallline-input 1\n0 down 0 nan nan\n";
  }
  const LiveRun live = SkiLive("story", 20, false);
  EXPECT_TRUE(live.result.finished) << live.result.Format();
  EXPECT_TRUE(live.kept.best);
  const auto now = store.Load("story", 20, GhostStore::Kind::best);
  ASSERT_TRUE(now.has_value());
  EXPECT_FLOAT_EQ(now->time, live.result.time);
}

// The ghost off (as the game starts) records and keeps nothing; the daily race keeps no ghost either.
TEST_F(GhostTest, NothingIsKeptWithTheGhostOffOrOnTheDailyRace) {
  for (const bool daily : {false, true}) {
    SCOPED_TRACE(daily ? "the daily race, ghost on" : "ghost off");
    Prefs::SetInt(ComfortSettings::GHOST, daily ? 1 : 0);
    RaceSessionOptions o;
    o.run = "20";
    o.daily = daily;
    o.autopilot = true;
    o.swipeMode = false;
    o.maxSeconds = 120.0f;
    RaceSession session(o, nullptr);
    ASSERT_TRUE(session.ok());
    EXPECT_TRUE(session.RunHeadless().finished);
    ASSERT_NE(session.ghosts(), nullptr);
    EXPECT_FALSE(session.ghosts()->lastKept().best);
    EXPECT_EQ(session.ghosts()->heldTrack(), nullptr);
    EXPECT_FALSE(session.game().ghost->shown());
  }
  EXPECT_FALSE(std::filesystem::exists(GhostStore(folder_.path()).folder()));
}

// A line's text that is not one is refused; a good one reads back the same.
TEST(GhostTrackText, DamagedTracksAreRefused) {
  GhostTrack t;
  t.steps = {{{0.0f, 0.0f}, 180.0f, 0.5f}, {{0.125f, -0.333333343f}, 201.5f, 0.545454f}};
  const std::string good = t.Serialise();
  const std::optional<GhostTrack> back = GhostTrack::Parse(good);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->steps, t.steps);
  Log::SetConsole(false);
  for (const std::string& bad :
       {std::string(), std::string("fallline-ghost-track 2\nsteps 0\nend\n"),
        std::string("fallline-ghost-track 1\nsteps 3\n0 0 180 0\nend\n"),
        std::string("fallline-ghost-track 1\nsteps -1\nend\n"),
        std::string("fallline-ghost-track 1\nsteps 999999999\nend\n"),
        std::string("fallline-ghost-track 1\nsteps 1\n0 nan 180 0\nend\n"),
        std::string("fallline-ghost-track 1\nsteps 1\n0 0 180 0 7\nend\n"), good.substr(0, good.size() - 4)})
    EXPECT_FALSE(GhostTrack::Parse(bad).has_value()) << bad;
  Log::SetConsole(true);
}

}  // namespace
}  // namespace fl
