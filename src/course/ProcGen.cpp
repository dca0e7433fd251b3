#include "course/ProcGen.h"

namespace fl {

// The generator comes with the course generation; the test course is laid by the content code.
void ProcGen::CreateRandomLevel(int /*seed*/, int /*numOfFlags*/, int /*flagAngleMin*/, int /*flagAngleMax*/,
                                int /*flagDistMin*/, int /*flagDistMax*/, float /*widthMin*/,
                                float /*widthMax*/, float /*minObstacleDist*/, float /*maxObstacleDist*/,
                                int /*chanceOfIce*/, int /*chanceOfDeepSnow*/, int /*chanceOfTree*/,
                                int /*chanceOfCliff*/) {}
void ProcGen::CreateEndlessLevel(bool isCrazyMode) {
  currentEndlessModeIsCrazy = isCrazyMode;
}
void ProcGen::GenerateNextBatchOfEndless(bool /*firstBatch*/) {}
void ProcGen::ClearOldLevel() {}
void ProcGen::ClearAllLevels() {
  ClearOldLevel();
  ClearOldLevel();
}
void ProcGen::ResetEndlessLevel() {
  ClearOldLevel();
  ClearOldLevel();
  CreateEndlessLevel(currentEndlessModeIsCrazy);
}
void ProcGen::ClearLevelAbove() {}
void ProcGen::ResetDeers() {}

}  // namespace fl
