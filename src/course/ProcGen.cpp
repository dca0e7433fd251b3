/*
 * Lays a ski course down the slope from a seed and a set of shape numbers, and joins further
 * batches below it in endless runs. GenerateLevel checks the shape, then places gates, start
 * trees, corridor trees and obstacles in that order, because each step reads what the earlier ones
 * put in GM's poleList and the tree lists. The course runs towards negative y. Objects are spawned
 * from pools, and clearing moves the current lists to the old ones, which go back at the next
 * clear. Placement draws from one shared random sequence, so adding, dropping or reordering a draw
 * changes the course a seed gives.
 */
#include "course/ProcGen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "foundation/Helper2D.h"
#include "foundation/ObjectPool.h"
#include "foundation/ObjectPoolExtensions.h"
#include "hazards/Chaser.h"
#include "hazards/Deer.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"
#include "race/LevelLoader.h"
#include "race/Pole.h"
#include "skier/Player.h"
#include "story/EndingManager.h"
#include "world/CliffController.h"
#include "world/MapSpawner.h"
#include "world/Mountain.h"
#include "world/Obstacle.h"
#include "world/ZDepthStatic.h"

namespace fl {

namespace {

constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;

// The first gate of a run turns away from the skier's start, the first of an endless batch towards it.
constexpr float FIRST_GATE_ANGLE_MIN = -20.0f;
constexpr float FIRST_GATE_ANGLE_MAX = -10.0f;
constexpr float BATCH_GATE_ANGLE_MIN = 10.0f;
constexpr float BATCH_GATE_ANGLE_MAX = 20.0f;
constexpr float FIRST_GATE_DIST_MIN = 10.0f;
constexpr float FIRST_GATE_DIST_MAX = 15.0f;
constexpr float FINISH_DIST_MIN = 15.0f;
constexpr float FINISH_DIST_MAX = 20.0f;

// A gap longer than this between two gates lets the skier run straight; shorter gaps come in runs that
// end with a forced long gate.
constexpr int LONG_GAP = 14;
// Integer Random::Range leaves out its upper bound, so limits like these are passed with + 1 where
// the top value should be possible.
constexpr int SHORT_RUN_MIN = 3;
constexpr int SHORT_RUN_MAX = 7;
constexpr int FORCED_DIST_MIN = 10;
constexpr int FORCED_DIST_MAX = 24;
constexpr int FORCED_ANGLE_MIN = 15;
constexpr int FORCED_SHORT_RUN_MAX = 6;

// Start trees stand this far below a run's start, framing the skier.
constexpr float START_TREE_DROP = 14.0f;
constexpr float WIDE_START_RIGHT = 25.0f;

// Corridor trees.
constexpr float SIDE_START_DROP = 2.0f;
constexpr float SIDE_JITTER = 1.5f;
constexpr float NEIGHBOUR_GAP = 2.0f;
constexpr float NEIGHBOUR_SHIFT = 4.0f;
constexpr float GATE_BOX_HALF_WIDTH = 2.0f;
constexpr float GATE_BOX_DEPTH = 9.0f;
constexpr float NEAR_GATE_SHIFT = 3.0f;
constexpr float NARROW_WIDTH = 8.0f;
constexpr float SPACING_START = 1.5f;
constexpr float SPACING_NARROW = 1.4f;
constexpr float SPACING_SINGLE_GATE = 2.5f;
constexpr float SPACING_DRIFT = 0.08f;
// Odds are one in this many, drawn once per step down a tree line, so a longer corridor meets more
// herds.
constexpr int HERD_ODDS = 1000;
constexpr int CHALLENGE_HERD_ODDS = 10;
constexpr int CHALLENGE_HERD_LEVELS[] = {5, 12, 18, 26, 35};

// Obstacles keep clear of the skier's start and of the gates.
constexpr float OBSTACLE_START_CLEARANCE = 20.0f;
constexpr float SINGLE_GATE_CLEARANCE = 20.0f;
constexpr float SEARCH_STEP = 2.0f;
constexpr float ICE_JITTER = 5.0f;
constexpr float ICE_GATE_DISTANCE = 8.0f;
constexpr float DEEP_JITTER = 8.0f;
constexpr float DEEP_GATE_DISTANCE = 4.0f;
constexpr float TREE_JITTER = 8.0f;
constexpr float TREE_BOX_HALF_WIDTH = 3.0f;
constexpr float TREE_BOX_BELOW = 11.0f;
constexpr float TREE_BOX_ABOVE = 2.0f;
constexpr float CLUSTER_SPACING = 3.0f;
constexpr float CLIFF_SEARCH_STEP = 4.0f;
constexpr float CLIFF_GATE_BAND = 10.0f;
constexpr int CLIFF_GATES_ALLOWED = 2;
// From -25 to 24 there are 25 negative and 25 non-negative shifts, so a cliff starts on either
// side of the line equally often.
constexpr int CLIFF_SHIFT_MIN = -25;
constexpr int CLIFF_SHIFT_MAX = 24;
constexpr float CLIFF_TREE_BELOW = 15.0f;
constexpr float CLIFF_TREE_ABOVE = 20.0f;
constexpr float CLIFF_CLEARANCE_BELOW = 4.0f;
// A cliff steps down this far while it still covers a gate, and gives up far below any course.
constexpr int CLIFF_MAX_STEPS = 10000;

// Endless batches are worth less time the deeper they lie.
constexpr float ENDLESS_BONUS_DEPTH = 2500.0f;
constexpr float ENDLESS_BONUS_TOP = 0.87f;
constexpr float ENDLESS_BONUS_BOTTOM = 0.64f;
constexpr float ENDLESS_BONUS_BOTTOM_CRAZY = 0.6f;

glm::vec2 PositionOf(const Component& c) {
  const glm::vec3 p = c.transform().position();
  return {p.x, p.y};
}

// Squared, to save a root; callers compare it with a squared limit.
float DistanceSq(glm::vec2 a, glm::vec2 b) {
  const glm::vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}

// Falls back to the origin when there is no player, so a course can still be laid from a defined
// point.
glm::vec2 SkierPosition() {
  const Player* player = Player::Instance();
  return player != nullptr ? PositionOf(*player) : glm::vec2(0.0f);
}

// The box below a gate in which a corridor tree would block the line through it.
bool InGateBox(glm::vec2 p, glm::vec2 gate) {
  // The box is half open. For a gate at (0, -50) it takes x from -2 up to but not including 2, and
  // y from -59 up to but not including -50, so a tree level with the gate is outside.
  return p.x >= gate.x - GATE_BOX_HALF_WIDTH && p.x < gate.x + GATE_BOX_HALF_WIDTH &&
         p.y >= gate.y - GATE_BOX_DEPTH && p.y < gate.y;
}

int CountGatesWithin(const std::vector<Pole*>& poles, glm::vec2 p, float distance) {
  int count = 0;
  for (const Pole* pole : poles)
    if (DistanceSq(PositionOf(*pole), p) < distance * distance) ++count;
  return count;
}

// Null entries are skipped, and the list is emptied so that it holds no pointer to an object the
// pool may hand out again.
template <class T>
void RecycleEach(std::vector<T*>& list) {
  for (T* item : list)
    if (item != nullptr) ObjectPoolExtensions::Recycle(*item);
  list.clear();
}

// The current list becomes the old one and the current one starts empty (keeping its storage).
template <class T>
void MakeOld(std::vector<T*>& current, std::vector<T*>& old) {
  // Whatever is still in the old list is dropped here without going back to its pool, so callers
  // recycle it first.
  old.clear();
  std::swap(current, old);
}

// All but the last few of an old list go back to the pools; those few stand first in the current list,
// nearest the junction first.
template <class T>
void KeepJunction(std::vector<T*>& old, std::vector<T*>& current, size_t keep) {
  // The size is tested before subtracting because size_t cannot go below zero: 3 items with 5 to
  // keep gives 0, and nothing is recycled.
  const size_t keepFrom = old.size() > keep ? old.size() - keep : 0;
  for (size_t i = 0; i < keepFrom; ++i)
    if (old[i] != nullptr) ObjectPoolExtensions::Recycle(*old[i]);
  // Inserting one by one at the front reverses the order. From A, B, C, D with 2 to keep, C goes
  // in first and D before it, so the list opens D, C.
  for (size_t i = keepFrom; i < old.size(); ++i) current.insert(current.begin(), old[i]);
  old.clear();
}

}  // namespace

// --- Creation and the frame -------------------------------------------------------------------------

void ProcGen::Awake() {
  // Generic because the templates have different types; a template that was not set is passed
  // over.
  auto pool = [](auto* original) {
    if (original != nullptr) ObjectPoolExtensions::CreatePool(*original);
  };
  pool(redPoleTemplate);
  pool(bluePoleTemplate);
  for (size_t i = 0; i < treeTemplates.size() && i < POOLED_TREE_KINDS; ++i) pool(treeTemplates[i]);
  pool(icySnowTemplate);
  pool(deepSnowTemplate);
  pool(finishLineTemplate);
  pool(cliffControllerTemplate);
}

void ProcGen::Update() {
  if (birdTreeList.empty()) return;
  const Player* player = Player::Instance();
  if (player == nullptr) return;
  const glm::vec2 skier = PositionOf(*player);
  // By index: a tree may be taken out of the list while its birds leave.
  for (size_t i = 0; i < birdTreeList.size(); ++i) {
    Obstacle* tree = birdTreeList[i];
    if (tree == nullptr || tree->birdNumber <= 0 || tree->spawning) continue;
    // The distance is taken from a point offset along y from the tree, not from the tree itself,
    // so the birds react to the skier's approach on the slope.
    const glm::vec2 lookout = PositionOf(*tree) + glm::vec2(0.0f, BIRD_FLUSH_AHEAD);
    if (DistanceSq(skier, lookout) < tree->birdDist * tree->birdDist) {
      // The flag is set before the call, so later frames pass this tree over and the birds are not
      // sent again while it stays set.
      tree->spawning = true;
      tree->SendBirds();
    }
  }
}

// --- Laying a course --------------------------------------------------------------------------------

std::string ProcGen::ShapeProblem(const Shape& shape) {
  // Returns an empty string for a usable shape, else the first problem found. The parameters are
  // matched to PARAMETER_RANGES by position, so the list built in GenerateLevel must keep the same
  // order.
  for (int i = 0; i < SHAPE_PARAMETERS; ++i) {
    const ParameterRange& range = PARAMETER_RANGES[static_cast<size_t>(i)];
    const float v = shape[static_cast<size_t>(i)];
    // Written as a negated "inside" test so that a NaN, for which each comparison is false, is
    // refused too.
    if (!(v >= range.min && v <= range.max))
      return fmt::format("{} = {} is outside {} to {}", range.name, v, range.min, range.max);
  }
  // The smallest of each pair comes before its largest.
  for (int i : {2, 4, 6, 8}) {
    // Indexes 2, 4, 6 and 8 are the minimums of gate angle, gate distance, corridor width and
    // obstacle gap, each followed by its maximum. Equal values pass.
    const auto lo = static_cast<size_t>(i);
    if (shape[lo] > shape[lo + 1])
      return fmt::format("{} = {} is above {} = {}", PARAMETER_RANGES[lo].name, shape[lo],
                         PARAMETER_RANGES[lo + 1].name, shape[lo + 1]);
  }
  return {};
}

// Tests a position before anything is spawned there and counts the refusals. GenerateLevel zeroes
// the count at the start and logs it once at the end, rather than once per object.
bool ProcGen::Placeable(glm::vec2 p) {
  if (std::isfinite(p.x) && std::isfinite(p.y)) return true;
  ++unplaceable_;
  return false;
}

void ProcGen::CreateRandomLevel(int seed, int numOfFlags, int flagAngleMin, int flagAngleMax, int flagDistMin,
                                int flagDistMax, float widthMin, float widthMax, float minObstacleDist,
                                float maxObstacleDist, int chanceOfIce, int chanceOfDeepSnow,
                                int chanceOfTree, int chanceOfCliff) {
  // Without flags there is no run to lay: the course in view stays rather than leave the slope bare.
  if (redPoleTemplate == nullptr || bluePoleTemplate == nullptr || finishLineTemplate == nullptr) {
    Log::Error("ProcGen: the gate templates are missing, so no course is laid.");
    return;
  }
  // Clearing comes first because laying appends to the lists: the gate chain continues from the
  // last pole in poleList, which must belong to this run.
  ClearOldLevel();
  GenerateLevel(SkierPosition(), true, seed, numOfFlags, flagAngleMin, flagAngleMax, flagDistMin, flagDistMax,
                widthMin, widthMax, minObstacleDist, maxObstacleDist, chanceOfIce, chanceOfDeepSnow,
                chanceOfTree, chanceOfCliff);
}

// Appends to whatever the lists already hold, which is how endless batches join up. Each refusal
// comes before the first change of state, so a shape or start that is turned down leaves the lists
// and the random sequence as they were.
void ProcGen::GenerateLevel(glm::vec2 startPos, bool firstBatch, int seed, int numOfFlags, int flagAngleMin,
                            int flagAngleMax, int flagDistMin, int flagDistMax, float widthMin,
                            float widthMax, float minObstacleDist, float maxObstacleDist, int chanceOfIce,
                            int chanceOfDeepSnow, int chanceOfTree, int chanceOfCliff) {
  GM* gm = GM::Instance();
  if (gm == nullptr) return;
  if (redPoleTemplate == nullptr || bluePoleTemplate == nullptr || finishLineTemplate == nullptr) {
    Log::Error("ProcGen: the gate templates are missing, so no course is laid.");
    return;
  }
  if (treeTemplates.size() < 2) {
    Log::Warning("ProcGen: fewer than two tree templates, so the course has no trees.");
  }
  const bool endless = MapSpawner::Current() == Mountain::endless;

  // A shape outside its ranges would lay a course without end or off the map of real numbers.
  const std::string problem = ShapeProblem(
      {static_cast<float>(seed), static_cast<float>(numOfFlags), static_cast<float>(flagAngleMin),
       static_cast<float>(flagAngleMax), static_cast<float>(flagDistMin), static_cast<float>(flagDistMax),
       widthMin, widthMax, minObstacleDist, maxObstacleDist, static_cast<float>(chanceOfIce),
       static_cast<float>(chanceOfDeepSnow), static_cast<float>(chanceOfTree),
       static_cast<float>(chanceOfCliff)});
  if (!problem.empty()) {
    Log::ErrorF("ProcGen: no course is laid from this shape: {}.", problem);
    return;
  }
  // The negated form also refuses a start that is NaN.
  if (!(std::fabs(startPos.x) <= MAX_START_COORDINATE && std::fabs(startPos.y) <= MAX_START_COORDINATE)) {
    Log::ErrorF("ProcGen: no course is laid from ({}, {}): a course starts within {} of the origin.",
                startPos.x, startPos.y, MAX_START_COORDINATE);
    return;
  }
  unplaceable_ = 0;

  APlusTime = 0.0f;
  // The first obstacle's gap is measured from here, so a new batch does not count from an obstacle
  // of the one before.
  lastObstacleHeight = startPos.y;
  // A seed of 0 leaves the generator where it is. An endless batch can draw 0 as its seed and is
  // still repeatable, because its caller has just seeded the sequence.
  if (seed != 0) Random::InitState(seed);
  nextFlagColour = FlagColour::red;
  batchExtensionLine_ = nullptr;

  if (numOfFlags > 0) {
    if (firstBatch) {
      // The first flag is red and the angle negative, which turns the red flag's usual left swing
      // to the right. At -15 degrees and 12 units the gate stands about 3.1 to the right and 11.6
      // down.
      const float angle = Random::Range(FIRST_GATE_ANGLE_MIN, FIRST_GATE_ANGLE_MAX);
      const float distance = Random::Range(FIRST_GATE_DIST_MIN, FIRST_GATE_DIST_MAX);
      PlaceNextFlag(startPos, angle, distance);
    } else {
      const float angle = Random::Range(BATCH_GATE_ANGLE_MIN, BATCH_GATE_ANGLE_MAX);
      const float distance = Random::Range(FIRST_GATE_DIST_MIN, FIRST_GATE_DIST_MAX);
      // An endless batch opens with the line that gives its time, then its first gate beyond it.
      if (endless) batchExtensionLine_ = PlaceFinishLine(startPos, angle, distance);
      // Twice the distance leaves room for the line above. With 12 units and 15 degrees the line
      // lies 12 below the start, and the gate about 23.2 below it and 6.2 to the left.
      PlaceNextFlag(startPos, angle, 2.0f * distance);
    }
    // One fewer, since the first gate has been placed already.
    PlaceGateChain(numOfFlags - 1, flagAngleMin, flagAngleMax, flagDistMin, flagDistMax);
    if (endless) PlaceBestRunMarker();
  }

  if (!endless) {
    if (numOfFlags > 0 && !gm->poleList.empty()) {
      // Read before the finish line is added, while the back of the list is still the last gate.
      // Afterwards the finish line is the back, and ObstacleFloorY counts on that.
      const glm::vec2 lastGate = PositionOf(*gm->poleList.back());
      PlaceFinishLine(lastGate, 0.0f, Random::Range(FINISH_DIST_MIN, FINISH_DIST_MAX));
    } else {
      PlaceFinishLine(SkierPosition(), 0.0f, NO_GATES_FINISH_DISTANCE);
    }
  }

  // The start trees must stand first: SpawnSideTrees takes its top and its opening width from
  // them, and returns if either list is empty. Obstacles come after the corridor, because a cliff
  // removes the trees it lands on.
  SpawnStartTrees(startPos, firstBatch);
  SpawnSideTrees(widthMin, widthMax);
  SpawnObstacles(minObstacleDist, maxObstacleDist, chanceOfIce, chanceOfDeepSnow, chanceOfTree,
                 chanceOfCliff);

  // Runs after SpawnObstacles, when this batch's cliffs are in place for the deer to be checked
  // against.
  if (endless)
    for (Deer* deer : deerList)
      if (deer != nullptr) deer->CliffCheck();

  RemoveOverlaps();

  // Comes after the gates and the extension line have added their shares to APlusTime, since it
  // scales the sum.
  if (endless) FinishEndlessBatch(firstBatch);
  if (unplaceable_ > 0)
    Log::ErrorF("ProcGen: {} objects of the course fell at positions that are not numbers and were left out.",
                unplaceable_);
}

// Turns the batch's summed time into the time the skier gets. The first batch's time goes straight
// to the race clock; a later one's is stored on the line that opens the batch.
void ProcGen::FinishEndlessBatch(bool firstBatch) {
  const float skierY = SkierPosition().y;
  const float bottom = currentEndlessModeIsCrazy ? ENDLESS_BONUS_BOTTOM_CRAZY : ENDLESS_BONUS_BOTTOM;
  // Depth stops growing at 2500. A skier at y = -1250 gets the factor halfway between 0.87 and
  // 0.64, which is 0.755, and one at -3000 is treated as being at 2500 and gets 0.64.
  const float depth = -std::max(skierY, -ENDLESS_BONUS_DEPTH);
  APlusTime *= Helper2D::Map(depth, 0.0f, ENDLESS_BONUS_DEPTH, ENDLESS_BONUS_TOP, bottom);
  if (firstBatch) {
    if (GM* gm = GM::Instance()) gm->raceTime += APlusTime;
  } else if (batchExtensionLine_ != nullptr) {
    batchExtensionLine_->timeExtensionValue = APlusTime;
  }
}

// --- Gates ------------------------------------------------------------------------------------------

Pole* ProcGen::PlaceNextFlag(glm::vec2 p, float angle, float d) {
  const float radians = angle * DEG_TO_RAD;
  const float across = std::sin(radians) * d;
  const float down = std::cos(radians) * d;
  const bool red = nextFlagColour == FlagColour::red;
  // A red flag is passed on its left, so the course swings left to reach it; a blue one to the right.
  const glm::vec3 at(red ? p.x - across : p.x + across, p.y - down, 0.0f);
  Pole* original = red ? redPoleTemplate : bluePoleTemplate;
  // The colour changes before the position is tested, so a gate that is left out still uses its
  // turn and the next one swings the other way.
  nextFlagColour = red ? FlagColour::blue : FlagColour::red;
  if (!Placeable(at)) return nullptr;

  // The gate's share of the course time grows with distance and turn. For 20 units at 30 degrees
  // it is 1.0 + 0.49 * 1.675, about 1.82. The same value goes to the pole and into APlusTime.
  const float value = 0.05f * d + 0.49f * Helper2D::Map(angle, 0.0f, 40.0f, 0.7f, 2.0f);
  Pole* pole = ObjectPoolExtensions::Spawn(*original, gameRoot, at);
  if (pole == nullptr) return nullptr;
  pole->Init(value);
  if (GM* gm = GM::Instance()) gm->poleList.push_back(pole);
  pole->ResetLevel();
  APlusTime += value;
  return pole;
}

// The line goes straight below p; the angle affects the time alone. At angle 0 and 20 units that
// is 20 * 0.017 + 0.93 = 1.27. The line joins poleList, so code that walks the poles meets it as
// one of them, including the lines between endless batches.
Pole* ProcGen::PlaceFinishLine(glm::vec2 p, float angle, float d) {
  if (!Placeable({p.x, p.y - d})) return nullptr;
  Pole* line = ObjectPoolExtensions::Spawn(*finishLineTemplate, gameRoot, glm::vec3(p.x, p.y - d, 0.0f));
  if (line == nullptr) return nullptr;
  if (GM* gm = GM::Instance()) gm->poleList.push_back(line);
  APlusTime += Helper2D::Map(angle, 0.0f, 40.0f, 1.0f, 2.0f) * d * 0.017f + 0.93f;
  return line;
}

// Places n gates, each measured from the back of poleList, so at least one pole must already be
// there. A gap of 15 or more counts as long and resets the count of short ones.
void ProcGen::PlaceGateChain(int n, int flagAngleMin, int flagAngleMax, int flagDistMin, int flagDistMax) {
  GM* gm = GM::Instance();
  if (gm == nullptr) return;
  int runLimit = Random::Range(SHORT_RUN_MIN, SHORT_RUN_MAX + 1);
  int shortRun = 0;
  for (int i = 0; i < n; ++i) {
    int distance = Random::Range(flagDistMin, flagDistMax);
    const int turn = Random::Range(flagAngleMin, flagAngleMax);
    float angle;
    if (distance > LONG_GAP) {
      shortRun = 0;
      angle = static_cast<float>(turn);
    } else {
      // Close gates turn less, so the line through them stays skiable.
      ++shortRun;
      // A drawn turn of 30 degrees becomes 20 here.
      angle = static_cast<float>(turn) * 2.0f / 3.0f;
    }
    // With a limit of 3, the fourth short gap in a row is the one replaced. Its drawn distance and
    // turn are thrown away, the new angle is not eased to two thirds, and a new limit is drawn for
    // the next run.
    if (shortRun > runLimit) {
      // Too many short gaps in a row: a long, sharp gate breaks the rhythm.
      distance = Random::Range(FORCED_DIST_MIN, FORCED_DIST_MAX + 1);
      angle = static_cast<float>(Random::Range(FORCED_ANGLE_MIN, flagAngleMax));
      runLimit = Random::Range(SHORT_RUN_MIN, FORCED_SHORT_RUN_MAX + 1);
      shortRun = 0;
    }
    if (gm->poleList.empty()) return;
    PlaceNextFlag(PositionOf(*gm->poleList.back()), angle, static_cast<float>(distance));
  }
}

// Gives the x of the ideal line at a height, between the pair of poles around it. It also stores
// the upper pole's position in exactUpperPolePos, which SpawnSide reads straight afterwards. With
// fewer than two poles it returns 0 and stores nothing.
float ProcGen::GetXFromY(float yVal) {
  const GM* gm = GM::Instance();
  if (gm == nullptr || gm->poleList.size() < 2) return 0.0f;
  const std::vector<Pole*>& poles = gm->poleList;
  // Starts on the last pair, which is used when the height is below every pole. The search relies
  // on poleList running from the top down and takes the first pair whose lower pole is not above
  // yVal.
  size_t upper = poles.size() - 2;
  for (size_t i = 0; i + 1 < poles.size(); ++i) {
    if (yVal >= poles[i + 1]->transform().position().y) {
      upper = i;
      break;
    }
  }
  const Pole& a = *poles[upper];
  const glm::vec2 pa = PositionOf(a);
  const glm::vec2 pb = PositionOf(*poles[upper + 1]);
  exactUpperPolePos = pa;
  if (upper > 0) exactUpperUpperPolePos = PositionOf(*poles[upper - 1]);
  // The line runs along the passing sides: left of a red flag to right of the blue one below it.
  const bool red = a.colour == FlagColour::red;
  // With a red flag at (-10, -20) and the next at (5, -40), the line runs from x = -11 to x = 6,
  // so at y = -30 it is at -2.5.
  const float xa = red ? pa.x - 1.0f : pa.x + 1.0f;
  const float xb = red ? pb.x + 1.0f : pb.x - 1.0f;
  return Helper2D::Map(yVal, pa.y, pb.y, xa, xb);
}

// --- Trees ------------------------------------------------------------------------------------------

float ProcGen::SnapToGrid(float v) {
  // rint rounds halves to even in the default rounding mode; scaling by 8 is exact in a float.
  return std::rint(v * TREE_GRID) / TREE_GRID;
}

// Returns null when the kind is not there, the position is not finite or the pool gives nothing,
// so callers check before storing it. The kind is drawn before the position is tested, so a
// refused tree uses the same draw as a placed one.
Obstacle* ProcGen::SpawnRandomTree(glm::vec2 p) {
  const bool challenge = MapSpawner::Current() == Mountain::challenge;
  const std::vector<Obstacle*>& kinds = challenge ? gnarlyTreeTemplates : treeTemplates;
  // The special last tree is never drawn here.
  const int index = Random::Range(0, static_cast<int>(treeTemplates.size()) - 1);
  if (index < 0 || static_cast<size_t>(index) >= kinds.size() || kinds[static_cast<size_t>(index)] == nullptr)
    return nullptr;
  if (!Placeable(p)) return nullptr;
  const glm::vec3 at(SnapToGrid(p.x), SnapToGrid(p.y), 0.0f);
  Obstacle* tree = ObjectPoolExtensions::Spawn(*kinds[static_cast<size_t>(index)], gameRoot, at);
  if (tree == nullptr) return nullptr;
  ZDepthStatic* depth =
      tree->zDepth != nullptr ? tree->zDepth : tree->gameObject().GetComponent<ZDepthStatic>();
  // Refreshed after the spawn, when the tree already stands at its new position.
  if (depth != nullptr) depth->Refresh();
  BoxCollider2D* box = tree->box != nullptr ? tree->box : tree->gameObject().GetComponent<BoxCollider2D>();
  // A tree from the pool may come back with its collider switched off, so it is switched on at
  // each spawn.
  if (box != nullptr) box->SetEnabled(true);
  return tree;
}

// Puts one tree on each side of the start: the left one 9 to 15 units out, the right one 8 to 14,
// or a fixed 25 on the wide start. Their gap becomes the corridor's first width, so -12 and 10
// open it 22 wide.
void ProcGen::SpawnStartTrees(glm::vec2 startPos, bool firstBatch) {
  const int k = Random::Range(-15, -9 + 1);
  const GM* gm = GM::Instance();
  if (gm != nullptr && gm->currentLevel == WIDE_START_LEVEL) {
    const glm::vec2 skier = SkierPosition();
    const float y = skier.y - START_TREE_DROP;
    if (Obstacle* left = SpawnRandomTree({skier.x + static_cast<float>(k), y})) leftTreeList.push_back(left);
    if (Obstacle* right = SpawnRandomTree({skier.x + WIDE_START_RIGHT, y})) rightTreeList.push_back(right);
    return;
  }
  // A first batch starts at the skier, so its trees stand 14 below. A later one starts at the last
  // pole above, and its trees stand level with that.
  const float y = firstBatch ? startPos.y - START_TREE_DROP : startPos.y;
  if (Obstacle* left = SpawnRandomTree({startPos.x + static_cast<float>(k), y})) leftTreeList.push_back(left);
  const int m = Random::Range(8, 14 + 1);
  if (Obstacle* right = SpawnRandomTree({startPos.x + static_cast<float>(m), y}))
    rightTreeList.push_back(right);
}

void ProcGen::SpawnSideTrees(float widthMin, float widthMax) {
  const GM* gm = GM::Instance();
  if (gm == nullptr || gm->poleList.empty() || leftTreeList.empty() || rightTreeList.empty()) return;
  const float lastGateY = gm->poleList.back()->transform().position().y;

  // The corridor's width: from the gap between the start trees, a fresh width every 40 units down to
  // below the last gate, and one more beyond.
  const glm::vec2 lastLeft = PositionOf(*leftTreeList.back());
  const glm::vec2 lastRight = PositionOf(*rightTreeList.back());
  widthProfile_.clear();
  float y = lastLeft.y;
  widthProfile_.push_back({std::fabs(lastLeft.x - lastRight.x), y});
  // With the trees at -14, the last gate at -100 and steps of 40, the loop adds points at -54, -94
  // and -134, and the line after it adds -174. There is thus a point below any height SpawnSide
  // asks for.
  do {
    y -= WIDTH_PROFILE_STEP;
    widthProfile_.push_back({Random::Range(widthMin, widthMax), y});
  } while (y >= lastGateY);
  y -= WIDTH_PROFILE_STEP;
  widthProfile_.push_back({Random::Range(widthMin, widthMax), y});

  SpawnSide(-1, leftTreeList);
  SpawnSide(+1, rightTreeList);
}

// Blends the width between two profile points: 22 at -14 and 12 at -54 give 17 at -34. The index
// moves down by at most one point per call and never back, so calls must go down the slope in
// steps shorter than the profile's, after widthIndex_ is set to 0.
float ProcGen::WidthAtY(float y) {
  if (widthProfile_.size() < 2) return widthProfile_.empty() ? 0.0f : widthProfile_.front().width;
  if (widthIndex_ + 2 < widthProfile_.size() && y < widthProfile_[widthIndex_ + 1].y) ++widthIndex_;
  const WidthPoint& a = widthProfile_[widthIndex_];
  const WidthPoint& b = widthProfile_[widthIndex_ + 1];
  return Helper2D::Map(y, a.y, b.y, a.width, b.width);
}

void ProcGen::SpawnSideTree(std::vector<Obstacle*>& list, glm::vec2 p) {
  if (Obstacle* tree = SpawnRandomTree(p)) list.push_back(tree);
}

// Walks one tree line from just below its start tree to the last pole. Side -1 is left and +1
// right; each outward offset is multiplied by it, so one body serves both. The list must already
// hold the start tree.
void ProcGen::SpawnSide(int side, std::vector<Obstacle*>& list) {
  const GM* gm = GM::Instance();
  if (gm == nullptr || gm->poleList.empty() || list.empty()) return;
  const float s = static_cast<float>(side);
  const bool challenge = MapSpawner::Current() == Mountain::challenge;
  const bool herdLevel =
      challenge && std::find(std::begin(CHALLENGE_HERD_LEVELS), std::end(CHALLENGE_HERD_LEVELS),
                             gm->currentLevel) != std::end(CHALLENGE_HERD_LEVELS);
  // Each side reads the shared width profile from its top.
  widthIndex_ = 0;
  float spacing = SPACING_START;
  float y = list.back()->transform().position().y - SIDE_START_DROP;
  while (y > gm->poleList.back()->transform().position().y) {
    const float width = WidthAtY(y);
    // Must come before the gate box test below, which uses the pole positions this call stores.
    const float centre = GetXFromY(y);
    const float jitter = Random::Range(-SIDE_JITTER, SIDE_JITTER);
    // With the centre at 5, a width of 12 and a jitter of 1, the right side gets x = 12 and the
    // left side x = -2. A positive jitter moves outwards on both sides.
    glm::vec2 p(centre + s * (width / 2.0f + jitter), y);
    // Never a tree right beside the last one: it moves further out.
    if (std::fabs(p.x - list.back()->transform().position().x) < NEIGHBOUR_GAP) p.x += s * NEIGHBOUR_SHIFT;

    int thirdBase;
    if (InGateBox(p, exactUpperPolePos) || InGateBox(p, exactUpperUpperPolePos)) {
      // Just below a gate the tree line steps back, so the skier can swing wide through it.
      SpawnSideTree(list, {p.x + s * NEAR_GATE_SHIFT, p.y});
      // Half the time a second tree stands further out and a little up the slope, which thickens
      // the edge without narrowing the corridor.
      if (Random::Range(0, 2) == 1) {
        const int k = Random::Range(4, 7 + 1);
        const float v = Random::Range(1.1f, 2.1f);
        SpawnSideTree(list, {p.x + s * spacing * static_cast<float>(k), p.y + spacing * v});
      }
      // The third tree goes 9 or 10 spacings out here and 6 or 7 in the other case, beyond the
      // second tree's 4 to 7 or 1 to 3.
      thirdBase = 9;
    } else {
      SpawnSideTree(list, p);
      if (Random::Range(0, 2) == 1) {
        const int k = Random::Range(1, 3 + 1);
        const float v = Random::Range(1.1f, 2.1f);
        SpawnSideTree(list, {p.x + s * spacing * static_cast<float>(k), p.y + spacing * v});
      }
      thirdBase = 6;
    }
    if (Random::Range(0, 4) == 1) {
      const int k = Random::Range(thirdBase, thirdBase + 1 + 1);
      const float v = Random::Range(1.1f, 2.1f);
      SpawnSideTree(list, {p.x + s * spacing * static_cast<float>(k), p.y + spacing * v});
    }

    const float target = Random::Range(1.0f, 1.5f);
    if (width < NARROW_WIDTH) {
      spacing = SPACING_NARROW;
    } else if (gm->poleList.size() == 1) {
      spacing = SPACING_SINGLE_GATE;
    } else {
      // The spacing moves 0.08 towards a fresh target each step, so density changes gradually:
      // from 1.5 with a target of 1.2 it becomes 1.42.
      spacing = target < spacing ? spacing - SPACING_DRIFT : spacing + SPACING_DRIFT;
      // The second draw happens on herd levels alone, and there when the first has failed, so
      // those levels use the random sequence differently from the others.
      const bool herd =
          Random::Range(0, HERD_ODDS) == 1 || (herdLevel && Random::Range(0, CHALLENGE_HERD_ODDS) == 1);
      if (herd) SpawnDeerHerd(side, p, width);
    }
    // At a spacing of 1.5 the next tree is about 3.0 to 6.5 units lower. Spacing stays positive,
    // so the walk reaches the last pole.
    y -= spacing * Random::Range(2.01f, 4.3f);
  }
}

void ProcGen::SpawnDeerHerd(int side, glm::vec2 p, float width) {
  const int z = Random::Range(0, 3 + 1);
  // Of the four equally likely values, 2 and 3 give herds of that size and 0 and 1 a single deer,
  // so half of the herds are one animal.
  const int size = (z == 2 || z == 3) ? z : 1;
  const float s = static_cast<float>(side);
  // The herd stands in the corridor, its trail leading back to this side's tree line.
  const float x0 = Random::Range(p.x - s * 4.0f, p.x - s * (width - 4.0f));
  const glm::vec2 start(p.x + s * NEAR_GATE_SHIFT, p.y + 0.5f);
  const int dir = -side;
  for (int j = 0; j < size; ++j) {
    Deer* deer = DeerTemplate != nullptr ? ObjectPoolExtensions::Spawn(*DeerTemplate, gameRoot) : nullptr;
    // Both offsets are drawn even when no deer was spawned, so the rest of the course does not
    // depend on whether there was one.
    const float dx = Random::Range(-2.0f, 2.0f);
    const float dy = Random::Range(0.0f, 1.0f);
    if (deer == nullptr) continue;
    // Each further deer stands 2 units higher up the slope, besides its own random shift.
    const glm::vec2 at(x0 + dx, p.y + 0.5f + dy + 2.0f * static_cast<float>(j));
    if (!Placeable(at) || !Placeable(start)) {
      // This deer has left the pool but is in no list yet, so it must be handed back here.
      deer->RecycleDeer();
      continue;
    }
    deer->RestartDeer(at, start, dir);
    deerList.push_back(deer);
  }
}

// --- Obstacles --------------------------------------------------------------------------------------

float ProcGen::ObstacleFloorY() const {
  // Obstacles stop at the last pole but one. On a course with a finish line that is the last gate,
  // which keeps the final stretch free.
  const GM* gm = GM::Instance();
  if (gm == nullptr || gm->poleList.empty()) return 0.0f;
  const std::vector<Pole*>& poles = gm->poleList;
  // With a finish line alone there is no gate before it: the finish itself is the floor.
  const size_t index = poles.size() >= 2 ? poles.size() - 2 : 0;
  return poles[index]->transform().position().y;
}

void ProcGen::SpawnObstacles(float minObstacleDist, float maxObstacleDist, int chanceOfIce,
                             int chanceOfDeepSnow, int chanceOfTree, int chanceOfCliff) {
  const GM* gm = GM::Instance();
  if (gm == nullptr) return;
  const std::vector<Pole*>& poles = gm->poleList;
  // The lower of two heights: one gap below the last obstacle, or 20 below the skier. From 0 with
  // a gap of 12 and the skier at 0, the first slot is at -20.
  float y = std::min(lastObstacleHeight - Random::Range(minObstacleDist, maxObstacleDist),
                     SkierPosition().y - OBSTACLE_START_CLEARANCE);
  // Summed wide: the weights of a shape are small, but no sum of four ints may overflow.
  const std::int64_t ice = chanceOfIce;
  // The weights become running totals. Ice 2, deep snow 1, trees 3 and cliffs 4 give 2, 3, 6 and
  // 10, so a draw of 4 lays trees. With all weights zero no branch is taken and nothing is placed.
  const std::int64_t deepSnow = ice + chanceOfDeepSnow;
  const std::int64_t trees = deepSnow + chanceOfTree;
  const std::int64_t total = trees + chanceOfCliff;
  if (total > INT32_MAX) {
    Log::ErrorF("ProcGen: obstacle weights summing to {} are too large; no obstacles are placed.", total);
    return;
  }
  for (;;) {
    if (poles.empty()) return;
    // With a single pole there is no gate above it to act as a floor, so obstacles stop 20 units
    // above that pole instead.
    const bool goesOn = poles.size() == 1
                            ? y > poles.front()->transform().position().y + SINGLE_GATE_CLEARANCE
                            : y > ObstacleFloorY();
    if (!goesOn) return;
    const std::int64_t n = Random::Range(0, static_cast<int>(total));
    if (n < ice) {
      SpawnIceSafely(y);
    } else if (n < deepSnow) {
      SpawnDeepSnowSafely(y);
    } else if (n < trees) {
      SpawnObstacleTree(y);
    } else if (n < total) {
      SpawnCliffSafely(y);
    }
    const float gap = Random::Range(minObstacleDist, maxObstacleDist);
    // The negated test catches a NaN gap as well as zero and negative ones; any of them would keep
    // the loop from ending.
    if (!(gap > 0.0f)) {
      // The obstacles would never move down the slope.
      Log::ErrorF(
          "ProcGen: obstacle gaps of {} to {} do not move down the slope; no more obstacles are placed.",
          minObstacleDist, maxObstacleDist);
      return;
    }
    // The spawners take y by value, so an obstacle that slid down to find room does not move the
    // next slot.
    y -= gap;
  }
}

namespace {

// A patch's spot: jittered about the centre line, sliding down the slope until at most `gatesAllowed`
// gates are within `gateDistance` of it.
glm::vec2 PatchSpot(ProcGen& course, const std::vector<Pole*>& gates, float y, float jitter,
                    float gateDistance, int gatesAllowed) {
  glm::vec2 p;
  int close;
  do {
    const glm::vec2 u = Random::InsideUnitCircle();
    p = glm::vec2(course.GetXFromY(y) + jitter * u.x, y + jitter * u.y);
    close = CountGatesWithin(gates, p, gateDistance);
    // Each try is centred 2 units lower, and the poles are finite in number, so the search ends
    // below the last of them at the latest.
    y -= SEARCH_STEP;
  } while (close > gatesAllowed);
  return p;
}

}  // namespace

void ProcGen::SpawnIceSafely(float y) {
  const GM* gm = GM::Instance();
  if (gm == nullptr) return;
  // Ice may have one pole within 8 units of its middle, whereas deep snow must have none within 4.
  const glm::vec2 p = PatchSpot(*this, gm->poleList, y, ICE_JITTER, ICE_GATE_DISTANCE, 1);
  // Ice that slid below the last gate would lie where nobody skis.
  if (!(p.y > ObstacleFloorY())) return;
  SpawnPatch(icySnowTemplate, p);
}

void ProcGen::SpawnDeepSnowSafely(float y) {
  const GM* gm = GM::Instance();
  if (gm == nullptr) return;
  SpawnPatch(deepSnowTemplate, PatchSpot(*this, gm->poleList, y, DEEP_JITTER, DEEP_GATE_DISTANCE, 0));
}

// Stores the height where the patch really lies, after its jitter and sliding, not the slot it was
// asked for.
void ProcGen::SpawnPatch(Obstacle* patchTemplate, glm::vec2 p) {
  if (patchTemplate == nullptr || !Placeable(p)) return;
  if (Obstacle* patch = ObjectPoolExtensions::Spawn(*patchTemplate, gameRoot, glm::vec3(p, PATCH_DEPTH))) {
    obstacleList.push_back(patch);
    lastObstacleHeight = p.y;
  }
}

void ProcGen::SpawnObstacleTree(float y) {
  const GM* gm = GM::Instance();
  if (gm == nullptr || gm->poleList.empty()) return;
  const std::vector<Pole*>& poles = gm->poleList;
  // A course of a finish line alone gets single trees.
  const int k = poles.size() == 1 ? 0 : Random::Range(2, 3 + 1);
  const bool special = gm->currentLevel >= SPECIAL_TREE_FIRST_LEVEL &&
                       gm->currentLevel <= SPECIAL_TREE_LAST_LEVEL &&
                       MapSpawner::Current() != Mountain::challenge;
  auto inGateBox = [&](glm::vec2 p) {
    for (const Pole* pole : poles) {
      const glm::vec2 g = PositionOf(*pole);
      // For a gate at (0, -50) this keeps x between -3 and 3 and y between -61 and -48 free, so
      // the way into the gate and out of it stays open.
      if (p.x > g.x - TREE_BOX_HALF_WIDTH && p.x < g.x + TREE_BOX_HALF_WIDTH && p.y > g.y - TREE_BOX_BELOW &&
          p.y < g.y + TREE_BOX_ABOVE)
        return true;
    }
    return false;
  };
  glm::vec2 previous(0.0f);
  glm::vec2 p(0.0f);
  for (int i = 0; i <= k; ++i) {
    do {
      const glm::vec2 u = Random::InsideUnitCircle();
      p = glm::vec2(GetXFromY(y) + TREE_JITTER * u.x, y + TREE_JITTER * u.y);
      // Lowered after each try, successful or not, so a cluster trails down the slope and a
      // crowded spot is left behind.
      y -= SEARCH_STEP;
    } while (inGateBox(p) || DistanceSq(p, previous) < CLUSTER_SPACING * CLUSTER_SPACING);
    previous = p;
    // A spot below the last pole gets no tree, but the loop goes on with the rest of the cluster.
    if (!(p.y > poles.back()->transform().position().y)) continue;
    if (special) {
      // The strange trees stand alone, half sunk into the snow's drawing order.
      Obstacle* strange = treeTemplates.empty() ? nullptr : treeTemplates.back();
      if (strange != nullptr && Placeable(p)) {
        const glm::vec3 at(SnapToGrid(p.x), SnapToGrid(p.y), SPECIAL_TREE_DEPTH);
        if (Obstacle* tree = ObjectPoolExtensions::Spawn(*strange, gameRoot, at))
          obstacleList.push_back(tree);
      }
      // One strange tree per call, whatever the size of the cluster drawn.
      break;
    }
    if (Obstacle* tree = SpawnRandomTree(p)) obstacleList.push_back(tree);
  }
  lastObstacleHeight = p.y;
}

void ProcGen::SpawnCliffSafely(float y) {
  const GM* gm = GM::Instance();
  if (gm == nullptr || gm->poleList.empty()) return;
  const std::vector<Pole*>& poles = gm->poleList;
  auto gatesNear = [&](float at) {
    int count = 0;
    for (const Pole* pole : poles)
      if (std::fabs(pole->transform().position().y - at) < CLIFF_GATE_BAND) ++count;
    return count;
  };
  // Steps down before testing, so a cliff lies at least 4 units below its slot, at a height with
  // at most two poles within 10 units above or below.
  do {
    y -= CLIFF_SEARCH_STEP;
  } while (gatesNear(y) > CLIFF_GATES_ALLOWED);
  if (!(y > ObstacleFloorY())) return;

  const int c = Random::Range(CLIFF_SHIFT_MIN, CLIFF_SHIFT_MAX + 1);
  if (cliffControllerTemplate == nullptr) return;
  // Subtracting the shift puts a negative one to the right. With c = -10 the cliff starts 10 right
  // of the line and is given direction -1, back across it.
  const float x = GetXFromY(y) - static_cast<float>(c);
  if (!Placeable({x, y})) return;
  CliffController* cliff =
      ObjectPoolExtensions::Spawn(*cliffControllerTemplate, gameRoot, glm::vec3(x, y, 0.0f));
  if (cliff == nullptr) return;
  // The band grows across the corridor from the side it starts on.
  cliff->Init(c < 0 ? -1 : 1);
  auto coversGate = [&] {
    for (const Pole* pole : poles)
      if (cliff->CheckCollide(PositionOf(*pole))) return true;
    return false;
  };
  // The cliff's extent is known after Init alone, so it is tested in place and moved down one unit
  // at a time until no pole lies under it.
  for (int step = 0; coversGate(); ++step) {
    if (step == CLIFF_MAX_STEPS) {
      Log::Warning("ProcGen: a cliff still covers a gate far below the course; it is left where it is.");
      break;
    }
    y -= 1.0f;
    cliff->transform().SetLocalPosition(glm::vec3(x, y, 0.0f));
  }
  // Done after the last move, so the trees taken away are those under the cliff's final position.
  RemoveTreesOnCliff(*cliff, y, leftTreeList);
  RemoveTreesOnCliff(*cliff, y, rightTreeList);
  cliffList.push_back(cliff);
  lastObstacleHeight = y - CLIFF_CLEARANCE_BELOW;
}

void ProcGen::RemoveTreesOnCliff(const CliffController& cliff, float cliffY, std::vector<Obstacle*>& list) {
  // Goes backwards, so erasing an entry does not shift the ones still to be looked at.
  for (size_t i = list.size(); i-- > 0;) {
    Obstacle* tree = list[i];
    if (tree == nullptr) continue;
    const glm::vec2 p = PositionOf(*tree);
    // The height band is a cheap first test, which spares most trees far up or down the slope the
    // collision check.
    if (!(p.y > cliffY - CLIFF_TREE_BELOW && p.y < cliffY + CLIFF_TREE_ABOVE) || !cliff.CheckCollide(p))
      continue;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    // The tree must leave the bird list before it goes to the pool, or Update would go on testing
    // it there.
    birdTreeList.erase(std::remove(birdTreeList.begin(), birdTreeList.end(), tree), birdTreeList.end());
    ObjectPoolExtensions::Recycle(*tree);
  }
}

// Hides solid obstacles that stand too close to another one or to a corridor tree. An obstacle is
// compared with the later ones, so of a close pair the earlier is hidden and the later stays.
// Against a corridor tree the obstacle always gives way.
void ProcGen::RemoveOverlaps() {
  auto standing = [](const Obstacle* o) {
    return o != nullptr && o->isSolid && o->gameObject().activeSelf();
  };
  auto near = [](glm::vec2 a, const Obstacle* o) {
    return o != nullptr && DistanceSq(a, PositionOf(*o)) < OVERLAP_DISTANCE_SQ;
  };
  for (size_t i = 0; i < obstacleList.size(); ++i) {
    Obstacle* obstacle = obstacleList[i];
    if (!standing(obstacle)) continue;
    const glm::vec2 p = PositionOf(*obstacle);
    bool crowded = false;
    for (size_t j = i + 1; j < obstacleList.size() && !crowded; ++j)
      crowded = standing(obstacleList[j]) && near(p, obstacleList[j]);
    for (size_t j = 0; j < leftTreeList.size() && !crowded; ++j) crowded = near(p, leftTreeList[j]);
    for (size_t j = 0; j < rightTreeList.size() && !crowded; ++j) crowded = near(p, rightTreeList[j]);
    // Hidden but kept in the list, so the course's bookkeeping stays as it was laid.
    if (crowded) obstacle->gameObject().SetActive(false);
  }
}

// --- Endless ----------------------------------------------------------------------------------------

void ProcGen::CreateEndlessLevel(bool isCrazyMode) {
  currentEndlessModeIsCrazy = isCrazyMode;
  EndingManager* endings = EndingManager::Instance();
  if (endings != nullptr)
    if (SceneObject* line = endings->endlessBestRunLine.Get())
      line->transform().SetPosition({100.0f, 100.0f, 0.0f});
  // Set before the first batch is laid, because FinishEndlessBatch adds that batch's time on top.
  if (GM* gm = GM::Instance()) gm->raceTime = ENDLESS_START_TIME;
  endlessFlagsPassed = 0;
  // The run's seed from the clock: a new course every run. Kept whole to the millisecond (within the
  // range of an int), so its first batch is the one the clock's milliseconds always gave.
  constexpr std::int64_t SEEDS = 2'000'000'000;
  // Adding SEEDS and taking the remainder again keeps the result from 0 to SEEDS - 1 even for a
  // negative clock value, for which % gives a negative remainder.
  endlessRunSeed = pinnedEndlessSeed_ ? *pinnedEndlessSeed_
                                      : static_cast<int>((Clock::UnixMilliseconds() % SEEDS + SEEDS) % SEEDS);
  // A pinned seed serves one run; the next takes the clock again unless a new one is set.
  pinnedEndlessSeed_.reset();
  // Saved before the first batch, which flips nextSegIsGeneric. Together with the seed it tells
  // how the run's batches began.
  endlessRunStartedGeneric = nextSegIsGeneric;
  endlessBatchNumber = 0;
  GenerateNextBatchOfEndless(true);
  if (isCrazyMode && endings != nullptr) {
    SceneObject* chaser = endings->endingChaser.Get();
    if (chaser != nullptr && chaser->activeInHierarchy()) {
      if (Chaser* hunter = chaser->GetComponent<Chaser>()) hunter->RecycleFP();
      ObjectPool::Recycle(*chaser);
    }
    endings->StartCrazyEndless();
  }
}

// Depends on its arguments alone, so the same run seed gives the same batch seeds again. Batch 0
// of seed 1234567 gets 567; the others also get values from 0 to 999. The seed fills the upper 32
// bits and the batch number the lower, so different pairs start the mix from different numbers.
int ProcGen::EndlessBatchSeed(int runSeed, int batch) {
  // The first batch from the seed's milliseconds, as a run always began.
  if (batch == 0) return static_cast<int>(static_cast<unsigned>(runSeed) % 1000u);
  // The later ones from a 64-bit mix of the two (splitmix's finaliser), so they lay unlike courses.
  std::uint64_t z = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(runSeed)) << 32) |
                    static_cast<std::uint32_t>(batch);
  z += 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return static_cast<int>(z % 1000);
}

