/*
 * Checks how TimeManager turns votes into the speed of the game. AddScale hands out a shared vote;
 * at the end of a frame the manager takes the smallest one, holds it between 0 and 1, and sets
 * both the time scale and the physics step, which is the base step times that scale. A new or
 * changed vote therefore shows only after a frame has run, so the tests run one between casting a
 * vote and reading the result. Small components count steps, change a vote or read the scale from
 * inside the frame.
 */
#include "foundation/TimeManager.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fl {
namespace {

// Counts physics steps and the game time they cover.
class StepCounter : public Component {
 public:
  int steps = 0;
  double simulated = 0.0;
  void FixedUpdate() override {
    ++steps;
    // Inside a physics step deltaTime is the length of that step, not of the frame, so the sum is
    // the game time simulated.
    simulated += Time::deltaTime();
  }
};

// Changes its vote every physics step, the way the skier leans into slow motion.
class Leaner : public Component {
 public:
  std::shared_ptr<TimeScale> vote;
  float next = 1.0f;
  // The vote has to exist before the first physics step writes through it. The manager holds the
  // same object, so a later write needs no call to it.
  void Start() override { vote = TimeManager::AddScale(1.0f); }
  void FixedUpdate() override { vote->scale = next; }
};

// Reads the time scale in the middle of a frame, after the votes of the frame were cast.
class Watcher : public Component {
 public:
  // Starts at a value no time scale can take, so a missing Update cannot pass for a reading.
  float seenInUpdate = -1.0f;
  void Update() override { seenInUpdate = Time::timeScale(); }
};

class TimeManagerTest : public ::testing::Test {
 protected:
  Engine engine;
  Scene& scene = engine.scene();
  TimeManager& manager = scene.CreateObject("time").AddComponent<TimeManager>();
};

TEST_F(TimeManagerTest, TheSmallestVoteWinsButNeverAboveOne) {
  struct Row {
    const char* what;
    std::vector<float> votes;
    float scale;
  };
  const std::vector<Row> rows = {
      {"1, 0.8 and 0.75", {1.0f, 0.8f, 0.75f}, 0.75f},
      {"0.75 first", {0.75f, 1.0f, 0.8f}, 0.75f},
      {"a single 1.2", {1.2f}, 1.0f},
      {"none", {}, 1.0f},
      {"a pause among others", {0.5f, 0.0f, 2.0f}, 0.0f},
      {"below zero", {-1.0f}, 0.0f},
  };
  // The manager takes its base step at the first frame, so one has to run before the base is read.
  engine.RunFrames(1);
  const float base = manager.baseFixedTime;
  ASSERT_FLOAT_EQ(base, Time::kDefaultFixedDeltaTime);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<std::shared_ptr<TimeScale>> held;
    for (float v : r.votes) held.push_back(TimeManager::AddScale(v));
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), r.scale);
    // With the default step of 0.02 s, a vote of 0.75 gives steps of 0.015 s, and a pause gives a
    // step of zero.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), r.scale * base);
    for (const auto& v : held) TimeManager::RemoveScale(v);
    EXPECT_TRUE(manager.currentScales.empty());
  }
}

TEST_F(TimeManagerTest, PauseAndResumeLeaveTheOtherVotesAlone) {
  auto slow = TimeManager::AddScale(0.5f);
  auto slower = TimeManager::AddScale(0.8f);
  manager.Pause();
  engine.RunFrames(1);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // Pausing is a vote of its own, with scale 0, beside the two already there.
  ASSERT_EQ(manager.currentScales.size(), 3u);

  manager.Resume();
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  EXPECT_EQ(manager.currentScales, (std::vector<std::shared_ptr<TimeScale>>{slow, slower}));
  EXPECT_EQ(manager.pauseScale, nullptr);

  // A second Resume finds no pause vote to take away and must leave the others registered.
  manager.Resume();
  engine.RunFrames(1);
  EXPECT_EQ(manager.currentScales.size(), 2u);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  // Removing a vote that is not registered changes nothing either.
  TimeManager::RemoveScale(std::make_shared<TimeScale>(0.1f));
  TimeManager::RemoveScale(nullptr);
  EXPECT_EQ(manager.currentScales.size(), 2u);
}

