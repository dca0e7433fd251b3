// The hand-laid test course: a real slalom (each flag must be gone round on its own side, so the line
// swings), in course order, ending at the finish, with a goal worked out from its length.
#include "content/TestCourse.h"

#include <cmath>

#include <gtest/gtest.h>

#include "content/GameArt.h"
#include "content/GateTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ArtLibrary.h"
#include "foundation/ObjectPool.h"
#include "race/GM.h"
#include "race/Pole.h"

namespace fl {
namespace {

TEST(TestCourseTest, GatesAlternateDownhillAndMakeTheSkierSwing) {
  for (glm::vec2 start : {glm::vec2(0.0f, 0.0f), glm::vec2(12.0f, -400.0f)}) {
    std::vector<TestCourse::Gate> gates = TestCourse::Layout(start);
    ASSERT_EQ(gates.size(), static_cast<size_t>(TestCourse::GATE_COUNT + 1));
    EXPECT_EQ(gates.back().colour, 2) << "the finish comes last";
    EXPECT_FLOAT_EQ(gates.front().position.y, start.y - TestCourse::FIRST_GATE_DROP);
    float widest = 0.0f, narrowest = 1.0e9f;
    for (size_t i = 0; i + 1 < gates.size(); ++i) {
      const TestCourse::Gate& g = gates[i];
      EXPECT_EQ(g.colour, static_cast<int>(i % 2)) << "red and blue in turn, red first";
      EXPECT_GT(g.position.y, gates[i + 1].position.y) << "downhill order";
      if (i + 2 < gates.size()) {
        // Round the red flag on its left, then the blue on its right: the next flag stands on the far
        // side of the line, so every gate asks for a turn.
        const TestCourse::Gate& n = gates[i + 1];
        const float across = g.colour == 0 ? n.position.x - g.position.x : g.position.x - n.position.x;
        EXPECT_GT(across, 0.0f) << "gate " << i;
        widest = std::max(widest, std::fabs(across));
        narrowest = std::min(narrowest, std::fabs(across));
      }
    }
    EXPECT_GT(widest, narrowest + 1.0f) << "the swings widen down the course";
    EXPECT_LE(widest, 2.0f * TestCourse::MAX_SWING + 1.0f);
  }
}

TEST(TestCourseTest, TheGoalIsTheCourseLengthAtParWithALittleOver) {
  const glm::vec2 start(0.0f, 0.0f);
  float length = 0.0f;
  glm::vec2 from = start;
  for (const TestCourse::Gate& g : TestCourse::Layout(start)) {
    length += glm::distance(g.position, from);
    from = g.position;
  }
  const float goal = TestCourse::GoalTime(start);
  EXPECT_NEAR(goal, length / TestCourse::PAR_SPEED * TestCourse::GOAL_FACTOR, 0.05f);
  EXPECT_FLOAT_EQ(goal * 10.0f, std::round(goal * 10.0f)) << "whole tenths";
  EXPECT_FLOAT_EQ(TestCourse::GoalTime({30.0f, -90.0f}), goal) << "the same course wherever it starts";
}

TEST(TestCourseTest, LayingSpawnsEachGateFromItsPoolIntoTheRaceInCourseOrder) {
  Engine engine;
  Scene& scene = engine.scene();
  ArtLibrary art = GameArt::Load(960);
  GateTemplates templates = GateTemplates::Build(scene, art);
  GM& gm = scene.CreateObject("GM").AddComponent<GM>();
  const glm::vec2 start(3.0f, -50.0f);
  std::vector<Pole*> laid = TestCourse::Lay(templates, gm, start);
  std::vector<TestCourse::Gate> planned = TestCourse::Layout(start);
  ASSERT_EQ(laid.size(), planned.size());
  ASSERT_EQ(gm.poleList, laid);
  for (size_t i = 0; i < laid.size(); ++i) {
    EXPECT_EQ(static_cast<int>(laid[i]->colour), planned[i].colour);
    EXPECT_EQ(glm::vec2(laid[i]->transform().position()), planned[i].position);
    EXPECT_TRUE(laid[i]->gameObject().activeInHierarchy());
    EXPECT_FALSE(laid[i]->passed);
  }
  EXPECT_FLOAT_EQ(gm.timeRequired, TestCourse::GoalTime(start));
  // Twelve red and twelve blue flags out of pools that held sixteen of each.
  EXPECT_EQ(ObjectPool::CountSpawned(*templates.redPole), TestCourse::GATE_COUNT / 2);
  EXPECT_EQ(ObjectPool::CountPooled(*templates.redPole),
            GateTemplates::POOL_SIZE - TestCourse::GATE_COUNT / 2);
  EXPECT_EQ(ObjectPool::CountSpawned(*templates.finishPole), 1);
}

}  // namespace
}  // namespace fl