// Picks a shape for the next stretch, alternating between a freshly drawn one and a row of the
// level table, makes it harder with depth and hands it to GenerateLevel.
void ProcGen::GenerateNextBatchOfEndless(bool firstBatch) {
  GM* gm = GM::Instance();
  if (gm == nullptr) return;
  // Every batch is new: its sequence starts from the run's seed and the batch's number.
  Random::InitState(EndlessBatchSeed(endlessRunSeed, endlessBatchNumber++));
  const int batchSeed = Random::Range(0, 9999 + 1);
  // From 3 to 5, doubled below, so a batch has 6, 8 or 10 gates.
  const int a = Random::Range(3, 5 + 1);
  auto whole = [](int lo, int hi) { return Random::Range(lo, hi + 1); };
  const bool crazy = currentEndlessModeIsCrazy;

  int flagAngleMin, flagAngleMax, flagDistMin, flagDistMax, chanceOfIce, chanceOfDeepSnow, chanceOfTree,
      chanceOfCliff;
  float widthMin, widthMax, minObstacleDist, maxObstacleDist;
  if (nextSegIsGeneric) {
    flagAngleMin = whole(0, 19);
    // The maximum is lifted where the draws cross, since ShapeProblem refuses a minimum above its
    // maximum: a minimum of 19 with a drawn 15 gives 24. The other pairs are kept in order in the
    // same way or by ranges that do not overlap.
    flagAngleMax = std::max(whole(15, 29), flagAngleMin + 5);
    flagDistMin = crazy ? whole(4, 9) : whole(4, 19);
    flagDistMax = std::max(whole(8, 44), flagDistMin + (crazy ? 8 : 4));
    widthMin = static_cast<float>(crazy ? whole(5, 11) : whole(7, 16));
    widthMax = crazy ? std::max(static_cast<float>(whole(8, 17)), widthMin + 1.0f)
                     : std::max(static_cast<float>(whole(10, 24)), widthMin + 4.0f);
    minObstacleDist = static_cast<float>(crazy ? whole(15, 24) : whole(25, 34));
    maxObstacleDist = static_cast<float>(crazy ? whole(25, 44) : whole(35, 69));
    chanceOfIce = crazy ? whole(0, 3) : whole(0, 4);
    chanceOfDeepSnow = crazy ? whole(0, 0) : whole(0, 1);
    chanceOfTree = crazy ? whole(0, 3) : whole(0, 4);
    // Tree clusters only where the corridor has room for them.
    if (widthMin < (crazy ? 8.0f : 12.0f)) chanceOfTree = 0;
    chanceOfCliff = crazy ? whole(0, 6) : whole(0, 7);
    nextSegIsGeneric = false;
  } else {
    const std::array<int, 9>& rows = crazy ? levelsForEndlessCrazy : levelsForEndless;
    const int row = rows[static_cast<size_t>(whole(0, 8))];
    const LevelLoader* levels = LevelLoader::Instance();
    // Without a level loader each column reads as 0; the limits applied below then raise widths
    // and gaps to their minimums.
    auto column = [&](int j) { return levels != nullptr ? levels->GetLevelDetailWithIndex(row, j) : 0.0f; };
    auto wholeColumn = [&](int j) { return static_cast<int>(column(j)); };
    flagAngleMin = wholeColumn(LevelLoader::FLAG_ANGLE_MIN);
    flagAngleMax = wholeColumn(LevelLoader::FLAG_ANGLE_MAX);
    flagDistMin = wholeColumn(LevelLoader::FLAG_DIST_MIN);
    flagDistMax = wholeColumn(LevelLoader::FLAG_DIST_MAX);
    widthMin = column(LevelLoader::WIDTH_MIN);
    widthMax = column(LevelLoader::WIDTH_MAX);
    minObstacleDist = column(LevelLoader::MIN_OBSTACLE_DIST);
    maxObstacleDist = column(LevelLoader::MAX_OBSTACLE_DIST);
    chanceOfIce = wholeColumn(LevelLoader::CHANCE_OF_ICE);
    chanceOfDeepSnow = wholeColumn(LevelLoader::CHANCE_OF_DEEP_SNOW);
    chanceOfTree = wholeColumn(LevelLoader::CHANCE_OF_TREE);
    chanceOfCliff = wholeColumn(LevelLoader::CHANCE_OF_CLIFF);
    nextSegIsGeneric = true;
  }

  // Deeper batches are narrower and denser: half a unit of width and a unit of gap per 400 units down.
  // The deepest keep a corridor to ski and gaps that still move down the slope.
  const glm::vec2 skier = SkierPosition();
  // At y = -1200 d is 3, so the widths lose 1.5 and the obstacle gaps lose 3.
  const float d = Helper2D::Map(-skier.y, 0.0f, 4000.0f, 0.0f, 10.0f);
  widthMin = std::max(widthMin - d / 2.0f, ENDLESS_MIN_WIDTH);
  // Uses the minimum just limited, so the pair stays in order even when both values fell below the
  // floor.
  widthMax = std::max(widthMax - d / 2.0f, widthMin);
  minObstacleDist = std::max(minObstacleDist - d, ENDLESS_MIN_OBSTACLE_GAP);
  maxObstacleDist = std::max(maxObstacleDist - d, minObstacleDist);

  glm::vec2 start = skier;
  if (!firstBatch) {
    // The limit follows the higher of the skier and the next pole, so a gate the skier has yet to
    // clear is not taken as used.
    float h = skier.y + ENDLESS_RECYCLE_MARGIN;
    if (gm->nextPole != nullptr)
      h = std::max(h, gm->nextPole->transform().position().y + ENDLESS_RECYCLE_MARGIN);
    RecycleUsedEndlessTrash(h);
    if (!gm->poleList.empty()) start = PositionOf(*gm->poleList.back());
  }
  GenerateLevel(start, firstBatch, batchSeed, 2 * a, flagAngleMin, flagAngleMax, flagDistMin, flagDistMax,
                widthMin, widthMax, minObstacleDist, maxObstacleDist, chanceOfIce, chanceOfDeepSnow,
                chanceOfTree, chanceOfCliff);
}

