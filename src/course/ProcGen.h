#pragma once
// The course generator: lays out each run's gates, trees, obstacles, cliffs and deer from a seed, and
// feeds the endless mountain batch after batch. For now courses are laid by hand by the content code
// (the test course), so these build nothing.

#include <vector>

#include "foundation/Singleton.h"

namespace fl {

class CliffController;
class Deer;
class Obstacle;
class Pole;
class Transform;

class ProcGen : public Singleton<ProcGen> {
 public:
  static constexpr const char* TypeName = "ProcGen";

  // Authored: where courses are laid and what they are made of.
  Transform* gameRoot = nullptr;
  Pole* redPoleTemplate = nullptr;
  Pole* bluePoleTemplate = nullptr;
  Pole* finishLineTemplate = nullptr;
  Obstacle* icySnowTemplate = nullptr;
  Obstacle* deepSnowTemplate = nullptr;
  CliffController* cliffControllerTemplate = nullptr;
  Deer* DeerTemplate = nullptr;
  // Story and endless trees; the last one is the special tree of runs 473 to 484.
  std::vector<Obstacle*> treeTemplates;
  // The challenge mountain's trees.
  std::vector<Obstacle*> gnarlyTreeTemplates;

  // The current course's cliffs, deer and the trees that hold birds.
  std::vector<CliffController*> cliffList;
  std::vector<Deer*> deerList;
  std::vector<Obstacle*> birdTreeList;

  // The par time of the course last laid, seconds.
  float APlusTime = 0.0f;
  // Whether the endless run being played is the hard-core one.
  bool currentEndlessModeIsCrazy = false;

  void CreateRandomLevel(int seed, int numOfFlags, int flagAngleMin, int flagAngleMax, int flagDistMin,
                         int flagDistMax, float widthMin, float widthMax, float minObstacleDist,
                         float maxObstacleDist, int chanceOfIce, int chanceOfDeepSnow, int chanceOfTree,
                         int chanceOfCliff);
  void CreateEndlessLevel(bool isCrazyMode);
  void GenerateNextBatchOfEndless(bool firstBatch);
  void ClearOldLevel();
  void ClearAllLevels();
  void ResetEndlessLevel();
  // Recycles the run above the skier when the next run is laid below it.
  void ClearLevelAbove();
  void ResetDeers();
};

}  // namespace fl
