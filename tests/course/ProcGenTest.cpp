#include "course/ProcGen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "foundation/ObjectPool.h"
#include "foundation/ObjectPoolExtensions.h"
#include "foundation/TimeManager.h"
#include "hazards/Deer.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"
#include "race/LevelLoader.h"
#include "race/Pole.h"
#include "skier/Player.h"
#include "story/EndingManager.h"
#include "world/CliffController.h"
#include "world/CliffTile.h"
#include "world/MapSpawner.h"
#include "world/Mountain.h"
#include "world/Obstacle.h"
#include "world/ZDepthStatic.h"

namespace fl {
namespace {

// One course's shape, as a level-table row gives it.
struct Row {
  int seed = 0;
  int numOfFlags = 0;
  int flagAngleMin = 0;
  int flagAngleMax = 0;
  int flagDistMin = 0;
  int flagDistMax = 0;
  float widthMin = 0.0f;
  float widthMax = 0.0f;
  float minObstacleDist = 0.0f;
  float maxObstacleDist = 0.0f;
  int chanceOfIce = 0;
  int chanceOfDeepSnow = 0;
  int chanceOfTree = 0;
  int chanceOfCliff = 0;
};

// A mid-story run with every kind of obstacle.
constexpr Row TYPICAL{4711, 14, 10, 35, 8, 26, 10.0f, 16.0f, 12.0f, 25.0f, 2, 2, 3, 1};

// A slope with the race manager, the skier (standing still) and the course generator with small templates
// of its own: flags, four pooled trees and the special tree, four gnarly trees, ice and deep snow, a cliff
// and a deer. The mountain is chosen per test. The managers are found once per scene, so a test holds
// one scene at a time.
class CourseScene {
 public:
  explicit CourseScene(Mountain mountain = Mountain::story) {
    Scene& s = engine.scene();
    map = &s.CreateObject("map").AddComponent<MapSpawner>();
    map->currentMountain = mountain;
    s.CreateObject("time").AddComponent<TimeManager>();
    gm = &s.CreateObject("race").AddComponent<GM>();
    gm->currentLevel = 20;
    skier = &s.CreateObject("skier");
    player = &skier->AddComponent<Player>();
    player->SetEnabled(false);
    root = &s.CreateObject("game").transform();

    red = MakePole(s, "red flag", FlagColour::red);
    blue = MakePole(s, "blue flag", FlagColour::blue);
    finish = MakePole(s, "finish line", FlagColour::finish);
    for (int i = 0; i < 4; ++i) trees.push_back(MakeTree(s, "tree " + std::to_string(i)));
    special = MakeTree(s, "special tree");
    trees.push_back(special);
    for (int i = 0; i < 4; ++i) gnarly.push_back(MakeTree(s, "gnarly tree " + std::to_string(i)));
    ice = &s.CreateTemplate("ice").AddComponent<Obstacle>();
    ice->isIcy = true;
    deep = &s.CreateTemplate("deep snow").AddComponent<Obstacle>();
    deep->isDeep = true;
    SceneObject& tile = s.CreateTemplate("cliff tile");
    tile.AddComponent<CliffTile>();
    cliff = &s.CreateTemplate("cliff").AddComponent<CliffController>();
    cliff->cliffTileTemplate = &tile;
    deer = &s.CreateTemplate("deer").AddComponent<Deer>();
    deer->footPrintTemplate = &s.CreateTemplate("hoof print");

    SceneObject& generator = s.CreateObject("course");
    generator.SetActive(false);
    course = &generator.AddComponent<ProcGen>();
    course->gameRoot = root;
    course->redPoleTemplate = red;
    course->bluePoleTemplate = blue;
    course->finishLineTemplate = finish;
    course->treeTemplates = trees;
    course->gnarlyTreeTemplates = gnarly;
    course->icySnowTemplate = ice;
    course->deepSnowTemplate = deep;
    course->cliffControllerTemplate = cliff;
    course->DeerTemplate = deer;
    generator.SetActive(true);
  }

  void PutSkier(float x, float y) { skier->transform().SetPosition({x, y, 0.0f}); }

  void Create(const Row& r) {
    course->CreateRandomLevel(r.seed, r.numOfFlags, r.flagAngleMin, r.flagAngleMax, r.flagDistMin,
                              r.flagDistMax, r.widthMin, r.widthMax, r.minObstacleDist, r.maxObstacleDist,
                              r.chanceOfIce, r.chanceOfDeepSnow, r.chanceOfTree, r.chanceOfCliff);
  }

  // Every object of the current course, one line each, in the order the generator keeps them.
  std::vector<std::string> Dump() const {
    std::vector<std::string> lines;
    auto at = [](const Component& c) {
      const glm::vec3 p = c.transform().position();
      return std::to_string(p.x) + " " + std::to_string(p.y);
    };
    for (const Pole* p : gm->poleList)
      lines.push_back("gate " + std::to_string(int(p->colour)) + " " + at(*p));
    for (const Obstacle* o : course->leftTreeList) lines.push_back("left " + at(*o));
    for (const Obstacle* o : course->rightTreeList) lines.push_back("right " + at(*o));
    for (const Obstacle* o : course->obstacleList)
      lines.push_back("obstacle " + o->gameObject().name() + " " + at(*o) + " " +
                      std::to_string(o->gameObject().activeSelf()));
    for (const CliffController* c : course->cliffList) lines.push_back("cliff " + at(*c));
    for (const Deer* d : course->deerList) lines.push_back("deer " + at(*d));
    lines.push_back("par " + std::to_string(course->APlusTime));
    return lines;
  }

  static glm::vec2 Pos(const Component& c) {
    const glm::vec3 p = c.transform().position();
    return {p.x, p.y};
  }

  // A gate standing at (x, y), in the race's list.
  Pole& AddGate(FlagColour colour, float x, float y) {
    Pole* original = colour == FlagColour::red ? red : colour == FlagColour::blue ? blue : finish;
    Pole* pole = ObjectPoolExtensions::Spawn(*original, root, glm::vec3(x, y, 0.0f));
    gm->poleList.push_back(pole);
    return *pole;
  }

  // An obstacle of the given template at (x, y), outside any list.
  Obstacle& Place(Obstacle& original, float x, float y) {
    return *ObjectPoolExtensions::Spawn(original, root, glm::vec3(x, y, 0.0f));
  }

  Engine engine;
  MapSpawner* map = nullptr;
  GM* gm = nullptr;
  SceneObject* skier = nullptr;
  Player* player = nullptr;
  Transform* root = nullptr;
  ProcGen* course = nullptr;
  Pole* red = nullptr;
  Pole* blue = nullptr;
  Pole* finish = nullptr;
  std::vector<Obstacle*> trees;
  std::vector<Obstacle*> gnarly;
  Obstacle* special = nullptr;
  Obstacle* ice = nullptr;
  Obstacle* deep = nullptr;
  CliffController* cliff = nullptr;
  Deer* deer = nullptr;

