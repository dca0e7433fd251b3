#pragma once
// The course generator: lays out each run's gates, corridor trees, obstacles, cliffs and deer from a seed,
// and feeds the endless mountain batch after batch.
//
// A course is drawn from the one shared random sequence in a fixed order: the gates first (a zigzag of
// alternating red and blue flags, then the finish line), the two start trees, the corridor trees of the
// left and then the right side (with the odd deer herd), then the obstacles from the top down. Components
// switched on while spawning draw too (a tree decides there whether it holds birds), so the order of the
// spawns is part of the course. The same seed and shape always give the same course.
//
// Courses pass through three states: current (being raced), old (still visible above the next run) and
// recycled. ClearOldLevel recycles the old set and makes the current set old; ClearLevelAbove recycles the
// old set but for the trees and obstacles next to the junction with the run below.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "foundation/Singleton.h"
#include "race/FlagColour.h"

namespace fl {

class CliffController;
class Deer;
class Obstacle;
class Pole;
class Transform;

class ProcGen : public Singleton<ProcGen> {
 public:
  static constexpr const char* TypeName = "ProcGen";

  // A run with no gates gets its finish line this far below the skier.
  static constexpr float NO_GATES_FINISH_DISTANCE = 140.0f;
  // The corridor's width is drawn afresh every this many units down the slope.
  static constexpr float WIDTH_PROFILE_STEP = 40.0f;
  // Solid obstacles closer than this (squared) to a later one or to a corridor tree are hidden.
  static constexpr float OVERLAP_DISTANCE_SQ = 5.0f;
  // Trees stand on a grid of this many cells per unit, so neighbouring courses line up.
  static constexpr float TREE_GRID = 8.0f;
  // The strange trees stand in the story's runs between these, on every mountain but the challenge one.
  static constexpr int SPECIAL_TREE_FIRST_LEVEL = 473;
  static constexpr int SPECIAL_TREE_LAST_LEVEL = 484;
  static constexpr float SPECIAL_TREE_DEPTH = 0.5f;
  // Patches of ice and deep snow are spawned at this depth.
  static constexpr float PATCH_DEPTH = 0.1f;
  // The story run whose start trees frame the skier differently.
  static constexpr int WIDE_START_LEVEL = 120;
  // Birds leave a tree when the skier comes within birdDist of this point above it.
  static constexpr float BIRD_FLUSH_AHEAD = 14.0f;
  // ClearLevelAbove keeps this many trees and obstacles of each kind at the junction of two runs.
  static constexpr int KEPT_AT_JUNCTION = 4;
  // How many tree templates get a pool when the generator is created.
  static constexpr int POOLED_TREE_KINDS = 4;
  // The endless clock starts with this many seconds.
  static constexpr float ENDLESS_START_TIME = 5.0f;
  // A later endless batch recycles what lies this far above the skier (and its next gate).
  static constexpr float ENDLESS_RECYCLE_MARGIN = 61.0f;
  // The deepest batches keep at least these corridor widths and obstacle gaps.
  static constexpr float ENDLESS_MIN_WIDTH = 4.0f;
  static constexpr float ENDLESS_MIN_OBSTACLE_GAP = 5.0f;
  // The best-run marker stands only for bests deeper than this.
  static constexpr int BEST_RUN_MARKER_MIN = 200;

  // --- The shapes a course can be laid from --------------------------------------------------------
  // Every shape number has a range, so that no course is endless, no loop stands still and nothing lands
  // off the map of real numbers: the longest course is 100 gates 60 apart, the closest obstacles 2 apart.
  // The level tables are checked against the same ranges when they are read (a row outside them is
  // refused), and GenerateLevel lays nothing from a shape outside them. Whole-number parameters are
  // checked as the generator gets them, after truncation.
  struct ParameterRange {
    const char* name;
    float min;
    float max;
  };
  static constexpr int SHAPE_PARAMETERS = 14;
  using Shape = std::array<float, SHAPE_PARAMETERS>;
  static constexpr std::array<ParameterRange, SHAPE_PARAMETERS> PARAMETER_RANGES{{
      // 2^24: the last whole number a table's 32-bit float holds exactly.
      {"seed", 0.0f, 16777216.0f},
      {"numOfFlags", 0.0f, 100.0f},
      {"flagAngleMin", 0.0f, 60.0f},
      {"flagAngleMax", 0.0f, 60.0f},
      {"flagDistMin", 1.0f, 60.0f},
      {"flagDistMax", 1.0f, 60.0f},
      {"widthMin", 2.0f, 60.0f},
      {"widthMax", 2.0f, 60.0f},
      {"minObstacleDist", 2.0f, 200.0f},
      {"maxObstacleDist", 2.0f, 200.0f},
      {"chanceOfIce", 0.0f, 100.0f},
      {"chanceOfDeepSnow", 0.0f, 100.0f},
      {"chanceOfTree", 0.0f, 100.0f},
      {"chanceOfCliff", 0.0f, 100.0f},
  }};
  // A course starts no further than this from the slope's origin, where a float still tells apart the
  // smallest steps the generator takes.
  static constexpr float MAX_START_COORDINATE = 1.0e6f;
  // Why a shape cannot be laid, naming the parameter ("" when it can): a value outside its range, or a
  // smallest above its largest (flagAngleMin and flagAngleMax, and the other three pairs).
  static std::string ShapeProblem(const Shape& shape);

