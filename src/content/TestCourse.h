#pragma once
// The test course, laid by hand until the course generator exists: from the skier's start a column of
// gates that swings left and right, red and blue in turn, each pair a little further across than the
// last, and a finish line below. Every gate is spawned from its pool and appended to the race's gate list
// in course order; the time goal is a par worked out from the course's length.

#include <vector>

#include <glm/glm.hpp>

namespace fl {

class GateTemplates;
class GM;
class Pole;

class TestCourse {
 public:
  static constexpr int GATE_COUNT = 24;
  // Downhill distance from the start to the first gate, and between gates.
  static constexpr float FIRST_GATE_DROP = 20.0f;
  static constexpr float GATE_SPACING = 15.0f;
  // How far each flag stands from the course's centre line, at the top and at the bottom: the skier
  // must go round the outside of each, so the swings widen as the run goes on.
  static constexpr float MIN_SWING = 1.0f;
  static constexpr float MAX_SWING = 2.75f;
  // The centre line itself wanders this far from side to side.
  static constexpr float WANDER = 2.5f;
  // Below the last gate.
  static constexpr float FINISH_DROP = 16.0f;
  // The par is the course length at this speed, and the goal gives a little over it.
  static constexpr float PAR_SPEED = 15.0f;
  static constexpr float GOAL_FACTOR = 1.1f;

  struct Gate {
    glm::vec2 position{0.0f};
    int colour = 0;  // 0 red, 1 blue, 2 finish
  };

  // Where the gates go for a course starting at `start`, finish last.
  static std::vector<Gate> Layout(glm::vec2 start);
  // The goal time of that course.
  static float GoalTime(glm::vec2 start);
  // Spawns the gates, fills gm.poleList in course order and sets the goal times.
  static std::vector<Pole*> Lay(const GateTemplates& gates, GM& gm, glm::vec2 start);
};

}  // namespace fl
