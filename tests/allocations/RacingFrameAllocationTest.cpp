// A racing frame must not touch the heap: on a phone an allocation in the middle of a run is a hitch
// waiting to happen, and the daily board replays every tape it is sent. This program replaces the
// global operator new to count the allocations the frame's own thread makes while a frame runs.
//
// The run is story run 488, whose course holds ice, deep snow, cliffs and deer. It is played headless as
// the executable plays it (nothing drawn): once from a tape kept beside this file (a touch-and-hold run
// recorded from the autopilot; the test checks that on it the skier slides on ice, ploughs through deep
// snow, flies off a cliff and makes a deer bolt, so the frames counted are the ones that matter), once
// with the autopilot deciding every frame, and once standing at the start line. A racing frame is one
// that begins and ends with the race under way: the frames that start and finish it (which save the
// result and fill the card) are not racing.
//
// The first allocations of a frame that allocates are printed with their stacks, so the culprit is
// named in the test's output (FL_ALLOCATION_STACKS=N shows N of them).
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "content/GhostSkier.h"
#include "content/GhostTrack.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TtfFont.h"
#include "engine/ui/Text.h"
#include "foundation/ComfortSettings.h"
#include "hazards/Deer.h"
#include "race/GM.h"
#include "session/Autopilot.h"
#include "session/CourseDump.h"
#include "session/GhostRuns.h"
#include "session/RaceSession.h"
#include "skier/Player.h"

// In the sanitizer build its runtime prints a symbolised stack; elsewhere glibc's backtrace is used.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace {

// Only allocations of the thread that runs the frame count; SDL's or the log's threads are not ours.
thread_local bool countingHere = false;
thread_local bool stacksHere = false;  // the frame counted is racing from its start
thread_local bool printing = false;
std::atomic<long long> counted{0};
std::atomic<int> stacksToPrint{0};

void Count() {
  counted.fetch_add(1, std::memory_order_relaxed);
  if (!stacksHere || printing || stacksToPrint.load(std::memory_order_relaxed) <= 0) return;
  stacksToPrint.fetch_sub(1, std::memory_order_relaxed);
  printing = true;
  std::fputs("An allocation in a racing frame, from:\n", stderr);
  if (__sanitizer_print_stack_trace != nullptr) {
    __sanitizer_print_stack_trace();
  } else {
    void* frames[48];
    backtrace_symbols_fd(frames, backtrace(frames, 48), 2);
  }
  printing = false;
}

void* Allocate(std::size_t size) noexcept {
  if (countingHere) Count();
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

// Every form of new and delete goes through malloc and free, which the sanitizer still watches; the
// aligned forms are left to the runtime, which pairs them among themselves.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace fl {
namespace {

constexpr const char* RUN = "488";
const char* const TAPE = FL_TEST_DATA_DIR "/story-488-hold.tape";
// A stack for each of the first few allocations, enough to name them without flooding the output.
constexpr int STACKS_SHOWN = 3;

// Allocations made by this thread while `fn` runs.
template <class Fn>
long long AllocationsIn(Fn&& fn, bool racing = true) {
  const long long before = counted.load(std::memory_order_relaxed);
  countingHere = true;
  stacksHere = racing;
  fn();
  countingHere = false;
  return counted.load(std::memory_order_relaxed) - before;
}

// What the skier went through while the frames were counted.
struct Seen {
  bool ice = false, deepSnow = false, cliff = false, deerBolted = false;
  long long racingFrames = 0;
  long long allocatingFrames = 0;
  long long allocations = 0;
  std::string firstFrames;  // "frame: count" of the first frames that allocated

  void Note(int64_t frame, long long n) {
    if (n == 0) return;
    if (allocatingFrames < 8) firstFrames += fmt::format(" {}: {}", frame, n);
    ++allocatingFrames;
    allocations += n;
  }
  std::string Report() const {
    return fmt::format("{} of {} frames allocated ({} allocations; frame: count{})", allocatingFrames,
                       racingFrames, allocations, firstFrames);
  }
};

class RacingFrameAllocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Nothing is written anywhere: the preferences stay in memory.
    Log::SetConsole(false);
    const char* shown = std::getenv("FL_ALLOCATION_STACKS");
    stacksToPrint = shown != nullptr ? std::atoi(shown) : STACKS_SHOWN;
  }
  void TearDown() override { Log::SetConsole(true); }

  static RaceSessionOptions Options() {
    RaceSessionOptions o;
    o.run = RUN;
    o.mountain = "story";
    o.swipeMode = false;
    o.maxSeconds = 120.0f;
    return o;
  }

  // The course must hold what the frames are meant to meet.
  static void ExpectEveryHazardOnTheCourse() {
    const std::string dump = CourseDump::Write();
    for (const char* kind : {"\nice ", "\ndeep ", "\ncliff ", "\ndeer "})
      EXPECT_NE(dump.find(kind), std::string::npos) << "story run " << RUN << " has no " << kind + 1;
  }

  // Plays the session to its end, counting the racing frames (the autopilot's decision too when
  // countPilot); what the skier met is checked when `hazardsMet`.
  static Seen Race(RaceSession& session, bool countPilot, bool hazardsMet,
                   long long* pilotAllocations = nullptr) {
    Seen seen;
    GM& gm = *session.game().gm;
    const Player& player = *session.game().player;
    Engine& engine = session.engine();
    Autopilot* pilot = session.autopilot();
    std::vector<Deer*> deer;
    session.engine().scene().FindAll(deer, true);
    const auto racing = [&gm] { return gm.raceStarted && !gm.raceComplete; };
    while (!session.done()) {
      const bool racingBefore = racing();
      long long n = 0, p = 0;
      if (pilot != nullptr) {
        p = AllocationsIn([&] { pilot->BeforeFrame(engine); }, racingBefore);
        if (countPilot) n += p;
      }
      n += AllocationsIn([&] { engine.Frame(RaceSession::FRAME_SECONDS); }, racingBefore);
      if (!racingBefore || !racing()) continue;
      if (pilotAllocations != nullptr) *pilotAllocations += p;
      ++seen.racingFrames;
      seen.Note(engine.frameCount() - 1, n);
      seen.ice = seen.ice || player.onIcyGround;
      seen.deepSnow = seen.deepSnow || player.onDeepSnow;
      seen.cliff = seen.cliff || player.falling;
      for (const Deer* d : deer) seen.deerBolted = seen.deerBolted || d->currentState == Deer::FLEEING;
    }
    EXPECT_TRUE(session.result().finished) << session.result().Format();
    EXPECT_GT(seen.racingFrames, 600);
    if (hazardsMet) {
      EXPECT_TRUE(seen.ice) << "the skier never slid on ice";
      EXPECT_TRUE(seen.deepSnow) << "the skier never met deep snow";
      EXPECT_TRUE(seen.cliff) << "the skier never flew off a cliff";
      EXPECT_TRUE(seen.deerBolted) << "no deer bolted";
    }
    return seen;
  }
};

