#pragma once
// The clue hunt: hidden picture clues on the snow near the start of some story runs. For now there are no
// clues to place.

#include "foundation/Singleton.h"

namespace fl {

class QuillmoorEventManager : public Singleton<QuillmoorEventManager> {
 public:
  static constexpr const char* TypeName = "QuillmoorEventManager";

  // A story run was set up or reached, starting at (startPoint_x, startPoint_y).
  void NextLevel(int level, float startPoint_x, float startPoint_y);
  // The race was left for the map: every clue goes back.
  void ClearClues();
};

}  // namespace fl
