/*
 * Checks how coroutine sequences hosted by a component start, wait, resume and end. Each test
 * hands a coroutine to StartSequence on a component of the fixture's engine, then advances frames
 * and compares logs or counters that the coroutine body wrote. A body runs up to its first
 * suspension inside StartSequence, so counts begin one step ahead of the frames run. The
 * coroutines write through pointers and references to counters, flags and logs owned by the test,
 * which must therefore outlive every later resume.
 */
#include "engine/core/Sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fl {
namespace {

using ::testing::ElementsAre;

constexpr float FRAME = 1.0f / 60.0f;

class Host : public Component {};

// Lives in the coroutine frame; counts how many frames are still alive.
struct FrameGuard {
  // Points at a counter in the test, which must still exist when the coroutine frame is destroyed,
  // since the destructor writes through it.
  int* alive;
  explicit FrameGuard(int* a) : alive(a) { ++*alive; }
  ~FrameGuard() { --*alive; }
};

class SequenceTest : public ::testing::Test {
 protected:
  // Declaration order matters: scene, object and host are each initialised from the member before
  // them, so the engine has to come first.
  Engine engine;
  Scene& scene = engine.scene();
  SceneObject& object = scene.CreateObject("host");
  Host& host = object.AddComponent<Host>();
  std::vector<std::string> log;
};

// The guard is built when the body first runs, not when the function is called, so an unstarted
// sequence leaves the counter at zero.
Sequence Steps(std::vector<std::string>& log, int* alive) {
  FrameGuard guard(alive);
  log.push_back("first");
  co_await WaitForNextFrame{};
  log.push_back(fmt::format("frame {}", Time::frameCount()));
  co_await WaitForNextFrame{};
  log.push_back(fmt::format("frame {}", Time::frameCount()));
}

TEST_F(SequenceTest, RunsItsFirstStepAtOnceThenOneStepAFrame) {
  int alive = 0;
  SequenceHandle h = host.StartSequence(Steps(log, &alive));
  EXPECT_THAT(log, ElementsAre("first"));
  EXPECT_TRUE(h.running());
  engine.RunFrames(3);
  // Started before frame 0, so frame 0 is its first "next frame".
  EXPECT_THAT(log, ElementsAre("first", "frame 0", "frame 1"));
  EXPECT_FALSE(h.running());
  EXPECT_EQ(alive, 0);
}

TEST_F(SequenceTest, ASequenceThatIsNeverStartedDoesNothing) {
  int alive = 0;
  {
    Sequence s = Steps(log, &alive);
    engine.RunFrames(2);
  }
  // The empty log is what proves the body never ran; the counter would also be back at zero if a
  // started frame had been freed with s.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(alive, 0);
}

class StartsInUpdate : public Component {
 public:
  std::vector<int64_t> resumed;
  bool started = false;
  void Update() override {
    // Without this flag every frame would start another Body, and resumed would hold more than one
    // entry.
    if (started) return;
    started = true;
    StartSequence(Body());
  }
  Sequence Body() {
    co_await WaitForNextFrame{};
    resumed.push_back(Time::frameCount());
  }
};

TEST_F(SequenceTest, NextFrameMeansALaterFrameEvenWhenStartedInUpdate) {
  auto& c = object.AddComponent<StartsInUpdate>();
  engine.RunFrames(3);
  // Started during frame 0's Update and resumed in frame 1; resuming within the same frame would
  // have recorded 0.
  EXPECT_THAT(c.resumed, ElementsAre(1));
}

// The ways a sequence ends early: each frees the coroutine and everything it awaited.
struct EndCase {
  const char* name;
  // A plain function pointer, so the lambdas below cannot capture; the object and host arrive as
  // arguments because they are protected members of the fixture.
  void (*end)(SequenceTest&, SceneObject&, Host&);
  int stepsAfter;  // a destroy takes effect at the end of the frame, which the sequence still runs in
};

class SequenceEndTest : public SequenceTest, public ::testing::WithParamInterface<EndCase> {};

Sequence Nested(int* alive, int* inner) {
  FrameGuard g(alive);
  while (true) {
    ++*inner;
    co_await WaitForNextFrame{};
  }
}

// Suspends for as long as Nested loops, so two guards are alive at once and ending the outer
// sequence must free the inner frame too.
Sequence Outer(int* alive, int* inner) {
  FrameGuard g(alive);
  co_await Nested(alive, inner);
}

TEST_P(SequenceEndTest, EndsAndFreesItsFrames) {
  int alive = 0, inner = 0;
  SequenceHandle h = host.StartSequence(Outer(&alive, &inner), "Loop");
  engine.RunFrames(2);
  EXPECT_EQ(alive, 2);
  // One step at the start plus one in each of the two frames.
  EXPECT_EQ(inner, 3);
  GetParam().end(*this, object, host);
  engine.RunFrames(3);
  EXPECT_EQ(alive, 0);
  EXPECT_FALSE(h.running());
  EXPECT_EQ(inner, 3 + GetParam().stepsAfter);
  EXPECT_EQ(scene.runningSequenceCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SequenceEndTest,
    ::testing::Values(
        EndCase{"StopByName", [](SequenceTest&, SceneObject&, Host& h) { h.StopSequence("Loop"); }, 0},
        EndCase{"StopAll", [](SequenceTest&, SceneObject&, Host& h) { h.StopAllSequences(); }, 0},
        EndCase{"ComponentDisabled", [](SequenceTest&, SceneObject&, Host& h) { h.SetEnabled(false); }, 0},
        EndCase{"ObjectSwitchedOff", [](SequenceTest&, SceneObject& o, Host&) { o.SetActive(false); }, 0},
        EndCase{"ObjectDestroyed", [](SequenceTest&, SceneObject& o, Host&) { o.scene().Destroy(o); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, StopByNameLeavesOtherSequencesRunning) {
  int alive = 0, a = 0, b = 0;
  host.StartSequence(Nested(&alive, &a), "A");
  host.StartSequence(Nested(&alive, &b), "B");
  host.StopSequence("A");
  engine.RunFrames(2);
  // A took only the step inside StartSequence, while B took that one and two more.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  // B's frame goes while the counter its guard points at still exists (left to the engine's end, the
  // guard would write into this test's finished stack).
  host.StopAllSequences();
  engine.RunFrames(1);
  EXPECT_EQ(alive, 0);
}

Sequence StopsItself(Host& host, std::vector<std::string>& log) {
  log.push_back("before");
  // Runs while StartSequence is still on the stack, so the name must already be registered before
  // the body's first step.
  host.StopSequence("Self");
  log.push_back("until it suspends");
  co_await WaitForNextFrame{};
  log.push_back("never");
}

TEST_F(SequenceTest, ASequenceStoppedFromInsideEndsAtItsNextSuspension) {
  host.StartSequence(StopsItself(host, log), "Self");
  engine.RunFrames(2);
  EXPECT_THAT(log, ElementsAre("before", "until it suspends"));
}

TEST_F(SequenceTest, CannotStartOnASwitchedOffComponent) {
  LogCapture capture;
  int alive = 0;
  object.SetActive(false);
  SequenceHandle h = host.StartSequence(Steps(log, &alive), "Late");
  EXPECT_FALSE(h.running());
  EXPECT_TRUE(log.empty());
  // The refused coroutine's body never began, so no guard was ever built.
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"Late\""));
}

Sequence Timed(std::vector<std::string>& log) {
  co_await WaitForSeconds{0.5f};
  log.push_back(fmt::format("game {:.2f}", Time::time()));
  co_await WaitForSecondsRealtime{0.5f};
  log.push_back(fmt::format("real {:.2f}", Time::unscaledTime()));
}

TEST_F(SequenceTest, GameSecondsStandStillWhilePausedRealSecondsDoNot) {
  host.StartSequence(Timed(log));
  // The scale is set to zero after the wait began, so a pause also holds back waits already under
  // way.
  Time::SetTimeScale(0.0f);
  engine.RunFrames(60);
  EXPECT_TRUE(log.empty());
  Time::SetTimeScale(1.0f);
  engine.RunFrames(30);  // game time 0.5 reached on the 30th frame
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "game 0.50");
  engine.RunFrames(30);
  ASSERT_EQ(log.size(), 2u);
  // Real time includes the pause: 60 paused frames, 30 up to the first entry and 30 more make 120
  // frames, or 2.00 seconds. The real wait counts from when it was reached, at 1.50.
  EXPECT_EQ(log[1], "real 2.00");
}

Sequence Child(std::vector<std::string>& log) {
  log.push_back("child starts");
  co_await WaitForNextFrame{};
  log.push_back("child ends");
}

Sequence Parent(std::vector<std::string>& log, bool& flag) {
  co_await Child(log);
  log.push_back("parent after child");
  // The lambda keeps a reference to the caller's flag, so a change made between frames is seen at
  // a later check.
  co_await WaitUntilTrue{[&flag] { return flag; }};
  log.push_back("flag seen");
}

TEST_F(SequenceTest, AwaitsAnotherSequenceAndAPredicate) {
  bool flag = false;
  host.StartSequence(Parent(log, flag));
  EXPECT_THAT(log, ElementsAre("child starts"));
  engine.RunFrames(3);
  // The child ends in frame 0 and the parent goes on to the predicate, which then holds it back
  // while the flag is false.
  EXPECT_THAT(log, ElementsAre("child starts", "child ends", "parent after child"));
  flag = true;
  engine.Frame(FRAME);
  EXPECT_EQ(log.back(), "flag seen");
}

Sequence WaitsForHandle(SequenceHandle other, std::vector<std::string>& log) {
  co_await other;
  log.push_back(fmt::format("other done by frame {}", Time::frameCount()));
}

// Suspends n times and ends on the nth resume; with n = 0 it would finish without suspending.
Sequence Frames(int n) {
  for (int i = 0; i < n; ++i) co_await WaitForNextFrame{};
}

TEST_F(SequenceTest, AwaitingAHandleWaitsForThatSequenceToEnd) {
  SequenceHandle worker = host.StartSequence(Frames(3));
  host.StartSequence(WaitsForHandle(worker, log));
  engine.RunFrames(6);
  // The worker suspends once at its start and is resumed in frames 0, 1 and 2, ending on the last.
  // The waiter, started after it, continues in that same frame.
  EXPECT_THAT(log, ElementsAre("other done by frame 2"));
}

// Never ends by itself and has no guard, so freeing its frame along with the engine writes nothing
// to the test's finished counter.
Sequence CountSteps(int& steps) {
  while (true) {
    co_await WaitForPhysicsStep{};
    ++steps;
  }
}

TEST_F(SequenceTest, PhysicsStepWaitsResumeOncePerStep) {
  int steps = 0;
  host.StartSequence(CountSteps(steps));
  engine.RunFrames(60);  // one second: 50 steps of 0.02 s
  EXPECT_EQ(steps, 50);
}

}  // namespace
}  // namespace fl
