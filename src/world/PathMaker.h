#pragma once
// The faint trail of snow marks down the course ahead of the skier. For now no marks are laid; a reset
// only moves where the next mark would go.

#include "foundation/Singleton.h"

namespace fl {

class PathMaker : public Singleton<PathMaker> {
 public:
  static constexpr const char* TypeName = "PathMaker";

  // Height of the next mark, and x of the last one.
  float currentYVal = 15.0f;
  float currentXVal = 0.0f;

  // Starts the marks again 15 units above the run's start point.
  void ResetPath();
};

}  // namespace fl