TEST_F(RacingFrameAllocationTest, AReplayedRunAllocatesNothingWhileRacing) {
  Prefs::DeleteAll();
  RaceSessionOptions options = Options();
  options.replayPath = TAPE;
  RaceSession session(options, nullptr);
  ASSERT_TRUE(session.ok()) << TAPE;
  ExpectEveryHazardOnTheCourse();
  const Seen seen = Race(session, false, true);
  EXPECT_EQ(seen.allocatingFrames, 0) << seen.Report();
}

TEST_F(RacingFrameAllocationTest, WithTheAutopilotNeitherTheGameNorItsDriverAllocatesWhileRacing) {
  Prefs::DeleteAll();
  Screen::Set(540, 960);
  RaceSessionOptions options = Options();
  options.autopilot = true;
  RaceSession session(options, nullptr);
  ASSERT_TRUE(session.ok());
  ExpectEveryHazardOnTheCourse();
  long long pilot = 0;
  // Whether the autopilot's line meets every hazard is its own affair; the course holds them all.
  const Seen seen = Race(session, true, false, &pilot);
  EXPECT_EQ(seen.allocatingFrames, 0) << seen.Report() << "; the autopilot's own decisions made " << pilot;
}

// With the ghost on, each try is recorded (its tape and its line) and the ghost of the best skis beside the
// skier; neither allocates in a racing frame.
TEST_F(RacingFrameAllocationTest, WithTheGhostOnRecordingAndSkiingTheGhostAllocateNothingWhileRacing) {
  Prefs::DeleteAll();
  Screen::Set(540, 960);
  Prefs::SetInt(ComfortSettings::GHOST, 1);
  std::shared_ptr<const GhostTrack> line;
  {
    RaceSessionOptions options = Options();
    options.autopilot = true;
    RaceSession session(options, nullptr);
    ASSERT_TRUE(session.ok());
    ASSERT_NE(session.ghosts(), nullptr);
    const Seen seen = Race(session, false, false);
    EXPECT_EQ(seen.allocatingFrames, 0) << "recording the try: " << seen.Report();
    line = session.ghosts()->heldTrack();
  }
  ASSERT_TRUE(line != nullptr) << "the autopilot's run is the ghost";
  RaceSessionOptions options = Options();
  options.replayPath = TAPE;
  RaceSession session(options, nullptr);
  ASSERT_TRUE(session.ok()) << TAPE;
  GhostSkier& ghost = *session.game().ghost;
  ghost.SetTrack(line, session.game().gm->currentLevelStartPoint);
  const Seen seen = Race(session, false, false);
  EXPECT_GT(ghost.step(), 600u) << "the ghost skied beside the skier";
  EXPECT_EQ(seen.allocatingFrames, 0) << "the ghost skiing beside: " << seen.Report();
  Prefs::DeleteAll();
}

