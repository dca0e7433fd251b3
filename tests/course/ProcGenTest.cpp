#include "course/ProcGen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
#include "race/GM.h"
#include "race/Pole.h"
#include "skier/Player.h"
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
// of its own: flags, four pooled trees and the special tree, three gnarly trees, ice and deep snow, a cliff
// and a deer. The mountain is chosen per test.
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
    for (int i = 0; i < 3; ++i) gnarly.push_back(MakeTree(s, "gnarly tree " + std::to_string(i)));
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
      return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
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
  CourseScene c;
  c.PutSkier(4.0f, -30.0f);
  c.Create({9, 0, 10, 20, 10, 20, 10.0f, 14.0f, 20.0f, 30.0f, 1, 1, 1, 1});
  ASSERT_EQ(c.gm->poleList.size(), 1u);
  const Pole& line = *c.gm->poleList.front();
  EXPECT_EQ(line.colour, FlagColour::finish);
  EXPECT_EQ(CourseScene::Pos(line), glm::vec2(4.0f, -170.0f));
  EXPECT_NEAR(c.course->APlusTime, 140.0f * 0.017f + 0.93f, 1e-5f);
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

}  // namespace
}  // namespace fl
