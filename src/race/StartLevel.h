#pragma once
// A development aid: put in a scene, it lays the run it names before the first frame, so a run can be
// tried without going through the map.

#include "engine/core/Component.h"

namespace fl {

class StartLevel : public Component {
 public:
  // Authored: the run to lay (0-based), on the current mountain.
  int levelNumber = 0;

  void Start() override;
};

}  // namespace fl