// In a window the race clock's label is laid out again each time its text changes, which while racing is
// nearly every frame; the layout keeps its lists, so that costs no allocation either. Laid out here after
// each frame, as the window's drawing would, once as the game shows it and once in a colour tag.
TEST_F(RacingFrameAllocationTest, TheRaceClockIsLaidOutAgainWithoutAllocating) {
  Prefs::DeleteAll();
  RaceSessionOptions options = Options();
  options.replayPath = TAPE;
  RaceSession session(options, nullptr);
  ASSERT_TRUE(session.ok()) << TAPE;
  GM& gm = *session.game().gm;
  ASSERT_NE(gm.timer, nullptr);
  Text& clock = *gm.timer;
  Text& tagged = clock.gameObject().AddComponent<Text>();
  tagged.fontSize = clock.fontSize;
  // Warmed up as a clock is after its first seconds: the font has measured every character it shows and
  // every pair of them (its kerning), and the label's lists are as long as its longest time.
  const std::string was = clock.text;
  const std::string shows = "0123456789.:+-";
  const auto inTag = [](const std::string& t) { return "<color=#FFCC00>" + t + "</color>"; };
  for (Text* label : {&clock, &tagged}) {
    for (char a : shows) {
      for (char b : shows) {
        label->text = std::string{a, b};
        (void)label->layout();
      }
    }
    label->text = label == &tagged ? inTag(shows) : shows;
    (void)label->layout();
  }
  clock.text = was;
  Engine& engine = session.engine();
  const auto racing = [&gm] { return gm.raceStarted && !gm.raceComplete; };
  Seen seen;
  long long changes = 0;
  std::string shown;
  while (!session.done()) {
    const bool racingBefore = racing();
    engine.Frame(RaceSession::FRAME_SECONDS);
    if (!racingBefore || !racing()) {
      (void)clock.layout();
      continue;
    }
    if (clock.text != shown) ++changes;
    shown = clock.text;
    tagged.text = inTag(clock.text);
    ++seen.racingFrames;
    seen.Note(engine.frameCount() - 1, AllocationsIn([&] {
                (void)clock.layout();
                (void)tagged.layout();
              }));
  }
  EXPECT_GT(changes, 600) << "the clock should change nearly every racing frame";
  EXPECT_FALSE(clock.layout().glyphs.empty()) << "the clock should show its time";
  EXPECT_EQ(clock.layout().glyphs.size(), tagged.layout().glyphs.size());
  EXPECT_EQ(seen.allocatingFrames, 0) << seen.Report();
}

TEST(KerningAllocationTest, AFontMeetsNewPairsOfDigitsWithoutAllocating) {
  // A race clock shows a pair of digits it has not shown before every few seconds; the font's answer for
  // a new pair is worked out and kept without touching the heap. (Opening the font at a size does
  // allocate, as does measuring a new character: both happen when the label is first laid out.)
  const std::string path = FontLibrary::Find(FontLibrary::FAMILY, FontStyle::Normal);
  if (path.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  std::unique_ptr<TtfFont> font = TtfFont::Open(path, "DejaVu Sans");
  ASSERT_NE(font, nullptr);
  const std::u32string shows = U"0123456789.:+-";
  const int sizes[] = {24, 48, 96};
  for (int size : sizes)
    for (char32_t c : shows) (void)font->Glyph(c, size);
  ASSERT_EQ(font->kerningPairs(), 0u);
  const long long allocations = AllocationsIn(
      [&] {
        for (int size : sizes)
          for (char32_t a : shows)
            for (char32_t b : shows) (void)font->Kerning(a, b, size);
      },
      false);
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(font->kerningPairs(), std::size(sizes) * shows.size() * shows.size());
}

TEST_F(RacingFrameAllocationTest, StandingAtTheStartLineAllocatesNothing) {
  Prefs::DeleteAll();
  Screen::Set(540, 960);
  RaceSession session(Options(), nullptr);
  ASSERT_TRUE(session.ok());
  // A second to settle in (the first frames start everything), then three seconds of nobody touching.
  session.engine().RunFrames(60, RaceSession::FRAME_SECONDS);
  Seen seen;
  for (int i = 0; i < 180; ++i) {
    ++seen.racingFrames;
    seen.Note(session.engine().frameCount(),
              AllocationsIn([&] { session.engine().Frame(RaceSession::FRAME_SECONDS); }));
  }
  EXPECT_FALSE(session.game().gm->raceStarted);
  EXPECT_EQ(seen.allocatingFrames, 0) << seen.Report();
}

}  // namespace
}  // namespace fl