 private:
  static Pole* MakePole(Scene& s, const char* name, FlagColour colour) {
    SceneObject& o = s.CreateTemplate(name);
    o.AddComponent<ZDepthStatic>();
    Pole& pole = o.AddComponent<Pole>();
    pole.colour = colour;
    return &pole;
  }
  static Obstacle* MakeTree(Scene& s, const std::string& name) {
    SceneObject& o = s.CreateTemplate(name);
    o.AddComponent<ZDepthStatic>();
    BoxCollider2D& box = o.AddComponent<BoxCollider2D>();
    box.SetEnabled(false);
    Obstacle& tree = o.AddComponent<Obstacle>();
    tree.isSolid = true;
    tree.isTree = true;
    return &tree;
  }
};

bool Active(const Component* c) {
  return c != nullptr && c->gameObject().activeSelf();
}

// --- Gates ------------------------------------------------------------------------------------------

// Whatever the row, a run is its gates, red first and alternating, going down the slope, and then the
// finish line 15 to 20 below the last gate; the par time is the flags' values and the finish's.
TEST(ProcGenTest, GatesAlternateDownTheSlopeAndEndWithTheFinish) {
  const Row rows[] = {
      {11, 1, 0, 40, 5, 30, 8.0f, 12.0f, 20.0f, 30.0f, 1, 1, 1, 1},
      {12, 5, 20, 40, 10, 20, 8.0f, 12.0f, 20.0f, 30.0f, 1, 1, 1, 1},
      {13, 12, 0, 10, 4, 8, 6.0f, 9.0f, 10.0f, 20.0f, 0, 0, 0, 0},
      {14, 30, 10, 45, 8, 40, 10.0f, 20.0f, 15.0f, 25.0f, 2, 1, 3, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.seed);
    CourseScene c;
    c.PutSkier(3.0f, -50.0f);
    c.Create(row);
    const std::vector<Pole*>& poles = c.gm->poleList;
    ASSERT_EQ(poles.size(), static_cast<size_t>(row.numOfFlags + 1));
    float par = 0.0f;
    for (int i = 0; i < row.numOfFlags; ++i) {
      EXPECT_EQ(poles[i]->colour, i % 2 == 0 ? FlagColour::red : FlagColour::blue) << i;
      EXPECT_TRUE(Active(poles[i]));
      par += poles[i]->timeExtensionValue;
      const float above = i == 0 ? -50.0f : CourseScene::Pos(*poles[i - 1]).y;
      EXPECT_LT(CourseScene::Pos(*poles[i]).y, above) << i;
    }
    const glm::vec2 last = CourseScene::Pos(*poles[row.numOfFlags - 1]);
    const glm::vec2 end = CourseScene::Pos(*poles.back());
    EXPECT_EQ(poles.back()->colour, FlagColour::finish);
    EXPECT_EQ(end.x, last.x);
    EXPECT_GE(last.y - end.y, 15.0f);
    EXPECT_LE(last.y - end.y, 20.0f);
    par += (last.y - end.y) * 0.017f + 0.93f;
    EXPECT_NEAR(c.course->APlusTime, par, 1e-4f);
  }
}

// The first gate of a run swings 10 to 20 degrees, 10 to 15 units from the skier.
TEST(ProcGenTest, TheFirstGateTurnsAwayFromTheSkier) {
  for (int seed = 1; seed <= 20; ++seed) {
    CourseScene c;
    c.PutSkier(0.0f, 0.0f);
    c.Create({seed, 3, 0, 1, 20, 21, 8.0f, 12.0f, 20.0f, 30.0f, 0, 0, 0, 0});
    const glm::vec2 first = CourseScene::Pos(*c.gm->poleList.front());
    const float distance = std::hypot(first.x, first.y);
    const float angle = std::atan2(first.x, -first.y) * 180.0f / 3.14159265f;
    EXPECT_GE(distance, 10.0f - 1e-4f);
    EXPECT_LE(distance, 15.0f + 1e-4f);
    // A red flag at a negative angle stands to the right of the skier.
    EXPECT_GE(angle, 10.0f - 1e-3f);
    EXPECT_LE(angle, 20.0f + 1e-3f);
  }
}

// A gate at angle 0 and distance 20 sits straight below the one before and is worth 1.343 seconds.
TEST(ProcGenTest, AStraightGateTwentyBelowIsWorthItsDistanceAndAngle) {
  CourseScene c;
  c.Create({5, 6, 0, 1, 20, 21, 8.0f, 12.0f, 20.0f, 30.0f, 0, 0, 0, 0});
  const std::vector<Pole*>& poles = c.gm->poleList;
  ASSERT_EQ(poles.size(), 7u);
  for (size_t i = 1; i < 6; ++i) {
    const glm::vec2 above = CourseScene::Pos(*poles[i - 1]);
    const glm::vec2 here = CourseScene::Pos(*poles[i]);
    EXPECT_FLOAT_EQ(here.x, above.x);
    EXPECT_FLOAT_EQ(above.y - here.y, 20.0f);
    EXPECT_NEAR(poles[i]->timeExtensionValue, 1.343f, 1e-5f);
  }
}

// With every gap short, at most L of them (3 to 7, later 3 to 6) follow in a row before a long, sharp
// gate (10 to 24 units, at least 15 degrees) breaks the run.
TEST(ProcGenTest, RunsOfShortGapsEndWithAForcedLongGate) {
  for (int seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    CourseScene c;
    c.Create({seed, 80, 0, 30, 5, 6, 8.0f, 12.0f, 20.0f, 30.0f, 0, 0, 0, 0});
    const std::vector<Pole*>& poles = c.gm->poleList;
    ASSERT_EQ(poles.size(), 81u);
    int shortRun = 0;
    int forced = 0;
    for (size_t i = 1; i < 80; ++i) {
      const glm::vec2 d = CourseScene::Pos(*poles[i - 1]) - CourseScene::Pos(*poles[i]);
      const float length = std::hypot(d.x, d.y);
      if (std::fabs(length - 5.0f) < 1e-3f) {
        ++shortRun;
        EXPECT_LE(shortRun, forced == 0 ? 7 : 6) << i;
        continue;
      }
      EXPECT_GE(shortRun, 3) << i;
      EXPECT_GE(length, 10.0f - 1e-3f) << i;
      EXPECT_LE(length, 24.0f + 1e-3f) << i;
      EXPECT_GE(std::atan2(std::fabs(d.x), d.y) * 180.0f / 3.14159265f, 15.0f - 1e-2f) << i;
      shortRun = 0;
      ++forced;
    }
    EXPECT_GE(forced, 79 / 8);
  }
}

// A run without gates is only its finish line, 140 below the skier.
TEST(ProcGenTest, ARunWithoutGatesIsAFinishLine140Below) {
  {
    CourseScene c;
    c.PutSkier(4.0f, -30.0f);
    c.Create({9, 0, 10, 20, 10, 20, 10.0f, 14.0f, 20.0f, 30.0f, 1, 1, 1, 1});
    ASSERT_EQ(c.gm->poleList.size(), 1u);
    const Pole& line = *c.gm->poleList.front();
    EXPECT_EQ(line.colour, FlagColour::finish);
    EXPECT_EQ(CourseScene::Pos(line), glm::vec2(4.0f, -170.0f));
    EXPECT_NEAR(c.course->APlusTime, 140.0f * 0.017f + 0.93f, 1e-5f);
  }
  // Its obstacles stand between the skier and the line: with no gate before the finish, the finish is
  // their floor.
  CourseScene c;
  c.Create({9, 0, 10, 20, 10, 20, 10.0f, 14.0f, 4.0f, 6.0f, 1, 0, 0, 1});
  const float finishY = CourseScene::Pos(*c.gm->poleList.front()).y;
  ASSERT_FALSE(c.course->obstacleList.empty());
  for (const Obstacle* o : c.course->obstacleList) {
    EXPECT_GT(CourseScene::Pos(*o).y, finishY);
    EXPECT_LT(CourseScene::Pos(*o).y, -20.0f + 5.0f);
  }
}

// --- Shapes outside their ranges --------------------------------------------------------------------

// The shapes that once hung the generator (a course a billion units long, obstacle gaps of a hundred
// thousandth), ran it out of memory, took half a minute (100,000 gates), laid trees at NaN for Box2D to
// stop the game on, or overflowed the sum of the weights: each is refused with a line naming the
// parameter, and nothing is laid.
TEST(ProcGenTest, AShapeOutsideItsRangesLaysNothingAndSaysWhich) {
  struct Case {
    Row row;
    const char* says;
  } cases[] = {
      {{1, 10, 10, 30, 1000000000, 1000000001, 10.0f, 14.0f, 20.0f, 30.0f, 1, 1, 1, 1},
       "flagDistMin = 1000000000"},
      {{1, 10, 10, 30, 10, 25, 10.0f, 14.0f, 0.00001f, 0.00002f, 1, 1, 1, 1}, "minObstacleDist = 1e-05"},
      {{1, 100000, 10, 30, 10, 25, 10.0f, 14.0f, 20.0f, 30.0f, 1, 1, 1, 1}, "numOfFlags = 100000"},
      {{1, 10, 10, 30, 10, 25, 1e37f, 1e38f, 20.0f, 30.0f, 1, 1, 1, 1}, "widthMin = 1e+37"},
      {{1, 10, 10, 30, 10, 25, 10.0f, 14.0f, 20.0f, 30.0f, 2147483647, 2147483647, 1, 1},
       "chanceOfIce = 2147483600"},
      {{1, 10, 10, 30, 10, 25, 10.0f, 14.0f, 20.0f, 30.0f, -3, 1, 1, 1}, "chanceOfIce = -3"},
      {{1, 10, 10, 30, 10, 25, std::nanf(""), 14.0f, 20.0f, 30.0f, 1, 1, 1, 1}, "widthMin = nan"},
      {{1, 10, 10, 30, 25, 10, 10.0f, 14.0f, 20.0f, 30.0f, 1, 1, 1, 1},
       "flagDistMin = 25 is above flagDistMax = 10"},
  };
  for (const Case& c : cases) {
    CourseScene scene;
    LogCapture capture;
    scene.Create(c.row);
    EXPECT_TRUE(
        capture.Contains(LogLevel::Error, std::string("no course is laid from this shape: ") + c.says))
        << c.says;
    EXPECT_TRUE(scene.gm->poleList.empty()) << c.says;
    EXPECT_TRUE(scene.course->leftTreeList.empty()) << c.says;
    EXPECT_TRUE(scene.course->obstacleList.empty()) << c.says;
  }
  // The largest shape the ranges allow is laid, to its end.
  CourseScene scene;
  LogCapture capture;
  scene.Create({16777216, 100, 0, 60, 60, 60, 2.0f, 60.0f, 2.0f, 200.0f, 100, 100, 100, 100});
  EXPECT_FALSE(capture.Contains(LogLevel::Error, "ProcGen"));
  EXPECT_EQ(scene.gm->poleList.size(), 101u);
  // A course starting further out than a float can step is refused too.
  scene.PutSkier(0.0f, -1.0e9f);
  capture.Clear();
  scene.Create(TYPICAL);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "a course starts within"));
  EXPECT_TRUE(scene.gm->poleList.empty());
}

