/*
 * Turns the course now laid into text, reading the generator's lists and the race manager's poles
 * and changing neither. Each object adds its line to one string, so the order of the loops is the
 * order of the output. Null entries are skipped without a line, and corridor trees and tree
 * obstacles share one helper, so their lines look alike.
 */
#include "session/CourseDump.h"

#include <fmt/format.h>

#include "course/ProcGen.h"
#include "engine/core/SceneObject.h"
#include "hazards/Deer.h"
#include "race/FlagColour.h"
#include "race/GM.h"
#include "race/Pole.h"
#include "world/CliffController.h"
#include "world/Obstacle.h"

namespace fl {

namespace {

// Adding zero prints a coordinate of minus zero as 0.0000.
double Plain(float v) {
  return static_cast<double>(v) + 0.0;
}

std::string Point(const Component& c) {
  // z is left out, so objects that differ only in z print the same.
  const glm::vec3 p = c.transform().position();
  return fmt::format("{:.4f} {:.4f}", Plain(p.x), Plain(p.y));
}

void Tree(std::string& out, const Obstacle& tree) {
  out += fmt::format("tree {} {}\n", Point(tree), tree.gameObject().activeSelf() ? 1 : 0);
}

void Obstacles(std::string& out, const ProcGen& course) {
  for (const Obstacle* o : course.obstacleList) {
    if (o == nullptr) continue;
    // Ice is tested first, so an obstacle with both flags set is written as ice; one with neither
    // is a tree.
    if (o->isIcy) {
      out += fmt::format("ice {}\n", Point(*o));
    } else if (o->isDeep) {
      out += fmt::format("deep {}\n", Point(*o));
    } else {
      Tree(out, *o);
    }
  }
}

}  // namespace

std::string CourseDump::Write() {
  const ProcGen* course = ProcGen::Instance();
  const GM* gm = GM::Instance();
  if (course == nullptr || gm == nullptr) return {};
  std::string out;

  // The gate chain, then the finish line the generator put at its end.
  for (const Pole* pole : gm->poleList) {
    if (pole == nullptr) continue;
    switch (pole->colour) {
      case FlagColour::red:
        out += fmt::format("gate red {}\n", Point(*pole));
        break;
      case FlagColour::blue:
        out += fmt::format("gate blue {}\n", Point(*pole));
        break;
      default:
        out += fmt::format("finish {}\n", Point(*pole));
        break;
    }
  }

  // The start trees head their side's lists; the corridor follows, the left side first.
  if (!course->leftTreeList.empty() && course->leftTreeList.front() != nullptr)
    Tree(out, *course->leftTreeList.front());
  if (!course->rightTreeList.empty() && course->rightTreeList.front() != nullptr)
    Tree(out, *course->rightTreeList.front());
  for (const auto* list : {&course->leftTreeList, &course->rightTreeList}) {
    // Starts at 1 because entry 0, the start tree, was dealt with above; a list of one tree adds
    // nothing here.
    for (std::size_t i = 1; i < list->size(); ++i)
      if ((*list)[i] != nullptr) Tree(out, *(*list)[i]);
  }

  Obstacles(out, *course);

  for (const CliffController* cliff : course->cliffList) {
    if (cliff == nullptr) continue;
    // The last number counts the controller's own list, null entries included.
    out += fmt::format("cliff {} {} {}\n", Point(*cliff), cliff->dir, cliff->cliffList.size());
  }
  for (const Deer* deer : course->deerList) {
    if (deer == nullptr) continue;
    out += fmt::format("deer {}\n", Point(*deer));
  }
  // Both times are written even for a course with no objects; 42.5 prints as 42.5000.
  out += fmt::format("par {:.4f}\n", Plain(course->APlusTime));
  out += fmt::format("goal {:.4f}\n", Plain(gm->timeRequired));
  return out;
}

}  // namespace fl
