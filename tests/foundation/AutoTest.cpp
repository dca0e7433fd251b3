#include "foundation/Auto.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "foundation/TimeManager.h"

namespace fl {
namespace {

// A frame length that adds up exactly in floats, so "after n frames" is exact.
constexpr float FRAME = 1.0f / 64.0f;

class Host : public Component {};

// A stand-in body with the members the velocity tweens drive.
class Drifter : public Component {
 public:
  glm::vec2 velocity{0.0f};
  float angularVelocity = 0.0f;
};

class AutoTest : public ::testing::Test {
 protected:
  AutoTest() {
    // A frame has run, so the first step of a tween started now sees a frame's time.
    engine.RunFrames(1, FRAME);
  }
  void Frames(int n) { engine.RunFrames(n, FRAME); }

  Engine engine;
  Scene& scene = engine.scene();
  Host& host = scene.CreateObject("host").AddComponent<Host>();
  SceneObject& target = scene.CreateObject("target");
  Transform& t = target.transform();
};

std::vector<float> Flat(const glm::vec2& v) {
  return {v.x, v.y};
}
std::vector<float> Flat(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
std::vector<float> Flat(const glm::vec4& v) {
  return {v.x, v.y, v.z, v.w};
}
std::vector<float> Flat(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}

// One tween of the table: how to start it from a fresh object, what to read, and the values the plan
// promises: the value at ease(1) and the exact target.
struct TweenCase {
  std::string name;
  std::function<Sequence()> make;
  std::function<std::vector<float>()> read;
  std::vector<float> atEaseOne;
  std::vector<float> target;
};

// ExpoOut(1) is 1 - 2^-10, not 1, so the frame that shows ease(1) is told apart from the exact target.
constexpr float EXPO_OUT_END = 1.0f - 1.0f / 1024.0f;

TEST_F(AutoTest, EveryTweenShowsEaseOfOneForAFrameThenEndsOnTheExactTarget) {
  SpriteRenderer& sprite = scene.CreateObject("sprite").AddComponent<SpriteRenderer>();
  ui::Image& image = scene.CreateObject("image").AddComponent<ui::Image>();
  Rigidbody2D& body = scene.CreateObject("body").AddComponent<Rigidbody2D>();
  Drifter& drifter = scene.CreateObject("drifter").AddComponent<Drifter>();
  const float e = EXPO_OUT_END;
  const glm::quat turned = EulerZ(90.0f);
  const glm::quat atE = Auto::BlendRotation(glm::quat(1, 0, 0, 0), turned, e);
  const Easer expoOut = Ease::ExpoOut;

  std::vector<TweenCase> cases = {
      {"MoveTo",
       [&] {
         return Auto::MoveTo(t, {4, -8, 0}, 0.125f, EaseType::ExpoOut);
       },
       [&] { return Flat(t.localPosition()); },
       {4 * e, -8 * e, 0},
       {4, -8, 0}},
      {"ScaleTo",
       [&] {
         return Auto::ScaleTo(t, {3, 5, 1}, 0.125f, EaseType::ExpoOut);
       },
       [&] { return Flat(t.localScale()); },
       {1 + 2 * e, 1 + 4 * e, 1},
       {3, 5, 1}},
      {"RotateTo", [&] { return Auto::RotateTo(t, turned, 0.125f, EaseType::ExpoOut); },
       [&] { return Flat(t.localRotation()); }, Flat(atE), Flat(turned)},
      {"CurveTo",
       [&] {
         t.SetLocalPosition({0, 0, 0});
         return Auto::CurveTo(t, {0, 4, 0}, {4, 0, 0}, 0.125f, EaseType::ExpoOut);
       },
       [&] { return Flat(t.localPosition()); },
       {4 * e * e, 2 * (1 - e) * e * 4, 0},
       {4, 0, 0}},
      {"ColorTo sprite",
       [&] {
         return Auto::ColorTo(sprite, {0, 0, 0, 0}, 0.125f, expoOut);
       },
       [&] { return Flat(sprite.color); },
       {1 - e, 1 - e, 1 - e, 1 - e},
       {0, 0, 0, 0}},
      {"ColorTo image",
       [&] {
         return Auto::ColorTo(image, {0, 1, 1, 0}, 0.125f, expoOut);
       },
       [&] { return Flat(image.color); },
       {1 - e, 1, 1, 1 - e},
       {0, 1, 1, 0}},
      {"VelocityTo body",
       [&] {
         return Auto::VelocityTo(body, {6, -2}, 0.125f, EaseType::ExpoOut);
       },
       [&] { return Flat(body.velocity); },
       {6 * e, -2 * e},
       {6, -2}},
      {"VelocityTo any body",
       [&] {
         return Auto::VelocityTo(drifter, {6, -2}, 0.125f, expoOut);
       },
       [&] { return Flat(drifter.velocity); },
       {6 * e, -2 * e},
       {6, -2}},
      {"SpinTo",
       [&] { return Auto::SpinTo(body, 10.0f, 50.0f, 0.125f, EaseType::ExpoOut); },
       [&] { return std::vector<float>{body.angularVelocity}; },
       {10 + 40 * e},
       {50}},
  };

  for (const TweenCase& c : cases) {
    SCOPED_TRACE(c.name);
    SequenceHandle h = host.StartSequence(c.make());
    // 0.125 s is 8 frames; the first step ran at once, so 7 more reach the duration.
    Frames(7);
    ASSERT_TRUE(h.running());
    const std::vector<float> nearlyThere = c.read();
    ASSERT_EQ(nearlyThere.size(), c.atEaseOne.size());
    for (size_t i = 0; i < nearlyThere.size(); ++i) EXPECT_NEAR(nearlyThere[i], c.atEaseOne[i], 1e-5f) << i;
    EXPECT_NE(nearlyThere, c.target);
    Frames(1);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(c.read(), c.target);
  }
}

TEST_F(AutoTest, ADurationOfZeroOrLessSetsTheTargetAtOnce) {
  for (float duration : {0.0f, -1.0f}) {
    SCOPED_TRACE(duration);
    t.SetLocalPosition({1, 1, 1});
    SequenceHandle h = host.StartSequence(Auto::MoveTo(t, {7, 8, 9}, duration, EaseType::BackIn));
    EXPECT_FALSE(h.running());
    EXPECT_EQ(t.localPosition(), glm::vec3(7, 8, 9));
    SpriteRenderer& s = scene.CreateObject("s").AddComponent<SpriteRenderer>();
    h = host.StartSequence(Auto::ColorTo(s, {0.5f, 0.25f, 0, 1}, duration));
    EXPECT_FALSE(h.running());
    EXPECT_EQ(s.color, glm::vec4(0.5f, 0.25f, 0, 1));
  }
}

TEST_F(AutoTest, ATweenDoesNothingUntilItRunsAndStartsFromWhereTheObjectIsThen) {
  Sequence move = Auto::MoveTo(t, {10, 0, 0}, 0.25f);
  Frames(5);
  EXPECT_EQ(t.localPosition(), glm::vec3(0.0f));
  t.SetLocalPosition({6, 0, 0});
  host.StartSequence(std::move(move));
  // Linear from 6 to 10 over 16 frames: the first step covers one sixteenth.
  EXPECT_FLOAT_EQ(t.localPosition().x, 6.25f);
  Frames(7);
  EXPECT_FLOAT_EQ(t.localPosition().x, 8.0f);
}

TEST_F(AutoTest, TheTweenClockIsScaledGameTime) {
  Time::SetTimeScale(0.5f);
  Frames(1);
  SequenceHandle h = host.StartSequence(Auto::MoveTo(t, {1, 0, 0}, 0.125f));
  // Half-speed frames: twice as many frames as at full speed.
  Frames(15);
  EXPECT_TRUE(h.running());
  EXPECT_FLOAT_EQ(t.localPosition().x, 1.0f);
  Frames(1);
  EXPECT_FALSE(h.running());
}

TEST_F(AutoTest, PositionTweensOvershootButColourAndVelocityStayBetweenStartAndTarget) {
  SpriteRenderer& sprite = scene.CreateObject("sprite").AddComponent<SpriteRenderer>();
  sprite.color = {0, 0, 0, 0};
  Rigidbody2D& body = scene.CreateObject("body").AddComponent<Rigidbody2D>();
  host.StartSequence(Auto::MoveTo(t, {1, 0, 0}, 0.5f, EaseType::BackOut));
  host.StartSequence(Auto::ColorTo(sprite, {1, 1, 1, 1}, 0.5f, Ease::BackOut));
  host.StartSequence(Auto::VelocityTo(body, {1, 0}, 0.5f, EaseType::BackOut));
  float highestPosition = 0.0f;
  for (int i = 0; i < 40; ++i) {
    highestPosition = std::max(highestPosition, t.localPosition().x);
    EXPECT_LE(sprite.color.x, 1.0f);
    EXPECT_LE(body.velocity.x, 1.0f);
    Frames(1);
  }
  EXPECT_GT(highestPosition, 1.05f);
  EXPECT_EQ(sprite.color, glm::vec4(1.0f));
  EXPECT_EQ(body.velocity, glm::vec2(1, 0));
}

TEST_F(AutoTest, SpinToSetsTheStartSpeedAtOnce) {
  Rigidbody2D& body = scene.CreateObject("body").AddComponent<Rigidbody2D>();
  body.angularVelocity = 500.0f;
  // Eased with a curve that has barely moved after one step: the start speed shows through.
  host.StartSequence(Auto::SpinTo(body, -90.0f, 90.0f, 1.0f, EaseType::ExpoIn));
  EXPECT_NEAR(body.angularVelocity, -90.0f + 180.0f * Ease::ExpoIn(1.0f / 64.0f), 1e-4f);
  EXPECT_LT(body.angularVelocity, -89.0f);
}

TEST_F(AutoTest, MoveFromJumpsToThePointAndGlidesBackToWhereTheObjectWas) {
  t.SetLocalPosition({2, 3, 0});
  Sequence glide = Auto::MoveFrom(t, {10, 3, 0}, 0.2f, EaseType::CubeOut);
  EXPECT_EQ(t.localPosition(), glm::vec3(10, 3, 0));
  SequenceHandle h = host.StartSequence(std::move(glide));
  float previous = 10.0f;
  while (h.running()) {
    const float x = t.localPosition().x;
    EXPECT_LT(x, previous);
    EXPECT_GE(x, 2.0f);
    previous = x;
    Frames(1);
  }
  EXPECT_EQ(t.localPosition(), glm::vec3(2, 3, 0));
}

TEST_F(AutoTest, TheOtherFromFormsJumpAndComeBack) {
  t.SetLocalPosition({1, 1, 0});
  t.SetLocalScale({2, 2, 2});
  t.SetLocalRotation(EulerZ(30.0f));
  const glm::quat turned = t.localRotation();
  host.StartSequence(Auto::ScaleFrom(t, {0.5f, 0.5f, 0.5f}, 0.125f, EaseType::QuadOut));
  host.StartSequence(Auto::RotateFrom(t, EulerZ(120.0f), 0.125f, Ease::SineInOut));
  host.StartSequence(Auto::CurveFrom(t, {5, 5, 0}, {9, 1, 0}, 0.125f));
  EXPECT_LT(t.localScale().x, 1.0f);
  EXPECT_GT(t.localEulerZ(), 100.0f);
  EXPECT_GT(t.localPosition().x, 7.5f);
  // Halfway round the curve the pull of the control point lifts it above both ends.
  Frames(3);
  EXPECT_GT(t.localPosition().y, 2.0f);
  Frames(5);
  EXPECT_EQ(t.localScale(), glm::vec3(2, 2, 2));
  EXPECT_EQ(t.localRotation(), turned);
  EXPECT_EQ(t.localPosition(), glm::vec3(1, 1, 0));
}

TEST_F(AutoTest, ColorFromShowsTheColourAtOnceAndFadesBackToTheOldOne) {
  ui::Image& image = scene.CreateObject("image").AddComponent<ui::Image>();
  image.color = {0.2f, 0.4f, 0.6f, 1.0f};
  SpriteRenderer& sprite = scene.CreateObject("sprite").AddComponent<SpriteRenderer>();
  sprite.color = {0, 0, 0, 1};
  // Nothing before it runs: it reads the colour it returns to when it starts.
  Sequence flash = Auto::ColorFrom(image, {1, 0, 0, 1}, 0.125f, Ease::ExpoIn);
  EXPECT_EQ(image.color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  SequenceHandle h = host.StartSequence(std::move(flash));
  SequenceHandle h2 = host.StartSequence(Auto::ColorFrom(sprite, {1, 1, 1, 1}, 0.125f));
  EXPECT_NEAR(image.color.x, 1.0f, 0.01f);
  EXPECT_NEAR(image.color.y, 0.0f, 0.01f);
  EXPECT_FLOAT_EQ(sprite.color.x, 1.0f - 1.0f / 8.0f);
  Frames(8);
  EXPECT_FALSE(h.running());
  EXPECT_FALSE(h2.running());
  EXPECT_EQ(image.color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(sprite.color, glm::vec4(0, 0, 0, 1));
}

TEST_F(AutoTest, ATweenEndsWithTheComponentItRunsOnOrWithItsTarget) {
  SequenceHandle h = host.StartSequence(Auto::MoveTo(t, {64, 0, 0}, 1.0f));
  Frames(3);
  const float stoppedAt = t.localPosition().x;
  host.gameObject().SetActive(false);
  EXPECT_FALSE(h.running());
  host.gameObject().SetActive(true);
  Frames(10);
  EXPECT_EQ(t.localPosition().x, stoppedAt);

  // The object it moves goes away: the tween just ends.
  SceneObject& other = scene.CreateObject("other");
  h = host.StartSequence(Auto::MoveTo(other.transform(), {5, 0, 0}, 1.0f));
  scene.Destroy(other);
  Frames(2);
  EXPECT_FALSE(h.running());
}

TEST_F(AutoTest, AwaitedTweensRunOneAfterTheOther) {
  auto path = [](Transform& x) -> Sequence {
    co_await Auto::MoveTo(x, {1, 0, 0}, 0.125f);
    co_await Auto::Wait(0.125f);
    co_await Auto::MoveTo(x, {1, 1, 0}, 0.125f);
  };
  SequenceHandle h = host.StartSequence(path(t));
  Frames(8);
  EXPECT_EQ(t.localPosition(), glm::vec3(1, 0, 0));
  // The wait holds it still, then the second move takes its first step in the frame the wait ends.
  Frames(7);
  EXPECT_EQ(t.localPosition(), glm::vec3(1, 0, 0));
  Frames(1);
  EXPECT_EQ(t.localPosition(), glm::vec3(1, 0.125f, 0));
  Frames(8);
  EXPECT_EQ(t.localPosition(), glm::vec3(1, 1, 0));
  EXPECT_FALSE(h.running());
}

// How many frames a wait took, counted by the frames it saw.
int FramesUntilDone(Engine& engine, Component& host, Sequence s) {
  SequenceHandle h = host.StartSequence(std::move(s));
  int frames = 0;
  while (h.running() && frames < 1000) {
    engine.RunFrames(1, FRAME);
    ++frames;
  }
  return frames;
}

TEST_F(AutoTest, WaitsCountScaledGameTime) {
  struct Row {
    const char* what;
    float timeScale;
    std::function<Sequence()> make;
    int frames;
  };
  bool flag = false;
  int checks = 0;
  const std::vector<Row> rows = {
      {"Wait 0.25", 1.0f, [] { return Auto::Wait(0.25f); }, 16},
      {"Wait 0.25 at half speed", 0.5f, [] { return Auto::Wait(0.25f); }, 32},
      {"Wait 0", 1.0f, [] { return Auto::Wait(0.0f); }, 0},
      {"Wait -1", 1.0f, [] { return Auto::Wait(-1.0f); }, 0},
      {"WaitTimeUntil times out", 1.0f, [&] { return Auto::WaitTimeUntil([&] { return flag; }, 0.125f); }, 8},
      {"WaitTimeUntil true at once", 1.0f, [] { return Auto::WaitTimeUntil([] { return true; }, 5.0f); }, 0},
      {"WaitUntil true at once", 1.0f, [] { return Auto::WaitUntil([] { return true; }); }, 0},
      {"WaitUntil after five checks", 1.0f,
       [&] {
         checks = 0;
         return Auto::WaitUntil([&] { return ++checks == 5; });
       },
       4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Time::SetTimeScale(r.timeScale);
    Frames(1);
    EXPECT_EQ(FramesUntilDone(engine, host, r.make()), r.frames);
  }
}

TEST_F(AutoTest, WaitTimeUntilEndsWhenThePredicateTurnsTrue) {
  bool open = false;
  SequenceHandle h = host.StartSequence(Auto::WaitTimeUntil([&] { return open; }, 10.0f));
  Frames(3);
  EXPECT_TRUE(h.running());
  open = true;
  Frames(1);
  EXPECT_FALSE(h.running());
}

TEST_F(AutoTest, SleepVotesOnTheTimeScaleForRealSecondsAndTakesItsVoteAlong) {
  TimeManager& manager = scene.CreateObject("time").AddComponent<TimeManager>();
  SequenceHandle h = host.StartSequence(Auto::Sleep(0.25f, 0.1f));
  ASSERT_EQ(manager.currentScales.size(), 1u);
  Frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
  // Real time: 16 frames of 1/64 s, although the game crawls at a tenth.
  Frames(14);
  EXPECT_TRUE(h.running());
  Frames(1);
  EXPECT_FALSE(h.running());
  EXPECT_TRUE(manager.currentScales.empty());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

  // Stopped half-way, the freeze does not linger.
  h = host.StartSequence(Auto::Sleep(5.0f, 0.0f));
  Frames(2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  host.StopSequence(h);
  EXPECT_TRUE(manager.currentScales.empty());
  Frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(AutoTest, ShakeStaysInsideItsBoxRunsOnRealTimeAndEndsExactlyWhereItBegan) {
  const glm::vec3 home{3.0f, -2.0f, 1.0f};
  t.SetLocalPosition(home);
  Random::InitState(7);
  // Even with the game paused the shake plays out.
  Time::SetTimeScale(0.0f);
  SequenceHandle h = host.StartSequence(Auto::Shake(t, 0.5f, 0.25f));
  std::vector<glm::vec3> offsets;
  for (int i = 0; i < 100 && h.running(); ++i) {
    offsets.push_back(t.localPosition() - home);
    Frames(1);
  }
  EXPECT_FALSE(h.running());
  EXPECT_EQ(offsets.size(), 16u);
  bool axesDiffer = false;
  for (const glm::vec3& o : offsets) {
    for (int a = 0; a < 3; ++a) EXPECT_LE(std::abs(o[a]), 0.5f);
    axesDiffer = axesDiffer || o.x != o.y || o.y != o.z;
  }
  EXPECT_TRUE(axesDiffer);
  EXPECT_EQ(t.localPosition(), home);
}

TEST_F(AutoTest, ShakeWithAnAmountPerAxisLeavesAStillAxisAlone) {
  t.SetLocalPosition({0, 5, 0});
  SequenceHandle h = host.StartSequence(Auto::Shake(t, glm::vec3(2.0f, 0.0f, 0.1f), 0.125f));
  float widest = 0.0f;
  while (h.running()) {
    EXPECT_EQ(t.localPosition().y, 5.0f);
    EXPECT_LE(std::abs(t.localPosition().z), 0.1f);
    widest = std::max(widest, std::abs(t.localPosition().x));
    Frames(1);
  }
  // Eight draws in ±2 that all stay under 0.1 would be a broken shake.
  EXPECT_GT(widest, 0.1f);
}

TEST_F(AutoTest, ShakesFromTheSameSeedAreTheSame) {
  auto record = [&] {
    t.SetLocalPosition({0, 0, 0});
    Random::InitState(1234);
    SequenceHandle h = host.StartSequence(Auto::Shake(t, 1.0f, 0.125f));
    std::vector<glm::vec3> path;
    while (h.running()) {
      path.push_back(t.localPosition());
      Frames(1);
    }
    return path;
  };
  EXPECT_EQ(record(), record());
}

// Game time reached after n frames of FRAME.
void RunTo(Engine& engine, float seconds) {
  while (Time::time() + FRAME / 2 < seconds) engine.RunFrames(1, FRAME);
}

TEST_F(AutoTest, WaveSwingsWithItsPeriodAndPhase) {
  struct Row {
    float time, duration, offset, expected;
  };
  // from -1 to 3: the middle is 1 and the swing is ±2.
  const std::vector<Row> rows = {
      {0.5f, 2.0f, 0.0f, 3.0f},   // a quarter period: the top
      {1.5f, 2.0f, 0.0f, -1.0f},  // three quarters: the bottom
      {2.0f, 2.0f, 0.0f, 1.0f},   // a whole period: the middle again
      {2.0f, 2.0f, 0.25f, 3.0f},  // shifted by a quarter period
      {2.5f, 0.5f, 0.5f, 1.0f},   // five periods and a half
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.time);
    RunTo(engine, r.time);
    ASSERT_FLOAT_EQ(Time::time(), r.time);
    EXPECT_NEAR(Auto::Wave(r.duration, -1.0f, 3.0f, r.offset), r.expected, 1e-5f);
  }
  EXPECT_NEAR(Auto::Wave(0.5f, -1.0f, 3.0f), 1.0f, 1e-5f);
  // At 2.5 s a wave of period 15 is a sixth of the way round: sin 60°.
  const float e = 0.5f + 0.5f * std::sqrt(3.0f) / 2.0f;
  const glm::vec3 v = Auto::Wave(15.0f, glm::vec3(0.0f), glm::vec3(2, 4, 8));
  EXPECT_NEAR(v.x, 2 * e, 1e-5f);
  EXPECT_NEAR(v.z, 8 * e, 1e-5f);
  const glm::quat q = Auto::Wave(15.0f, EulerZ(0.0f), EulerZ(80.0f));
  EXPECT_NEAR(QuatToEuler(q).z, 80.0f * e, 1.0f);
}

TEST_F(AutoTest, LoopRisesOverEachPeriodAndJumpsBack) {
  struct Row {
    float time, offset, expected;
  };
  // Period 1 from 10 to 20.
  const std::vector<Row> rows = {
      {0.25f, 0.0f, 12.5f}, {0.75f, 0.0f, 17.5f}, {1.0f, 0.0f, 10.0f},
      {1.25f, 0.0f, 12.5f}, {1.25f, 0.5f, 17.5f}, {1.5f, 0.5f, 10.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.time);
    RunTo(engine, r.time);
    EXPECT_NEAR(Auto::Loop(1.0f, 10.0f, 20.0f, r.offset), r.expected, 1e-4f);
  }
  // Just before the jump it is almost at the top.
  RunTo(engine, 1.984375f);
  EXPECT_GT(Auto::Loop(1.0f, 10.0f, 20.0f), 19.8f);
  EXPECT_EQ(Auto::Loop(0.0f, 10.0f, 20.0f), 10.0f);
  const glm::vec3 v = Auto::Loop(1.0f, glm::vec3(0.0f), glm::vec3(0, 64, 0));
  EXPECT_NEAR(v.y, 63.0f, 1e-3f);
}

}  // namespace
}  // namespace fl