// Moves the best-run line onto the course when the record's depth falls within the stretch now
// laid; otherwise it stays where it was.
void ProcGen::PlaceBestRunMarker() {
  const GM* gm = GM::Instance();
  const EndingManager* endings = EndingManager::Instance();
  const ProgressManager* progress = ProgressManager::Instance();
  if (gm == nullptr || gm->poleList.empty() || endings == nullptr || progress == nullptr) return;
  SceneObject* line = endings->endlessBestRunLine.Get();
  if (line == nullptr) return;
  const float lastGateY = gm->poleList.back()->transform().position().y;
  const float skierY = SkierPosition().y;
  auto mark = [&](int best, bool crazyMode) {
    // A best of 800 is marked at y = -800. With the last gate at -760 and the skier at -500 it is
    // placed, since -820 < -800 and -500 > -800. The mode test lets one of the two records
    // through.
    const float depth = -static_cast<float>(best);
    if (lastGateY - 60.0f < depth && skierY > depth && currentEndlessModeIsCrazy == crazyMode &&
        best > BEST_RUN_MARKER_MIN)
      line->transform().SetPosition({GetXFromY(depth), depth, 0.0f});
  };
  mark(progress->endlessBestDistance, false);
  mark(progress->endlessHardBestDistance, true);
}