  // --- Authored: where courses are laid and what they are made of ---------------------------------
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
  // The challenge mountain's trees (at least as many as treeTemplates minus one).
  std::vector<Obstacle*> gnarlyTreeTemplates;

  // --- The current course -------------------------------------------------------------------------
  // The gates themselves are the race manager's poleList, in course order with the finish line last.
  FlagColour nextFlagColour = FlagColour::red;
  // Obstacle trees, ice and deep snow, in placing order.
  std::vector<Obstacle*> obstacleList;
  // Corridor trees of each side, in placing order.
  std::vector<Obstacle*> leftTreeList;
  std::vector<Obstacle*> rightTreeList;
  std::vector<CliffController*> cliffList;
  std::vector<Deer*> deerList;
  // Trees holding birds; the trees add themselves when they are switched on.
  std::vector<Obstacle*> birdTreeList;

  // --- The previous course, kept in view until the next clear --------------------------------------
  std::vector<Obstacle*> oldObstacleList;
  std::vector<Obstacle*> oldLeftTreeList;
  std::vector<Obstacle*> oldRightTreeList;
  std::vector<Pole*> oldPoleList;
  std::vector<CliffController*> oldCliffList;
  std::vector<Deer*> oldDeerList;

  // --- The generation under way -------------------------------------------------------------------
  // y of the last obstacle placed.
  float lastObstacleHeight = 0.0f;
  // The gate above the last centre-line query, and the one before it.
  glm::vec2 exactUpperPolePos{0.0f, 0.0f};
  glm::vec2 exactUpperUpperPolePos{0.0f, 0.0f};
  // The gold-time base of the course, seconds, summed from the flags as they are placed.
  float APlusTime = 0.0f;

  // --- Endless -------------------------------------------------------------------------------------
  // Whether the endless run being played is the hard-core one.
  bool currentEndlessModeIsCrazy = false;
  int endlessFlagsPassed = 0;
  // Endless batches take a fresh shape and a story run's shape by turns.
  bool nextSegIsGeneric = true;
  std::array<int, 9> levelsForEndless{397, 186, 174, 163, 157, 177, 291, 344, 342};
  std::array<int, 9> levelsForEndlessCrazy{397, 186, 174, 163, 157, 177, 291, 344, 342};
  // The endless run's seed: each batch's draws start from a seed made of it and the batch's number, so
  // the run's whole course follows from this number and the shape its first batch took (the shapes keep
  // alternating from run to run). A run takes the seed from the clock when it starts, unless a replay
  // named the one its tape was skied on (UseEndlessSeed).
  int endlessRunSeed = 0;
  bool endlessRunStartedGeneric = true;
  int endlessBatchNumber = 0;

  // Lays a story or challenge run from its level-table row, from where the skier stands, after clearing
  // the course before the previous one.
  void CreateRandomLevel(int seed, int numOfFlags, int flagAngleMin, int flagAngleMax, int flagDistMin,
                         int flagDistMax, float widthMin, float widthMax, float minObstacleDist,
                         float maxObstacleDist, int chanceOfIce, int chanceOfDeepSnow, int chanceOfTree,
                         int chanceOfCliff);
  // Lays one course, or one endless batch, from startPos. A seed of 0 leaves the sequence where it is.
  void GenerateLevel(glm::vec2 startPos, bool firstBatch, int seed, int numOfFlags, int flagAngleMin,
                     int flagAngleMax, int flagDistMin, int flagDistMax, float widthMin, float widthMax,
                     float minObstacleDist, float maxObstacleDist, int chanceOfIce, int chanceOfDeepSnow,
                     int chanceOfTree, int chanceOfCliff);
  // The course's centre line at height yVal: between the passing sides of the two gates around it,
  // extended past the first and last gates. Records the gates it used.
  float GetXFromY(float yVal);

