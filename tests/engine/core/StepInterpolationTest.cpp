#include "engine/core/StepInterpolation.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace fl {
namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr float SPEED = 20.0f;  // units a second: 0.4 a step, 1/3 a frame

// Skis along x in physics steps only, like the skier.
// A jump set between steps lands in the next step (a reset inside the game's step).
class StepMover : public Component {
 public:
  glm::vec3 jump{0.0f};
  void FixedUpdate() override {
    transform().Translate(glm::vec3(SPEED * Time::deltaTime(), 0.0f, 0.0f) + jump);
    jump = glm::vec3(0.0f);
  }
};

// Moves the object in the frame pass when asked: a teleport from a button, a camera eased frame by frame.
class FrameMover : public Component {
 public:
  glm::vec3 jump{0.0f};
  void Update() override {
    transform().Translate(jump);
    jump = glm::vec3(0.0f);
  }
};

class StepInterpolationTest : public ::testing::Test {
 protected:
  // The interpolation is made before the mover on purpose: recording must not depend on creation order.
  StepInterpolationTest()
      : interp(skier.AddComponent<StepInterpolation>()), mover(skier.AddComponent<StepMover>()) {}

  float DrawnX() const { return skier.transform().position().x + interp.renderOffset().x; }
  std::vector<float> DrawnXs(int frames) {
    std::vector<float> xs;
    for (int i = 0; i < frames; ++i) {
      engine.Frame(FRAME);
      xs.push_back(DrawnX());
    }
    return xs;
  }

  Engine engine;
  SceneObject& skier = engine.scene().CreateObject("skier");
  StepInterpolation& interp;
  StepMover& mover;
};

TEST_F(StepInterpolationTest, AStepMoverIsDrawnAdvancingEvenlyEveryFrameWhileTheGameSeesItsSteps) {
  engine.RunFrames(3);
  std::vector<float> trueXs, drawn;
  for (int i = 0; i < 24; ++i) {
    engine.Frame(FRAME);
    trueXs.push_back(skier.transform().position().x);
    drawn.push_back(DrawnX());
  }
  int stillFrames = 0;
  for (size_t i = 1; i < drawn.size(); ++i) {
    EXPECT_NEAR(drawn[i] - drawn[i - 1], SPEED * FRAME, 1e-3f) << "frame " << i;
    if (trueXs[i] == trueXs[i - 1]) ++stillFrames;
  }
  // The steps themselves stand still one frame in six: that is what drawing smooths over.
  EXPECT_EQ(stillFrames, 4);
  // One step of latency at most, never ahead of the step pose.
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_LE(drawn[i], trueXs[i] + 1e-5f);
    EXPECT_GE(drawn[i], trueXs[i] - SPEED * Time::fixedDeltaTime() - 1e-5f);
  }
  // The recorded step pose is the pose after the mover, although the mover was made later.
  EXPECT_EQ(interp.currentStepPosition(), skier.transform().position());
}

TEST_F(StepInterpolationTest, ATeleportIsShownAtOnceNeverSmeared) {
  struct Case {
    const char* what;
    float jump;
    bool inFramePass;
    bool snap;
    bool shownAtOnce;
  };
  const Case cases[] = {
      {"a jump past the snap distance within a step", -50.0f, false, false, true},
      {"a short jump within a step glides over one step", -1.0f, false, false, false},
      {"a short jump within a step followed by a snap", -1.0f, false, true, true},
      {"a jump from the frame pass", -1.0f, true, false, true},
  };
  auto& frameMover = skier.AddComponent<FrameMover>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.RunFrames(7);
    const float before = skier.transform().position().y;
    if (c.inFramePass) {
      frameMover.jump.y = c.jump;
      engine.Frame(FRAME);
    } else {
      mover.jump.y = c.jump;
      while (mover.jump.y != 0.0f) engine.Frame(FRAME);
    }
    if (c.snap) interp.Snap();
    const glm::vec3 here = skier.transform().position();
    ASSERT_FLOAT_EQ(here.y, before + c.jump);
    const glm::vec3 drawn = here + interp.renderOffset();
    if (c.shownAtOnce)
      EXPECT_EQ(drawn, here);
    else
      EXPECT_GT(drawn.y, here.y + 0.01f);
  }
}

TEST_F(StepInterpolationTest, APausedPictureStandsStill) {
  engine.RunFrames(4);
  Time::SetTimeScale(0.0f);
  const std::vector<float> paused = DrawnXs(10);
  EXPECT_EQ(Time::stepFraction(), 0.0f);
  for (float x : paused) EXPECT_EQ(x, paused.front());
  // And the picture picks up where it stood once the game goes on.
  Time::SetTimeScale(1.0f);
  const std::vector<float> resumed = DrawnXs(2);
  EXPECT_GT(resumed[0], paused.back());
  EXPECT_LT(resumed[0] - paused.back(), 2.0f * SPEED * FRAME);
}

TEST_F(StepInterpolationTest, SwitchedOffOrGoneItDrawsTheObjectWhereItStands) {
  engine.RunFrames(5);
  ASSERT_NE(interp.renderOffset(), glm::vec3(0.0f));
  interp.SetEnabled(false);
  EXPECT_EQ(interp.renderOffset(), glm::vec3(0.0f));
  // Switched on again it starts from where it stands rather than gliding from where it was switched off.
  interp.SetEnabled(true);
  EXPECT_EQ(interp.renderOffset(), glm::vec3(0.0f));

  ASSERT_EQ(engine.scene().stepInterpolations().size(), 1u);
  engine.scene().Destroy(skier);
  engine.RunFrames(2);
  EXPECT_TRUE(engine.scene().stepInterpolations().empty());
}

TEST(StepInterpolationCopyTest, ACopyOfATemplateRecordsItsOwnSteps) {
  Engine engine;
  SceneObject& prototype = engine.scene().CreateTemplate("skier");
  prototype.AddComponent<StepInterpolation>().snapDistance = 7.0f;
  prototype.AddComponent<StepMover>();
  EXPECT_TRUE(engine.scene().stepInterpolations().empty());
  SceneObject& a = engine.scene().Instantiate(prototype);
  SceneObject& b =
      engine.scene().Instantiate(prototype, {5.0f, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  engine.RunFrames(4);
  ASSERT_EQ(engine.scene().stepInterpolations().size(), 2u);
  auto* ia = a.GetComponent<StepInterpolation>();
  auto* ib = b.GetComponent<StepInterpolation>();
  EXPECT_EQ(ib->snapDistance, 7.0f);
  EXPECT_EQ(ia->currentStepPosition(), a.transform().position());
  EXPECT_EQ(ib->currentStepPosition(), b.transform().position());
}

}  // namespace
}  // namespace fl