void ProcGen::RecycleUsedEndlessTrash(float recycleAboveYVal) {
  auto above = [&](const Component* c) {
    return c != nullptr && c->transform().position().y > recycleAboveYVal;
  };
  if (GM* gm = GM::Instance()) {
    std::vector<Pole*>& poles = gm->poleList;
    // Counts the poles to drop from the front and stops at the first one not above the limit,
    // which relies on the list running down the slope. They are erased in one go afterwards.
    size_t passed = 0;
    while (passed < poles.size() && above(poles[passed])) ObjectPoolExtensions::Recycle(*poles[passed++]);
    poles.erase(poles.begin(), poles.begin() + static_cast<std::ptrdiff_t>(passed));
    // The poles removed stood at the front, so the count drops by as many to keep step with the
    // shortened list.
    gm->polePassCount -= static_cast<int>(passed);
  }
  for (std::vector<Obstacle*>* list : {&leftTreeList, &rightTreeList, &obstacleList}) {
    // An entry that is out of height order waits behind the one before it and goes at a later
    // call.
    size_t gone = 0;
    while (gone < list->size() && above((*list)[gone])) {
      Obstacle* o = (*list)[gone++];
      birdTreeList.erase(std::remove(birdTreeList.begin(), birdTreeList.end(), o), birdTreeList.end());
      ObjectPoolExtensions::Recycle(*o);
    }
    list->erase(list->begin(), list->begin() + static_cast<std::ptrdiff_t>(gone));
  }
  size_t gone = 0;
  while (gone < cliffList.size() && above(cliffList[gone])) cliffList[gone++]->RecycleCliff();
  cliffList.erase(cliffList.begin(), cliffList.begin() + static_cast<std::ptrdiff_t>(gone));
}