  // The corridor trees of both sides, down to the last gate, with the corridor's width wandering
  // between the two bounds.
  void SpawnSideTrees(float widthMin, float widthMax);
  // Obstacles down the corridor, each kind by its weight.
  void SpawnObstacles(float minObstacleDist, float maxObstacleDist, int chanceOfIce, int chanceOfDeepSnow,
                      int chanceOfTree, int chanceOfCliff);
  void SpawnIceSafely(float y);
  void SpawnDeepSnowSafely(float y);
  // A patch at p, listed with the obstacles.
  void SpawnPatch(Obstacle* patchTemplate, glm::vec2 p);
  void SpawnObstacleTree(float y);
  void SpawnCliffSafely(float y);
  // A tree of the mountain's kinds (never the special tree) at p on the tree grid, solid.
  Obstacle* SpawnRandomTree(glm::vec2 p);
  // Hides each solid obstacle that stands too close to a later one or to a corridor tree.
  void RemoveOverlaps();

  // v on the tree grid: to the nearest eighth, halves to even.
  static float SnapToGrid(float v);

  // Starts an endless run: the clock counts down from 5 seconds and the first batch is laid below the
  // skier.
  void CreateEndlessLevel(bool isCrazyMode);
  // The next endless run is laid from `seed`, its first batch of the shape named, rather than from the
  // clock (the replay of a recorded run).
  void UseEndlessSeed(int seed, bool startsGeneric) {
    pinnedEndlessSeed_ = seed;
    nextSegIsGeneric = startsGeneric;
  }
  // A batch's seed, 0 to 999 as the clock's milliseconds gave them before the run had a seed: the first
  // batch's is the run seed's milliseconds.
  static int EndlessBatchSeed(int runSeed, int batch);
  // Lays the next endless batch of 6, 8 or 10 gates, a fresh shape and a story run's shape by turns,
  // narrower and denser the deeper it lies; a later batch first recycles what the skier left behind.
  void GenerateNextBatchOfEndless(bool firstBatch);
  // Recycles the gates, trees, obstacles and cliffs lying above recycleAboveYVal (deer stay).
  void RecycleUsedEndlessTrash(float recycleAboveYVal);
  void ClearOldLevel();
  void ClearAllLevels();
  void ResetEndlessLevel();
  // Recycles the run above the skier when the next run is laid below it, but for what stands at the
  // junction of the two.
  void ClearLevelAbove();
  // Every deer of the course back to grazing at its spot (a retry).
  void ResetDeers();

  // Makes the pools the courses are spawned from.
  void Awake() override;
  // Birds leave their trees as the skier comes near.
  void Update() override;

 private:
  // A point of the corridor's width profile.
  struct WidthPoint {
    float width = 0.0f;
    float y = 0.0f;
  };

  // The next flag (red, blue, red, ...) from p at turn angle degrees and distance d; returns it.
  Pole* PlaceNextFlag(glm::vec2 p, float angle, float d);
  // A finish line (or an endless batch's time-extension line) d below p.
  Pole* PlaceFinishLine(glm::vec2 p, float angle, float d);
  // n gates, each from the last entry of the gate list.
  void PlaceGateChain(int n, int flagAngleMin, int flagAngleMax, int flagDistMin, int flagDistMax);
  // The two trees that frame the start of a course or batch.
  void SpawnStartTrees(glm::vec2 startPos, bool firstBatch);
  // One side's corridor trees; side -1 is the left, +1 the right.
  void SpawnSide(int side, std::vector<Obstacle*>& list);
  // A corridor tree on one side, into that side's list.
  void SpawnSideTree(std::vector<Obstacle*>& list, glm::vec2 p);
  // A herd of deer across the corridor from the tree line at p.
  void SpawnDeerHerd(int side, glm::vec2 p, float width);
  float WidthAtY(float y);
  // The y the obstacles stop above: the last gate before the finish (or the only entry).
  float ObstacleFloorY() const;
  // Removes the corridor trees standing on a fresh cliff.
  void RemoveTreesOnCliff(const CliffController& cliff, float cliffY, std::vector<Obstacle*>& list);
  // Scales the batch's gold-time base on the endless mountain and hands it on.
  void FinishEndlessBatch(bool firstBatch);
  // Puts the best endless run's marker across the slope when the batch just laid reaches its depth.
  void PlaceBestRunMarker();

  // Whether an object may stand at p: a position that is not a finite number never reaches the physics
  // world (Box2D stops the game on one). A refused object is counted and told in one log line.
  bool Placeable(glm::vec2 p);

  std::vector<WidthPoint> widthProfile_;
  // Objects of the course being laid that were refused for their position.
  int unplaceable_ = 0;
  size_t widthIndex_ = 0;
  // The time-extension line that starts the endless batch being laid, if any.
  Pole* batchExtensionLine_ = nullptr;
  std::optional<int> pinnedEndlessSeed_;
};

}  // namespace fl