// Whatever the generator is handed, nothing it places stands at a position that is not a number: such an
// object is left out before the physics world ever sees it, and one line tells how many.
TEST(ProcGenTest, NothingIsPlacedAtAPositionThatIsNotANumber) {
  for (int level : {20, ProcGen::WIDE_START_LEVEL}) {
    CourseScene c;
    c.gm->currentLevel = level;
    // The skier lost in the snow: the finish of a run without gates, and run 120's start trees, are laid
    // from where the skier stands.
    c.PutSkier(std::nanf(""), std::numeric_limits<float>::infinity());
    LogCapture capture;
    c.course->GenerateLevel({0.0f, 0.0f}, true, 9, 0, 10, 20, 10, 20, 10.0f, 14.0f, 20.0f, 30.0f, 1, 1, 1, 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "fell at positions that are not numbers and were left out"))
        << level;
    auto finite = [](const Component* o) {
      const glm::vec3 p = o->transform().position();
      return std::isfinite(p.x) && std::isfinite(p.y);
    };
    for (const Pole* p : c.gm->poleList) EXPECT_TRUE(finite(p)) << level;
    for (const auto* list : {&c.course->leftTreeList, &c.course->rightTreeList, &c.course->obstacleList})
      for (const Obstacle* o : *list) EXPECT_TRUE(finite(o)) << level;
    for (const CliffController* cliff : c.course->cliffList) EXPECT_TRUE(finite(cliff)) << level;
  }
}

// --- The centre line --------------------------------------------------------------------------------