// --- Clearing ---------------------------------------------------------------------------------------

void ProcGen::ClearOldLevel() {
  // Each old list goes back to the pool before MakeOld runs on it, because MakeOld empties it
  // without recycling. Cliffs and deer are returned through their own methods instead of the
  // shared helper.
  RecycleEach(oldPoleList);
  if (GM* gm = GM::Instance()) {
    std::vector<Pole*>& poles = gm->poleList;
    // The finish line goes at once; the gates stay in view above the next run until the next clear.
    if (!poles.empty()) {
      if (poles.back() != nullptr) ObjectPoolExtensions::Recycle(*poles.back());
      poles.pop_back();
    }
    MakeOld(poles, oldPoleList);
  }
  RecycleEach(oldLeftTreeList);
  MakeOld(leftTreeList, oldLeftTreeList);
  RecycleEach(oldRightTreeList);
  MakeOld(rightTreeList, oldRightTreeList);
  RecycleEach(oldObstacleList);
  MakeOld(obstacleList, oldObstacleList);
  for (CliffController* cliff : oldCliffList)
    if (cliff != nullptr) cliff->RecycleCliff();
  MakeOld(cliffList, oldCliffList);
  for (Deer* deer : oldDeerList)
    if (deer != nullptr) deer->RecycleDeer();
  MakeOld(deerList, oldDeerList);
  // Trees of the run that has just become old send no more birds, though they stay in view.
  birdTreeList.clear();
}

