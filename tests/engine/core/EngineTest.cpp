#include "engine/core/Engine.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace fl {
namespace {

using ::testing::ElementsAre;

class StepCounter : public Component {
 public:
  int steps = 0;
  float stepTime = 0.0f;
  void FixedUpdate() override {
    ++steps;
    stepTime += Time::deltaTime();
  }
};

struct StepCase {
  float timeScale;
  float fixedDeltaTime;
  float frameSeconds;
  int frames;
  int expectedSteps;
};

class PhysicsStepsTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(PhysicsStepsTest, StepsRunFromTheScaledFrameTime) {
  const StepCase c = GetParam();
  Engine engine;
  auto& counter = engine.scene().CreateObject("o").AddComponent<StepCounter>();
  Time::SetTimeScale(c.timeScale);
  Time::SetFixedDeltaTime(c.fixedDeltaTime);
  engine.RunFrames(c.frames, c.frameSeconds);
  EXPECT_EQ(counter.steps, c.expectedSteps);
  // Inside a step deltaTime is the step's own length.
  EXPECT_NEAR(counter.stepTime, c.expectedSteps * c.fixedDeltaTime, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsStepsTest,
    ::testing::Values(
        StepCase{1.0f, 0.02f, 1.0f / 60.0f, 60, 50},  // one second at 60 fps
        StepCase{0.5f, 0.02f, 1.0f / 60.0f, 60, 25},  // slow motion without scaling the step: choppy
        StepCase{0.5f, 0.01f, 1.0f / 60.0f, 60, 50},  // the step scaled with the time scale: same rate
        StepCase{0.0f, 0.02f, 1.0f / 60.0f, 60, 0},   // paused: no step at all
        StepCase{1.0f, 0.02f, 0.25f, 4, 20},          // slow frames: at most 5 steps each, lag dropped
        StepCase{1.0f, 0.0f, 1.0f / 60.0f, 10, 0}));  // a broken step length never spins

TEST(EngineTest, AStallIsClampedAndItsLagDropped) {
  Engine engine;
  auto& counter = engine.scene().CreateObject("o").AddComponent<StepCounter>();
  engine.Frame(2.0f);  // the game was frozen for two seconds
  EXPECT_EQ(engine.stepsLastFrame(), Engine::kMaxStepsPerFrame);
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
  engine.Frame(1.0f / 50.0f);
  EXPECT_EQ(engine.stepsLastFrame(), 1);  // back to normal: no catch-up burst
  EXPECT_EQ(counter.steps, 6);
}

class Caller : public Component {
 public:
  std::vector<std::string> calls;
  Caller() {
    RegisterInvokable<&Caller::CanStart>("CanStart");
    RegisterInvokable<&Caller::ResetTrail>("ResetTrail");
  }
  void CanStart() { calls.push_back(fmt::format("CanStart {:.2f}", Time::time())); }
  void ResetTrail() { calls.push_back(fmt::format("ResetTrail {:.2f}", Time::time())); }
};

TEST(InvokeTest, DelayedCallsCountGameTime) {
  Engine engine;
  SceneObject& o = engine.scene().CreateObject("gm");
  auto& c = o.AddComponent<Caller>();
  Time::SetTimeScale(0.5f);
  c.Invoke("CanStart", 0.5f);  // half a second of game time = one real second here
  EXPECT_TRUE(c.IsInvoking("CanStart"));
  engine.RunFrames(59);
  EXPECT_TRUE(c.calls.empty());
  engine.RunFrames(1);
  EXPECT_THAT(c.calls, ElementsAre("CanStart 0.50"));
  EXPECT_FALSE(c.IsInvoking("CanStart"));
}

TEST(InvokeTest, CancelRepeatUnknownNamesAndDestroyedOwners) {
  Engine engine;
  SceneObject& o = engine.scene().CreateObject("gm");
  auto& c = o.AddComponent<Caller>();
  LogCapture capture;

  c.Invoke("CanStart", 0.1f);
  c.CancelInvoke("CanStart");
  c.InvokeRepeating("ResetTrail", 0.0f, 0.25f);
  c.Invoke("NoSuchMethod", 0.0f);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "NoSuchMethod"));
  EXPECT_FALSE(c.IsInvoking("NoSuchMethod"));

  // Delayed calls keep going while the object is switched off.
  o.SetActive(false);
  engine.RunFrames(31);  // ~0.52 s
  EXPECT_THAT(c.calls, ElementsAre("ResetTrail 0.02", "ResetTrail 0.25", "ResetTrail 0.50"));

  Handle<Caller> h(c);
  engine.scene().Destroy(o);
  engine.RunFrames(30);
  EXPECT_FALSE(h);  // and nothing called into the freed component (the sanitizers would tell)
}

struct FractionCase {
  const char* what;
  float timeScale;
  float fixedDeltaTime;
  std::vector<float> cycle;  // the step fraction of consecutive frames of 1/60 s, repeating
};

TEST(EngineTest, TheStepFractionIsWhatTheAccumulatorHoldsBeyondTheLastStep) {
  const FractionCase cases[] = {
      // Six frames hold five steps of 0.02 s: one frame in six runs none.
      {"the race's step",
       1.0f,
       0.02f,
       {5.0f / 6.0f, 4.0f / 6.0f, 3.0f / 6.0f, 2.0f / 6.0f, 1.0f / 6.0f, 0.0f}},
      {"a step of 0.01 s", 1.0f, 0.01f, {2.0f / 3.0f, 1.0f / 3.0f, 0.0f}},
      {"paused", 0.0f, 0.02f, {0.0f}},
  };
  for (const FractionCase& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    Time::SetTimeScale(c.timeScale);
    Time::SetFixedDeltaTime(c.fixedDeltaTime);
    for (int lap = 0; lap < 3; ++lap)
      for (float want : c.cycle) {
        engine.Frame(1.0f / 60.0f);
        const float got = Time::stepFraction();
        EXPECT_NEAR(got, want, 1e-4f) << "lap " << lap;
        EXPECT_GE(got, 0.0f);
        EXPECT_LE(got, 1.0f);
      }
  }
}

TEST(EngineTest, PausingMidStepHoldsTheFractionAtZero) {
  Engine engine;
  engine.RunFrames(4);
  ASSERT_GT(Time::stepFraction(), 0.0f);
  Time::SetTimeScale(0.0f);
  for (int i = 0; i < 5; ++i) {
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(Time::stepFraction(), 0.0f);
  }
  // A stall that hits the step limit drops its lag, and the fraction with it.
  Time::SetTimeScale(1.0f);
  engine.Frame(2.0f);
  EXPECT_EQ(Time::stepFraction(), 0.0f);
}

class FocusListener : public Component {
 public:
  std::vector<bool> seen;
  void OnApplicationFocus(bool focus) override { seen.push_back(focus); }
};

TEST(EngineTest, FocusChangesReachActiveComponents) {
  Engine engine;
  auto& l = engine.scene().CreateObject("o").AddComponent<FocusListener>();
  Input::Push({InputEvent::Type::FocusLost});
  Input::Push({InputEvent::Type::FocusLost});  // repeated: not a change
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(Input::hasFocus());
  Input::Push({InputEvent::Type::FocusGained});
  engine.Frame(1.0f / 60.0f);
  EXPECT_THAT(l.seen, ElementsAre(false, true));
}

}  // namespace
}  // namespace fl