// The centre line runs from the passing side of a gate to the passing side of the next, and on past the
// first and last gates.
TEST(ProcGenTest, TheCentreLineRunsAlongThePassingSides) {
  CourseScene c;
  EXPECT_EQ(c.course->GetXFromY(-5.0f), 0.0f) << "no gates";
  c.AddGate(FlagColour::red, 0.0f, -10.0f);
  EXPECT_EQ(c.course->GetXFromY(-5.0f), 0.0f) << "a single gate";
  c.AddGate(FlagColour::blue, 6.0f, -20.0f);
  c.AddGate(FlagColour::red, -4.0f, -30.0f);
  c.AddGate(FlagColour::finish, -4.0f, -48.0f);
  struct Case {
    float y, x;
    glm::vec2 upper;
  };
  const Case cases[] = {
      {-10.0f, -1.0f, {0.0f, -10.0f}},   // left of the red flag
      {-15.0f, 3.0f, {0.0f, -10.0f}},    // half way to the right of the blue one
      {0.0f, -9.0f, {0.0f, -10.0f}},     // above the first gate, the line goes on
      {-20.0f, 7.0f, {0.0f, -10.0f}},    // at the blue flag, still the first pair
      {-25.0f, 1.0f, {6.0f, -20.0f}},    // right of blue to left of red
      {-39.0f, -4.0f, {-4.0f, -30.0f}},  // left of red to the finish
      {-66.0f, -1.0f, {-4.0f, -30.0f}},  // below the finish, the last pair carries on
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.y);
    EXPECT_NEAR(c.course->GetXFromY(k.y), k.x, 1e-5f);
    EXPECT_EQ(c.course->exactUpperPolePos, k.upper);
  }
  c.course->GetXFromY(-35.0f);
  EXPECT_EQ(c.course->exactUpperUpperPolePos, glm::vec2(6.0f, -20.0f));
}

// --- Reproducibility --------------------------------------------------------------------------------

// The same row and seed lay the same course, every object in the same place, whatever was laid before;
// another seed lays another course.
TEST(ProcGenTest, TheSameSeedLaysTheSameCourse) {
  for (const Mountain mountain : {Mountain::story, Mountain::challenge}) {
    SCOPED_TRACE(static_cast<int>(mountain));
    std::vector<std::string> first;
    {
      CourseScene c(mountain);
      c.Create(TYPICAL);
      first = c.Dump();
      EXPECT_GT(first.size(), 60u);
      Random::InitState(99);  // whatever the sequence was doing before
      c.Create(TYPICAL);
      EXPECT_EQ(c.Dump(), first);

      Row other = TYPICAL;
      other.seed = TYPICAL.seed + 1;
      c.Create(other);
      EXPECT_NE(c.Dump(), first);
    }
    CourseScene fresh(mountain);
    fresh.Create(TYPICAL);
    EXPECT_EQ(fresh.Dump(), first) << "a fresh game lays it the same";
  }
}

// --- Trees ------------------------------------------------------------------------------------------

// Trees stand on the 1/8 grid, halves going to the even eighth.
TEST(ProcGenTest, TreesSnapToTheNearestEighthWithHalvesToEven) {
  struct Case {
    float in, out;
  };
  const Case cases[] = {{1.0625f, 1.0f}, {1.1875f, 1.25f}, {-1.0625f, -1.0f}, {-1.1875f, -1.25f},
                        {0.3f, 0.25f},   {0.07f, 0.125f},  {2.0f, 2.0f},      {-0.0625f, 0.0f},
                        {0.0625f, 0.0f}, {0.1875f, 0.25f}, {7.93f, 7.875f}};
  for (const Case& k : cases) EXPECT_EQ(ProcGen::SnapToGrid(k.in), k.out) << k.in;

  CourseScene c;
  Random::InitState(1);
  Obstacle* tree = c.course->SpawnRandomTree({1.0625f, 1.1875f});
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(CourseScene::Pos(*tree), glm::vec2(1.0f, 1.25f));
  EXPECT_FLOAT_EQ(tree->transform().position().z, 0.125f) << "its depth follows its height";
  EXPECT_TRUE(tree->gameObject().GetComponent<BoxCollider2D>()->enabled()) << "a placed tree is solid";
}

// A random tree is one of the mountain's kinds, never the special tree.
TEST(ProcGenTest, RandomTreesAreTheMountainsKindsButNeverTheSpecialTree) {
  for (const Mountain mountain : {Mountain::story, Mountain::endless, Mountain::challenge}) {
    CourseScene c(mountain);
    const std::vector<Obstacle*>& kinds = mountain == Mountain::challenge ? c.gnarly : c.trees;
    std::vector<int> seen(kinds.size(), 0);
    for (int i = 0; i < 400; ++i) {
      Obstacle* tree = c.course->SpawnRandomTree({0.0f, static_cast<float>(-i)});
      ASSERT_NE(tree, nullptr);
      const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const Obstacle* k) {
        return k->gameObject().name() == tree->gameObject().name();
      });
      ASSERT_NE(kind, kinds.end()) << tree->gameObject().name();
      ++seen[static_cast<size_t>(kind - kinds.begin())];
    }
    for (size_t k = 0; k < 4 && k < kinds.size(); ++k) EXPECT_GT(seen[k], 0) << k;
    if (mountain != Mountain::challenge) {
      EXPECT_EQ(seen.back(), 0) << "the special tree";
    }
  }
}

// The corridor: trees on both sides all the way down to the finish, left ones left of the course's centre
// line and right ones right of it, and never a tree right beside the one placed before it.
TEST(ProcGenTest, CorridorTreesLineBothSidesDownToTheFinish) {
  for (int seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    CourseScene c;
    c.Create({seed, 12, 10, 30, 10, 25, 10.0f, 14.0f, 20.0f, 30.0f, 0, 0, 0, 0});
    const float finishY = CourseScene::Pos(*c.gm->poleList.back()).y;
    for (const auto* list : {&c.course->leftTreeList, &c.course->rightTreeList}) {
      const bool left = list == &c.course->leftTreeList;
      ASSERT_GT(list->size(), 30u);
      float lowest = 0.0f;
      for (size_t i = 1; i < list->size(); ++i) {
        const glm::vec2 p = CourseScene::Pos(*(*list)[i]);
        const float centre = c.course->GetXFromY(p.y);
        if (left) {
          EXPECT_LT(p.x, centre - 2.0f) << i;
        } else {
          EXPECT_GT(p.x, centre + 2.0f) << i;
        }
        lowest = std::min(lowest, p.y);
      }
      EXPECT_LT(lowest, finishY + 7.0f) << "the trees go down to the finish";
    }
    EXPECT_TRUE(c.course->obstacleList.empty());
  }
}

// With every obstacle weight 0 nothing stands in the corridor, yet the corridor has its trees.
TEST(ProcGenTest, NoWeightsNoObstaclesButTheCorridorStill) {
  CourseScene c;
  c.Create({21, 10, 10, 30, 10, 25, 8.0f, 12.0f, 5.0f, 8.0f, 0, 0, 0, 0});
  EXPECT_TRUE(c.course->obstacleList.empty());
  EXPECT_TRUE(c.course->cliffList.empty());
  EXPECT_GT(c.course->leftTreeList.size(), 20u);
  EXPECT_GT(c.course->rightTreeList.size(), 20u);
}

