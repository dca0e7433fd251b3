/*
 * Lays a fixed slalom below a start point and sets the race's goal from it. Layout is the single
 * source of positions: GoalTime measures it and Lay spawns it, so both work from one course.
 * Layout uses no random values, so the same start gives the same gates.
 */
#include "content/TestCourse.h"

#include <cmath>

#include "content/GateTemplates.h"
#include "engine/core/SceneObject.h"
#include "foundation/ObjectPoolExtensions.h"
#include "race/GM.h"
#include "race/Pole.h"

namespace fl {

std::vector<TestCourse::Gate> TestCourse::Layout(glm::vec2 start) {
  std::vector<Gate> gates;
  float y = start.y - FIRST_GATE_DROP;
  float centre = start.x;
  for (int i = 0; i < GATE_COUNT; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(GATE_COUNT - 1);
    // Gate 1 of a course starting at x 0 has a swing of 1.08 and a centre of 1.09; it is blue, so
    // it stands at x 2.16.
    const float swing = MIN_SWING + (MAX_SWING - MIN_SWING) * t;
    centre = start.x + WANDER * std::sin(static_cast<float>(i) * 0.45f);
    // Red first, then blue: the skier goes left round the red flags and right round the blue ones.
    const bool red = i % 2 == 0;
    gates.push_back({{centre + (red ? -swing : swing), y}, red ? 0 : 1});
    y -= GATE_SPACING;
  }
  // The loop has stepped once past the last gate, so that step is taken back: from y 0 the last
  // gate is at -365 and the finish at -381.
  gates.push_back({{centre, y + GATE_SPACING - FINISH_DROP}, 2});
  return gates;
}

float TestCourse::GoalTime(glm::vec2 start) {
  float length = 0.0f;
  glm::vec2 from = start;
  for (const Gate& g : Layout(start)) {
    // A total length of 400 would give 400 / 15 * 1.1 = 29.33, rounded to 29.3.
    length += glm::length(g.position - from);
    from = g.position;
  }
  // Whole tenths, so the goal reads cleanly on the clock.
  return std::round(length / PAR_SPEED * GOAL_FACTOR * 10.0f) / 10.0f;
}

std::vector<Pole*> TestCourse::Lay(const GateTemplates& gates, GM& gm, glm::vec2 start) {
  std::vector<Pole*> laid;
  for (const Gate& g : Layout(start)) {
    SceneObject* original = g.colour == 0 ? gates.redPole : g.colour == 1 ? gates.bluePole : gates.finishPole;
    // A gate whose template is missing is skipped, so `laid` can be shorter than Layout's list,
    // while the goal time still counts the whole course.
    if (original == nullptr) continue;
    SceneObject* flag = ObjectPoolExtensions::Spawn(*original, glm::vec3(g.position, 0.0f));
    if (flag == nullptr) continue;
    Pole* pole = flag->GetComponent<Pole>();
    if (pole == nullptr) continue;
    pole->Init(0.0f);
    laid.push_back(pole);
  }
  gm.poleList = laid;
  gm.timeRequired = GoalTime(start);
  gm.easyTimeRequired = gm.timeRequired;
  return laid;
}

}  // namespace fl
