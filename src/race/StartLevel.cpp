/*
 * Passes levelNumber to the level loader; without a loader nothing is laid.
 */
#include "race/StartLevel.h"

#include "race/LevelLoader.h"

namespace fl {

void StartLevel::Start() {
  if (LevelLoader* loader = LevelLoader::Instance()) loader->LoadLevel(levelNumber);
}

}  // namespace fl