// On the challenge mountain's deer runs herds of one to three deer stand in the corridor, their trails
// leading back to the tree line they came from, and they flee away from it.
TEST(ProcGenTest, DeerHerdsStandInTheCorridorOnTheDeerRuns) {
  CourseScene c(Mountain::challenge);
  c.gm->currentLevel = 12;
  c.Create({31, 40, 10, 30, 10, 25, 12.0f, 16.0f, 20.0f, 30.0f, 0, 0, 0, 0});
  ASSERT_FALSE(c.course->deerList.empty());
  int left = 0, right = 0;
  for (const Deer* d : c.course->deerList) {
    EXPECT_TRUE(d->dir == 1 || d->dir == -1);
    const float centre = c.course->GetXFromY(d->spawnPos.y);
    if (d->dir == 1) {
      ++left;
      EXPECT_LT(d->spawnStartPos.x, centre) << "from the left tree line";
      EXPECT_GT(d->spawnPos.x, d->spawnStartPos.x + 7.0f - 2.0f);
    } else {
      ++right;
      EXPECT_GT(d->spawnStartPos.x, centre) << "from the right tree line";
      EXPECT_LT(d->spawnPos.x, d->spawnStartPos.x - 7.0f + 2.0f);
    }
    EXPECT_GE(d->spawnPos.y, d->spawnStartPos.y);
    EXPECT_LE(d->spawnPos.y, d->spawnStartPos.y + 1.0f + 2.0f * 2.0f);
  }
  EXPECT_GT(left + right, 0);

  c.gm->currentLevel = 13;
  c.Create({31, 40, 10, 30, 10, 25, 12.0f, 16.0f, 20.0f, 30.0f, 0, 0, 0, 0});
  EXPECT_LT(c.course->deerList.size(), 3u) << "elsewhere herds are rare";
}

// --- Obstacles --------------------------------------------------------------------------------------

// Obstacle trees keep out of the area from 11 below to 2 above each gate, 3 to either side.
TEST(ProcGenTest, ObstacleTreesKeepOutOfTheGatesLines) {
  size_t placed = 0;
  for (int seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    CourseScene c;
    c.Create({seed, 20, 5, 30, 6, 20, 10.0f, 14.0f, 4.0f, 8.0f, 0, 0, 1, 0});
    // A tree moves by at most 1/16 onto the grid.
    constexpr float GRID = 1.0f / 16.0f;
    for (const Obstacle* tree : c.course->obstacleList) {
      const glm::vec2 p = CourseScene::Pos(*tree);
      for (const Pole* gate : c.gm->poleList) {
        const glm::vec2 g = CourseScene::Pos(*gate);
        const bool inBox = p.x > g.x - 3.0f + GRID && p.x < g.x + 3.0f - GRID && p.y > g.y - 11.0f + GRID &&
                           p.y < g.y + 2.0f - GRID;
        EXPECT_FALSE(inBox) << p.x << " " << p.y << " by the gate at " << g.x << " " << g.y;
      }
      EXPECT_GT(p.y, CourseScene::Pos(*c.gm->poleList.back()).y);
    }
    placed += c.course->obstacleList.size();
  }
  EXPECT_GT(placed, 100u);
}

// Ice, deep snow and trees by weight; each patch clear of the gates, each placed above the last gate.
TEST(ProcGenTest, PatchesKeepClearOfTheGates) {
  struct Case {
    int ice, deep;
    float gateDistance;
    int gatesAllowed;
  };
  for (const Case& k : {Case{1, 0, 8.0f, 1}, Case{0, 1, 4.0f, 0}}) {
    CourseScene c;
    c.Create({41, 20, 5, 30, 10, 25, 10.0f, 14.0f, 4.0f, 8.0f, k.ice, k.deep, 0, 0});
    ASSERT_GT(c.course->obstacleList.size(), 10u);
    for (const Obstacle* patch : c.course->obstacleList) {
      EXPECT_TRUE(k.ice == 1 ? patch->isIcy : patch->isDeep);
      const glm::vec2 p = CourseScene::Pos(*patch);
      int close = 0;
      for (const Pole* gate : c.gm->poleList)
        if (glm::distance(p, CourseScene::Pos(*gate)) < k.gateDistance) ++close;
      EXPECT_LE(close, k.gatesAllowed) << p.x << " " << p.y;
    }
    if (k.ice == 1) {
      const float lastGate = CourseScene::Pos(*c.gm->poleList[c.gm->poleList.size() - 2]).y;
      for (const Obstacle* patch : c.course->obstacleList) EXPECT_GT(CourseScene::Pos(*patch).y, lastGate);
    }
  }
}

// On the story's strange-tree runs every obstacle tree stands alone and is the special tree, half sunk
// into the drawing order; the challenge mountain's run of the same number has its gnarly clusters.
TEST(ProcGenTest, TheStrangeTreeRunsHaveSingleSpecialTrees) {
  const Row row{51, 20, 5, 30, 10, 25, 10.0f, 14.0f, 60.0f, 60.0f, 0, 0, 1, 0};
  auto closestPair = [](const std::vector<Obstacle*>& list) {
    float closest = 1e9f;
    for (size_t i = 1; i < list.size(); ++i)
      closest = std::min(closest, glm::distance(CourseScene::Pos(*list[i - 1]), CourseScene::Pos(*list[i])));
    return closest;
  };
  {
    CourseScene story;
    story.gm->currentLevel = 480;
    story.Create(row);
    ASSERT_GT(story.course->obstacleList.size(), 2u);
    for (const Obstacle* tree : story.course->obstacleList) {
      EXPECT_EQ(tree->gameObject().name(), story.special->gameObject().name());
      const glm::vec3 p = tree->transform().position();
      EXPECT_EQ(p.z, ProcGen::SPECIAL_TREE_DEPTH);
      EXPECT_EQ(p.x, ProcGen::SnapToGrid(p.x));
      EXPECT_EQ(p.y, ProcGen::SnapToGrid(p.y));
    }
    EXPECT_GT(closestPair(story.course->obstacleList), 16.0f) << "one tree a cluster";
  }
  {
    CourseScene ordinary;
    ordinary.gm->currentLevel = 470;
    ordinary.Create(row);
    EXPECT_LT(closestPair(ordinary.course->obstacleList), 16.0f) << "clusters elsewhere";
    for (const Obstacle* tree : ordinary.course->obstacleList)
      EXPECT_NE(tree->gameObject().name(), ordinary.special->gameObject().name());
  }
  CourseScene challenge(Mountain::challenge);
  challenge.gm->currentLevel = 480;
  challenge.Create(row);
  ASSERT_FALSE(challenge.course->obstacleList.empty());
  for (const Obstacle* tree : challenge.course->obstacleList)
    EXPECT_EQ(tree->gameObject().name().rfind("gnarly", 0), 0u);
}

