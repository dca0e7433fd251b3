#pragma once
// The scripted second skier that story characters use. For now it never skis; resetting it does nothing.

#include "foundation/Singleton.h"

namespace fl {

class PlayerAI : public Singleton<PlayerAI> {
 public:
  static constexpr const char* TypeName = "PlayerAI";

  // Back out of the way for another try of the run.
  void ResetLevel(bool nextLevel);
  // Back out of the way when the map is loaded.
  void ResetAI();
  void ResetTrail();
};

}  // namespace fl