// The first call moves the current course to the old lists, and the second sends those to the
// pools.
void ProcGen::ClearAllLevels() {
  ClearOldLevel();
  ClearOldLevel();
}

void ProcGen::ResetEndlessLevel() {
  ClearOldLevel();
  ClearOldLevel();
  CreateEndlessLevel(currentEndlessModeIsCrazy);
}

// Drops the previous course once it is no longer needed, except for the last few trees and
// obstacles at the join. These move into the current lists, so they are cleared later together
// with the present course.
void ProcGen::ClearLevelAbove() {
  RecycleEach(oldPoleList);
  KeepJunction(oldLeftTreeList, leftTreeList, KEPT_AT_JUNCTION);
  KeepJunction(oldRightTreeList, rightTreeList, KEPT_AT_JUNCTION);
  KeepJunction(oldObstacleList, obstacleList, KEPT_AT_JUNCTION);
  for (CliffController* cliff : oldCliffList)
    if (cliff != nullptr) cliff->RecycleCliff();
  oldCliffList.clear();
  for (Deer* deer : oldDeerList)
    if (deer != nullptr) deer->RecycleDeer();
  oldDeerList.clear();
}

// Covers the current course; deer in oldDeerList are left alone.
void ProcGen::ResetDeers() {
  for (Deer* deer : deerList)
    if (deer != nullptr) deer->RestartDeer();
}

}  // namespace fl