// The overlap pass: a solid obstacle less than sqrt(5) from a later solid one, or from a corridor tree,
// is hidden (and stays in the list); patches neither hide nor are hidden.
TEST(ProcGenTest, CrowdedSolidObstaclesAreHidden) {
  struct Case {
    const char* what;
    float apart;
    bool laterIsTree, laterIsIce, sideTree;
    bool earlierStays;
  };
  const Case cases[] = {
      {"two trees 2.0 apart", 2.0f, true, false, false, false},
      {"two trees 2.3 apart", 2.3f, true, false, false, true},
      {"a tree 2.0 above a corridor tree", 2.0f, false, false, true, false},
      {"a tree 2.3 above a corridor tree", 2.3f, false, false, true, true},
      {"a tree 1.0 above an ice patch", 1.0f, false, true, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CourseScene c;
    Obstacle& earlier = c.Place(*c.trees[0], 3.0f, -10.0f);
    c.course->obstacleList.push_back(&earlier);
    Obstacle* later = nullptr;
    if (k.laterIsTree || k.laterIsIce) {
      later = &c.Place(k.laterIsTree ? *c.trees[1] : *c.ice, 3.0f, -10.0f - k.apart);
      c.course->obstacleList.push_back(later);
    }
    if (k.sideTree) c.course->leftTreeList.push_back(&c.Place(*c.trees[2], 3.0f, -10.0f - k.apart));
    c.course->RemoveOverlaps();
    EXPECT_EQ(Active(&earlier), k.earlierStays);
    if (later != nullptr) {
      EXPECT_TRUE(Active(later)) << "the later one always stays";
    }
    EXPECT_EQ(c.course->obstacleList.front(), &earlier) << "hidden, not removed";
  }

  // An ice patch crowded by a tree stays.
  CourseScene c;
  Obstacle& patch = c.Place(*c.ice, 0.0f, 0.0f);
  c.course->obstacleList = {&patch, &c.Place(*c.trees[0], 0.5f, 0.0f)};
  c.course->RemoveOverlaps();
  EXPECT_TRUE(Active(&patch));
}

// --- Clearing ---------------------------------------------------------------------------------------

// Laying the next run: the finish line of the run just left goes at once, its gates stay in view until
// the run after; its trees and obstacles likewise.
TEST(ProcGenTest, ClearingLeavesThePreviousGatesUntilTheNextClear) {
  CourseScene c;
  c.Create(TYPICAL);
  const std::vector<Pole*> first = c.gm->poleList;
  const std::vector<Obstacle*> firstLeft = c.course->leftTreeList;
  const std::vector<Obstacle*> firstObstacles = c.course->obstacleList;
  ASSERT_FALSE(firstObstacles.empty());

  c.course->ClearOldLevel();
  EXPECT_TRUE(c.gm->poleList.empty());
  EXPECT_TRUE(c.course->leftTreeList.empty());
  EXPECT_TRUE(c.course->rightTreeList.empty());
  EXPECT_TRUE(c.course->obstacleList.empty());
  EXPECT_TRUE(c.course->birdTreeList.empty());
  EXPECT_FALSE(Active(first.back())) << "the finish line is recycled at once";
  EXPECT_EQ(c.course->oldPoleList, std::vector<Pole*>(first.begin(), first.end() - 1));
  for (size_t i = 0; i + 1 < first.size(); ++i) EXPECT_TRUE(Active(first[i])) << i;
  EXPECT_EQ(c.course->oldLeftTreeList, firstLeft);
  for (const Obstacle* tree : firstLeft) EXPECT_TRUE(Active(tree));

  c.course->ClearOldLevel();
  for (const Pole* gate : first) EXPECT_FALSE(ObjectPool::IsSpawned(gate->gameObject()));
  for (const Obstacle* tree : firstLeft) EXPECT_FALSE(ObjectPool::IsSpawned(tree->gameObject()));
  for (const Obstacle* o : firstObstacles) EXPECT_FALSE(ObjectPool::IsSpawned(o->gameObject()));
  EXPECT_TRUE(c.course->oldPoleList.empty());
  EXPECT_TRUE(c.course->oldLeftTreeList.empty());
  EXPECT_TRUE(c.course->oldRightTreeList.empty());
  EXPECT_TRUE(c.course->oldObstacleList.empty());

  // The next run reuses what went back to the pools.
  c.PutSkier(0.0f, -400.0f);
  c.Create(TYPICAL);
  EXPECT_EQ(c.gm->poleList.size(), static_cast<size_t>(TYPICAL.numOfFlags + 1));
  for (const Pole* gate : c.gm->poleList) EXPECT_TRUE(Active(gate));
}

// Going straight on to the next run: the run above goes back to the pools but for its last 4 corridor
// trees of each side and its last 4 obstacles, which now stand first in the new run's lists, nearest
// the junction first.
TEST(ProcGenTest, ClearingAboveKeepsTheJunctionsLastFourOfEachList) {
  CourseScene c;
  c.Create(TYPICAL);
  const std::vector<Pole*> firstGates(c.gm->poleList.begin(), c.gm->poleList.end() - 1);
  const std::vector<Obstacle*> firstLeft = c.course->leftTreeList;
  const std::vector<Obstacle*> firstRight = c.course->rightTreeList;
  const std::vector<Obstacle*> firstObstacles = c.course->obstacleList;
  ASSERT_GT(firstObstacles.size(), 4u);

  c.PutSkier(CourseScene::Pos(*c.gm->poleList.back()).x, CourseScene::Pos(*c.gm->poleList.back()).y - 3.0f);
  c.Create(TYPICAL);
  const std::vector<Obstacle*> secondLeft = c.course->leftTreeList;
  const std::vector<Obstacle*> secondRight = c.course->rightTreeList;
  const std::vector<Obstacle*> secondObstacles = c.course->obstacleList;

  c.course->ClearLevelAbove();
  for (const Pole* gate : firstGates) EXPECT_FALSE(ObjectPool::IsSpawned(gate->gameObject()));
  EXPECT_TRUE(c.course->oldPoleList.empty());
  EXPECT_TRUE(c.course->oldLeftTreeList.empty());
  EXPECT_TRUE(c.course->oldRightTreeList.empty());
  EXPECT_TRUE(c.course->oldObstacleList.empty());
  EXPECT_TRUE(c.course->oldCliffList.empty());
  EXPECT_TRUE(c.course->oldDeerList.empty());

  struct Lists {
    const char* what;
    const std::vector<Obstacle*>& before;
    const std::vector<Obstacle*>& laid;
    const std::vector<Obstacle*>& now;
  };
  for (const Lists& l : {Lists{"left", firstLeft, secondLeft, c.course->leftTreeList},
                         Lists{"right", firstRight, secondRight, c.course->rightTreeList},
                         Lists{"obstacles", firstObstacles, secondObstacles, c.course->obstacleList}}) {
    SCOPED_TRACE(l.what);
    ASSERT_EQ(l.now.size(), l.laid.size() + 4);
    const size_t n = l.before.size();
    const std::vector<Obstacle*> front(l.now.begin(), l.now.begin() + 4);
    EXPECT_EQ(front,
              (std::vector<Obstacle*>{l.before[n - 1], l.before[n - 2], l.before[n - 3], l.before[n - 4]}));
    EXPECT_EQ(std::vector<Obstacle*>(l.now.begin() + 4, l.now.end()), l.laid);
    for (size_t i = 0; i + 4 < n; ++i) {
      // Gone back to the pool, unless the new run took it out again.
      const bool reused = std::find(l.laid.begin(), l.laid.end(), l.before[i]) != l.laid.end();
      EXPECT_EQ(ObjectPool::IsSpawned(l.before[i]->gameObject()), reused) << i;
    }
  }

  // A list shorter than 4 is kept whole.
  c.course->ClearOldLevel();
  c.course->oldObstacleList.resize(2);
  const std::vector<Obstacle*> two = c.course->oldObstacleList;
  c.course->ClearLevelAbove();
  EXPECT_EQ(c.course->obstacleList, (std::vector<Obstacle*>{two[1], two[0]}));
}

// On a retry every deer of the run is back on its spot, grazing.
TEST(ProcGenTest, ARetryPutsTheDeerBack) {
  CourseScene c(Mountain::challenge);
  c.gm->currentLevel = 12;
  c.Create({31, 40, 10, 30, 10, 25, 12.0f, 16.0f, 20.0f, 30.0f, 0, 0, 0, 0});
  ASSERT_FALSE(c.course->deerList.empty());
  for (Deer* d : c.course->deerList) {
    d->currentState = Deer::FLEEING;
    d->transform().SetPosition({d->spawnPos.x + 30.0f, d->spawnPos.y, 0.0f});
  }
  c.course->ResetDeers();
  for (const Deer* d : c.course->deerList) {
    EXPECT_EQ(d->currentState, Deer::GRAZING);
    EXPECT_EQ(CourseScene::Pos(*d), d->spawnPos);
  }
}

// --- Birds and pools --------------------------------------------------------------------------------

// Birds leave a tree once the skier is within the tree's flush distance of the point 14 above it, once.
TEST(ProcGenTest, BirdsLeaveTheirTreeAsTheSkierComesNear) {
  CourseScene c;
  Obstacle& tree = c.Place(*c.trees[0], 0.0f, -30.0f);
  c.course->birdTreeList = {&tree};
  tree.birdNumber = 2;
  tree.birdDist = 5.0f;
  tree.spawning = false;
  struct Case {
    glm::vec2 skier;
    bool flushed;
  };
  for (const Case& k :
       {Case{{0.0f, -10.0f}, false}, Case{{4.0f, -13.0f}, false}, Case{{3.0f, -13.0f}, true}}) {
    c.PutSkier(k.skier.x, k.skier.y);
    c.course->Update();
    EXPECT_EQ(tree.spawning, k.flushed) << k.skier.x << " " << k.skier.y;
  }
  Obstacle& empty = c.Place(*c.trees[1], 3.0f, -30.0f);
  empty.birdNumber = 0;
  empty.birdDist = 5.0f;
  c.course->birdTreeList = {&empty};
  c.course->Update();
  EXPECT_FALSE(empty.spawning) << "a tree without birds stays quiet";
}

// The generator gives its flags, the first four trees, the patches, the finish line and the cliff their
// pools when it is created.
TEST(ProcGenTest, ThePoolsAreMadeWhenTheGeneratorIsCreated) {
  CourseScene c;
  for (const Component* original : std::vector<const Component*>{
           c.red, c.blue, c.finish, c.ice, c.deep, c.cliff, c.trees[0], c.trees[1], c.trees[2], c.trees[3]})
    EXPECT_TRUE(ObjectPool::HasPool(original->gameObject())) << original->gameObject().name();
  EXPECT_FALSE(ObjectPool::HasPool(c.special->gameObject()));
}

// --- Endless ----------------------------------------------------------------------------------------

// An endless slope: the generator with the story table it borrows shapes from, the endings' best-run
// marker and the saved bests.
class EndlessScene : public CourseScene {
 public:
  EndlessScene() : CourseScene(Mountain::endless) {
    Scene& s = engine.scene();
    LogCapture quiet;  // the loader has no table files of its own here
    LevelLoader& loader = s.CreateObject("levels").AddComponent<LevelLoader>();
    // The nine borrowed rows, all one shape.
    loader.levelDetails.assign(400, LevelLoader::Row{});
    for (LevelLoader::Row& r : loader.levelDetails)
      r = {7, 10, 5, 20, 10, 20, 9.0f, 13.0f, 20.0f, 30.0f, 1, 1, 1, 1, 1.0f, 0.0f, 0.0f};
    endings = &s.CreateObject("endings").AddComponent<EndingManager>();
    marker = &s.CreateObject("best run line");
    endings->endlessBestRunLine = Handle<SceneObject>(*marker);
    progress = &s.CreateObject("progress").AddComponent<ProgressManager>();
  }

  EndingManager* endings = nullptr;
  SceneObject* marker = nullptr;
  ProgressManager* progress = nullptr;
  FakeClock clock{1700000000};
};

// The first batch starts at the skier with no time line: 6, 8 or 10 gates, and its gold-time base,
// scaled by depth, joins the clock's 5 seconds.
TEST(ProcGenTest, TheFirstEndlessBatchStartsAtTheSkierAndFillsTheClock) {
  for (int ms = 0; ms < 1000; ms += 250) {
    SCOPED_TRACE(ms);
    EndlessScene c;
    c.clock.SetMilliseconds(1700000000000LL + ms);
    c.course->CreateEndlessLevel(false);
    const std::vector<Pole*>& poles = c.gm->poleList;
    ASSERT_TRUE(poles.size() == 6 || poles.size() == 8 || poles.size() == 10) << poles.size();
    float par = 0.0f;
    for (size_t i = 0; i < poles.size(); ++i) {
      EXPECT_EQ(poles[i]->colour, i % 2 == 0 ? FlagColour::red : FlagColour::blue);
      par += poles[i]->timeExtensionValue;
    }
    EXPECT_NEAR(c.course->APlusTime, par * 0.87f, 1e-4f) << "at the top a batch is worth 0.87 of its flags";
    EXPECT_NEAR(c.gm->raceTime, 5.0f + c.course->APlusTime, 1e-4f);
    EXPECT_FALSE(c.course->nextSegIsGeneric) << "the first batch took a fresh shape";
  }
}

// Each later batch recycles what the skier left behind, then begins with its time line below the last
// gate and its first gate beyond it; the line carries the batch's own scaled par. Shapes alternate.
TEST(ProcGenTest, LaterEndlessBatchesOpenWithTheirTimeLine) {
  EndlessScene c;
  c.course->CreateEndlessLevel(false);
  for (int batch = 0; batch < 4; ++batch) {
    SCOPED_TRACE(batch);
    const bool generic = c.course->nextSegIsGeneric;
    const Pole* last = c.gm->poleList.back();
    const glm::vec2 from = CourseScene::Pos(*last);
    c.PutSkier(from.x, from.y + 100.0f);
    const size_t before = c.gm->poleList.size();
    c.clock.AdvanceMilliseconds(137);
    c.course->GenerateNextBatchOfEndless(false);
    EXPECT_NE(c.course->nextSegIsGeneric, generic);
    const std::vector<Pole*>& poles = c.gm->poleList;
    const auto line = std::find(poles.begin(), poles.end(), last) + 1;
    ASSERT_LT(line, poles.end());
    EXPECT_EQ((*line)->colour, FlagColour::finish);
    const glm::vec2 at = CourseScene::Pos(**line);
    EXPECT_EQ(at.x, from.x);
    EXPECT_GE(from.y - at.y, 10.0f * std::cos(20.0f * 3.14159265f / 180.0f) - 1e-3f);
    EXPECT_LE(from.y - at.y, 15.0f);
    EXPECT_EQ((*line)->timeExtensionValue, c.course->APlusTime);
    EXPECT_GT(c.course->APlusTime, 0.0f);
    const size_t added = static_cast<size_t>(poles.end() - line);
    EXPECT_TRUE(added == 7 || added == 9 || added == 11) << added;
    EXPECT_LE(poles.size(), before + added);
    for (const Pole* p : poles) EXPECT_LE(CourseScene::Pos(*p).y, from.y + 100.0f + 61.0f);
  }
}

// Hard-core batches never hold deep snow.
TEST(ProcGenTest, HardCoreBatchesHaveNoDeepSnow) {
  EndlessScene c;
  // The borrowed rows have none either, so every batch can be looked at.
  for (LevelLoader::Row& r : LevelLoader::Instance()->levelDetails)
    r[LevelLoader::CHANCE_OF_DEEP_SNOW] = 0.0f;
  c.course->CreateEndlessLevel(true);
  size_t obstacles = 0;
  for (int batch = 0; batch < 12; ++batch) {
    const glm::vec2 last = CourseScene::Pos(*c.gm->poleList.back());
    c.PutSkier(last.x, last.y + 100.0f);
    c.clock.AdvanceMilliseconds(71);
    c.course->GenerateNextBatchOfEndless(false);
    for (const Obstacle* o : c.course->obstacleList) EXPECT_FALSE(o->isDeep);
    obstacles += c.course->obstacleList.size();
  }
  EXPECT_GT(obstacles, 0u);
}

// Recycling above a height takes the gates, trees, obstacles and cliffs above it from the front of their
// lists and keeps whatever stands exactly at it; passed gates come off the pass count.
TEST(ProcGenTest, RecyclingAboveAHeightKeepsWhatStandsAtIt) {
  EndlessScene c;
  Pole& high = c.AddGate(FlagColour::red, 0.0f, -10.0f);
  Pole& atLine = c.AddGate(FlagColour::blue, 2.0f, -20.0f);
  c.AddGate(FlagColour::red, 0.0f, -30.0f);
  c.gm->polePassCount = 2;
  Obstacle& gone = c.Place(*c.trees[0], -5.0f, -19.0f);
  Obstacle& kept = c.Place(*c.trees[1], -5.0f, -20.0f);
  Obstacle& higherButBehind = c.Place(*c.trees[2], -5.0f, -5.0f);
  c.course->leftTreeList = {&gone, &kept, &higherButBehind};
  c.course->birdTreeList = {&gone, &kept};
  Obstacle& patch = c.Place(*c.ice, 0.0f, -15.0f);
  c.course->obstacleList = {&patch};

  c.course->RecycleUsedEndlessTrash(-20.0f);
  EXPECT_EQ(c.gm->poleList.front(), &atLine);
  EXPECT_EQ(c.gm->poleList.size(), 2u);
  EXPECT_EQ(c.gm->polePassCount, 1);
  EXPECT_FALSE(ObjectPool::IsSpawned(high.gameObject()));
  EXPECT_EQ(c.course->leftTreeList, (std::vector<Obstacle*>{&kept, &higherButBehind}))
      << "from the front only";
  EXPECT_FALSE(ObjectPool::IsSpawned(gone.gameObject()));
  EXPECT_EQ(c.course->birdTreeList, std::vector<Obstacle*>{&kept});
  EXPECT_TRUE(c.course->obstacleList.empty());
}

// The best run's marker goes across the slope at its depth once a batch reaches it, for a best past 200
// in the mode being played.
TEST(ProcGenTest, TheBestRunMarkerStandsAtTheBestDepth) {
  struct Case {
    int best, hardBest;
    bool crazy;
    bool moved;
  };
  for (const Case& k : {Case{150, 0, false, false}, Case{300, 0, false, true}, Case{0, 300, true, true},
                        Case{300, 0, true, false}, Case{0, 300, false, false}}) {
    SCOPED_TRACE(std::to_string(k.best) + " " + std::to_string(k.hardBest) + " " + std::to_string(k.crazy));
    EndlessScene c;
    c.progress->endlessBestDistance = k.best;
    c.progress->endlessHardBestDistance = k.hardBest;
    c.marker->transform().SetPosition({1.0f, 2.0f, 0.0f});
    c.course->CreateEndlessLevel(k.crazy);
    EXPECT_EQ(c.marker->transform().position(), glm::vec3(100.0f, 100.0f, 0.0f))
        << "out of the way at the start";
    bool reached = false;
    while (!reached && CourseScene::Pos(*c.gm->poleList.back()).y > -600.0f) {
      const glm::vec2 last = CourseScene::Pos(*c.gm->poleList.back());
      c.PutSkier(last.x, last.y + 100.0f);
      c.clock.AdvanceMilliseconds(53);
      c.course->GenerateNextBatchOfEndless(false);
      reached = c.marker->transform().position().y != 100.0f;
    }
    EXPECT_EQ(reached, k.moved);
    if (k.moved) {
      EXPECT_EQ(c.marker->transform().position().y, -300.0f);
      EXPECT_NEAR(c.marker->transform().position().x, c.course->GetXFromY(-300.0f), 1e-3f);
    }
  }
}

}  // namespace
}  // namespace fl
