#pragma once
// Colour grading of the race and map cameras by run, and the endless colour cycle. For now every run
// keeps the camera's own colours.

#include "foundation/Singleton.h"

namespace fl {

class ColorCorrectionManager : public Singleton<ColorCorrectionManager> {
 public:
  static constexpr const char* TypeName = "ColorCorrectionManager";

  // The grade last asked for by the race (a run index, or the endless cycle's step).
  int currentGrade = 0;

  // Grades the race camera for a run (or an endless colour step).
  void SetColorValues(int levelNumber);
  // Grades the map camera for the run nearest the view's centre.
  void SetMapColorValues(int levelNumber);
};

}  // namespace fl