TEST_F(TimeManagerTest, AChangedVoteCountsFromTheEndOfThatFrameWithoutRegisteringAgain) {
  Leaner& leaner = scene.CreateObject("skier").AddComponent<Leaner>();
  Watcher& watcher = scene.CreateObject("watcher").AddComponent<Watcher>();
  engine.RunFrames(3);
  ASSERT_EQ(manager.currentScales.size(), 1u);
  leaner.next = 0.25f;
  // The new value reaches the vote only through FixedUpdate, so this frame has to contain a
  // physics step.
  engine.RunFrames(1);
  // The step changed the vote, but the frame it was changed in still ran at the old scale.
  EXPECT_FLOAT_EQ(watcher.seenInUpdate, 1.0f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(watcher.seenInUpdate, 0.25f);
  EXPECT_EQ(manager.currentScales.size(), 1u);
}

TEST_F(TimeManagerTest, SlowMotionKeepsThePhysicsStepsPerRealSecond) {
  StepCounter& counter = scene.CreateObject("counter").AddComponent<StepCounter>();
  engine.RunFrames(1);
  // Three real seconds at each speed; a step left over in the accumulator may fall either side.
  auto measure = [&] {
    counter.steps = 0;
    counter.simulated = 0.0;
    engine.RunFrames(180);
  };
  measure();
  const int fullSpeedSteps = counter.steps;
  // 180 frames are 3 s at 60 frames a second, and 3 / 0.02 makes 150 steps. The tolerance on the
  // simulated time is one step plus a little for rounding.
  EXPECT_NEAR(fullSpeedSteps, 150, 1);
  EXPECT_NEAR(counter.simulated, 3.0, 0.021);

  auto vote = TimeManager::AddScale(0.5f);
  // The vote takes hold at the end of this frame, so the measured frames run at half speed from
  // the first one on.
  engine.RunFrames(1);
  measure();
  EXPECT_NEAR(counter.steps, fullSpeedSteps, 1);
  // Each step covers half the game time, so the race clock counts 1.5 s of game time.
  EXPECT_NEAR(counter.simulated, 1.5, 0.011);

  TimeManager::RemoveScale(vote);
  engine.RunFrames(1);
  measure();
  EXPECT_NEAR(counter.steps, fullSpeedSteps, 1);
  EXPECT_NEAR(counter.simulated, 3.0, 0.021);
}

TEST_F(TimeManagerTest, ThePausedGameTakesNoPhysicsSteps) {
  StepCounter& counter = scene.CreateObject("counter").AddComponent<StepCounter>();
  engine.RunFrames(1);
  manager.Pause();
  // This frame still runs at full speed and may take steps, so the count is cleared only after it.
  engine.RunFrames(1);
  counter.steps = 0;
  engine.RunFrames(30);
  EXPECT_EQ(counter.steps, 0);
  manager.Resume();
  // The first of these frames is still paused. The other 30 last half a second, which is about 25
  // steps.
  engine.RunFrames(31);
  EXPECT_GT(counter.steps, 20);
}

TEST_F(TimeManagerTest, TheBaseStepIsTheOneFoundJustBeforeTheFirstFrame) {
  // The manager has already been added by the fixture, so this shows that the base is not read at
  // that moment.
  Time::SetFixedDeltaTime(0.01f);
  auto vote = TimeManager::AddScale(0.5f);
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(manager.baseFixedTime, 0.01f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.005f);
}

TEST_F(TimeManagerTest, SwitchedOffTheGameRunsAtFullSpeedAgain) {
  auto vote = TimeManager::AddScale(0.3f);
  engine.RunFrames(2);
  ASSERT_FLOAT_EQ(Time::timeScale(), 0.3f);
  manager.gameObject().SetActive(false);
  // Switching off restores the speed at once, with no frame in between; the frames after it show
  // that the vote still held is not applied again.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), manager.baseFixedTime);
  engine.RunFrames(2);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

// Does without the fixture, because that would put a manager in the scene.
TEST(TimeManagerWithoutManagerTest, AVoteWithoutAManagerIsMadeButCountsForNothing) {
  Engine engine;
  LogCapture capture;
  auto vote = TimeManager::AddScale(0.1f);
  ASSERT_NE(vote, nullptr);
  EXPECT_FLOAT_EQ(vote->scale, 0.1f);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                               "An instance of TimeManager is needed in the scene, but there is none."));
  engine.RunFrames(1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace fl
