#include "cameras/ColorCorrectionManager.h"

namespace fl {

// The grades themselves come with the colour grading; the request is only remembered.
void ColorCorrectionManager::SetColorValues(int levelNumber) {
  currentGrade = levelNumber;
}

void ColorCorrectionManager::SetMapColorValues(int /*levelNumber*/) {}

}  // namespace fl
