#include "foundation/AutoMover.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "foundation/Auto.h"

namespace fl {
namespace {

constexpr float FRAME = 1.0f / 64.0f;

class AutoMoverTest : public ::testing::Test {
 protected:
  AutoMover& AddMover(AutoMover::MoveType type) {
    object.transform().SetLocalPosition({10.0f, -5.0f, 0.0f});
    object.transform().SetLocalRotation(EulerZ(30.0f));
    object.SetActive(false);
    AutoMover& m = object.AddComponent<AutoMover>();
    m.moveType = type;
    m.duration = 1.0f;
    return m;
  }
  // Runs frames until the game clock reads `seconds`.
  void RunTo(float seconds) {
    while (Time::time() + FRAME / 2 < seconds) engine.RunFrames(1, FRAME);
  }
  Engine engine;
  SceneObject& object = engine.scene().CreateObject("bird");
};

TEST_F(AutoMoverTest, AWaveSwingsThePositionAroundWhereTheObjectStarted) {
  AutoMover& m = AddMover(AutoMover::MoveType::Wave);
  m.fromPosition = {0.0f, -1.0f, 0.0f};
  m.toPosition = {0.0f, 1.0f, 0.0f};
  object.SetActive(true);
  struct Row {
    float time, y;
  };
  // Period 1: the middle, the top a quarter in, the middle, the bottom three quarters in.
  for (const Row& r : {Row{0.25f, -4.0f}, Row{0.5f, -5.0f}, Row{0.75f, -6.0f}, Row{1.25f, -4.0f}}) {
    RunTo(r.time);
    EXPECT_NEAR(object.transform().localPosition().y, r.y, 1e-4f) << r.time;
    EXPECT_EQ(object.transform().localPosition().x, 10.0f);
  }
}

TEST_F(AutoMoverTest, ALoopTurnsFromTheStartingRotationAndOnlyAnimatesWhatDiffers) {
  AutoMover& m = AddMover(AutoMover::MoveType::Loop);
  m.duration = 2.0f;
  m.offset = 0.25f;
  m.fromRotation = {0.0f, 0.0f, 0.0f};
  m.toRotation = {0.0f, 0.0f, 60.0f};
  object.SetActive(true);
  engine.RunFrames(1, FRAME);
  // Nothing else moves on its own: position and scale stay what others set.
  object.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
  object.transform().SetLocalPosition({1.0f, 1.0f, 0.0f});
  // A quarter period ahead: at 0.5 s it is half-way round, at 1.5 s almost at the end, at 2.0 s a quarter in.
  RunTo(0.5f);
  EXPECT_NEAR(object.transform().localEulerZ(), 30.0f + 30.0f, 1.0f);
  RunTo(1.484375f);
  EXPECT_GT(object.transform().localEulerZ(), 30.0f + 58.0f);
  RunTo(1.5f);
  EXPECT_NEAR(object.transform().localEulerZ(), 30.0f, 1e-3f);
  RunTo(2.0f);
  EXPECT_NEAR(object.transform().localEulerZ(), 30.0f + 15.0f, 1.0f);
  EXPECT_EQ(object.transform().localScale(), glm::vec3(2.0f));
  EXPECT_EQ(object.transform().localPosition(), glm::vec3(1.0f, 1.0f, 0.0f));
}

TEST_F(AutoMoverTest, ScaleIsAnimatedBetweenAbsoluteValues) {
  AutoMover& m = AddMover(AutoMover::MoveType::Wave);
  object.transform().SetLocalScale({5.0f, 5.0f, 5.0f});
  m.fromScale = {1.0f, 1.0f, 1.0f};
  m.toScale = {3.0f, 1.0f, 1.0f};
  object.SetActive(true);
  RunTo(0.25f);
  EXPECT_NEAR(object.transform().localScale().x, 3.0f, 1e-4f);
  EXPECT_EQ(object.transform().localScale().y, 1.0f);
  // The position has no difference to animate and is left alone.
  EXPECT_EQ(object.transform().localPosition(), glm::vec3(10.0f, -5.0f, 0.0f));
  // Switched off, it stops.
  object.SetActive(false);
  RunTo(0.75f);
  EXPECT_NEAR(object.transform().localScale().x, 3.0f, 1e-4f);
}

}  // namespace
}  // namespace fl
