#pragma once
// The course just laid, as text: one object a line, in the order the generator placed them, so two
// launches can be compared byte for byte and a run can be read without playing it.
//
//   gate <red|blue> <x> <y>        every gate of the chain, top first
//   finish <x> <y>                 the finish line
//   tree <x> <y> <active 0|1>      the two start trees (left, right), then the corridor trees of the
//                                  left side and of the right side, top first
//   tree|ice|deep ...              the obstacles in placing order (trees switched off by the overlap
//                                  pass have active 0)
//   cliff <x> <y> <dir> <tiles>    each cliff controller, its growing direction and its band's tiles
//   deer <x> <y>                   each deer where it stands
//   par <APlusTime>                the course's par time
//   goal <timeRequired>            the run's time goal
//
// Coordinates and times have four decimals.

#include <string>

namespace fl {

class CourseDump {
 public:
  // The course of the scene's course generator and race manager; empty when either is missing.
  static std::string Write();
};

}  // namespace fl
