#include "world/CliffController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ObjectPool.h"
#include "foundation/ObjectPoolExtensions.h"
#include "skier/Player.h"
#include "world/CliffTile.h"
#include "world/GameLayers.h"

namespace fl {
namespace {

constexpr float TILE = 0.33f;

// A pooled cliff as the course generator gets one: the controller with its lip along the top, its body on
// a child, and a pooled tile template whose pictures are named after their list and entry.
class CliffControllerTest : public ::testing::Test {
 protected:
  CliffControllerTest() {
    engine.SetPhysics(&physics);
    Scene& s = engine.scene();
    tileTemplate = &s.CreateTemplate("tile");
    auto& renderer = tileTemplate->AddComponent<SpriteRenderer>();
    CliffTile& tile = tileTemplate->AddComponent<CliffTile>();
    tile.spriteRenderer = &renderer;
    for (int e = 0; e < CliffTile::TILE_CODES; ++e) {
      tile.cliffSprites[e] = Named("light " + std::to_string(e));
      tile.darkCliffSprites[e] = Named("dark " + std::to_string(e));
    }
    ObjectPool::CreatePool(tileTemplate, 0);

    cliffTemplate = &s.CreateTemplate("cliff");
    auto& lip = cliffTemplate->AddComponent<EdgeCollider2D>();
    lip.isTrigger = true;
    SceneObject& body = s.CreateObject("body", &cliffTemplate->transform());
    auto& polygon = body.AddComponent<PolygonCollider2D>();
    polygon.isTrigger = true;
    CliffController& c = cliffTemplate->AddComponent<CliffController>();
    c.cliffTileTemplate = tileTemplate;
    c.topLip = &lip;
    c.obstacleObject = &polygon;
    ObjectPool::CreatePool(cliffTemplate, 0);
  }

  static CliffTile::SpriteRef Named(const std::string& name) {
    return std::make_shared<const Sprite>(name, nullptr, glm::ivec4(0, 0, 4, 4), glm::vec2(0.5f), 100.0f);
  }

  CliffController& Spawn(glm::vec3 at = {0.0f, 0.0f, 0.0f}) {
    CliffController* c =
        ObjectPoolExtensions::Spawn(*cliffTemplate->GetComponent<CliffController>(), nullptr, at);
    EXPECT_NE(c, nullptr);
    return *c;
  }
  CliffController& Grow(int seed, int dir, glm::vec3 at = {0.0f, 0.0f, 0.0f}) {
    CliffController& c = Spawn(at);
    Random::InitState(seed);
    c.Init(dir);
    return c;
  }

  // A tile's cell on the grid, read back from where it stands under the controller.
  static glm::ivec2 Cell(const CliffTile& t) {
    const glm::vec3 p = t.transform().localPosition();
    return {static_cast<int>(std::lround(std::fabs(p.x) / TILE)), static_cast<int>(std::lround(p.y / TILE))};
  }
  // A tile no other tile of the band stands above or below, so it alone is nearest to its own x.
  static bool AloneInItsColumn(const CliffController& c, int k) {
    for (int i = 0; i < static_cast<int>(c.cliffList.size()); ++i)
      if (i != k && Cell(*c.cliffList[i]).x == Cell(*c.cliffList[k]).x) return false;
    return true;
  }
  // The first tile of rank `rank` standing alone in its column, or -1.
  static int TileOfRank(const CliffController& c, int rank) {
    for (int k = 0; k < static_cast<int>(c.cliffList.size()); ++k)
      if (c.cliffList[k]->size == rank && AloneInItsColumn(c, k)) return k;
    return -1;
  }

  Engine engine;
  PhysicsWorld physics{engine.scene()};
  SceneObject* tileTemplate = nullptr;
  SceneObject* cliffTemplate = nullptr;
};

std::vector<std::pair<int, int>> SeedsAndDirections() {
  std::vector<std::pair<int, int>> cases;
  for (int seed = 1; seed <= 30; ++seed) cases.push_back({seed * 7919, seed % 2 == 0 ? 1 : -1});
  return cases;
}

TEST_F(CliffControllerTest, TheBandWandersAcrossTheSlopeOneCellAtATime) {
  for (auto [seed, dir] : SeedsAndDirections()) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " dir " + std::to_string(dir));
    Random::InitState(seed);
    const int expectedHeight = Random::Range(5, 10);  // the first draw of a band
    CliffController& c = Grow(seed, dir);
    EXPECT_EQ(c.pixelHeight, expectedHeight);
    const auto& tiles = c.cliffList;
    ASSERT_GE(tiles.size(), 20u);
    EXPECT_EQ(tiles[0]->transform().localPosition(), glm::vec3(0.0f, 12 * TILE, 0.0f));

    std::set<std::pair<int, int>> cells;
    for (size_t k = 0; k < tiles.size(); ++k) {
      const glm::vec3 p = tiles[k]->transform().localPosition();
      const glm::ivec2 cell = Cell(*tiles[k]);
      EXPECT_NEAR(p.x, static_cast<float>(cell.x * dir) * TILE, 1e-4f) << k;
      EXPECT_NEAR(p.y, static_cast<float>(cell.y) * TILE, 1e-4f) << k;
      EXPECT_TRUE(cell.x == 0 || p.x * static_cast<float>(dir) > 0.0f) << k;  // on the side it grows to
      EXPECT_GE(cell.y, 0);
      EXPECT_LT(cell.y, CliffController::GRID_ROWS);
      EXPECT_LT(cell.x, CliffController::GRID_COLUMNS);
      EXPECT_TRUE(cells.insert({cell.x, cell.y}).second) << "two tiles in one cell at " << k;
      EXPECT_EQ(c.grid[cell.x][cell.y], tiles[k]);
      EXPECT_EQ(tiles[k]->transform().parent(), &c.transform());
      if (k > 0) {
        const glm::ivec2 step = cell - Cell(*tiles[k - 1]);
        const bool across = step == glm::ivec2(1, 0);
        const bool upOrDown = step.x == 0 && std::abs(step.y) == 1;
        EXPECT_TRUE(across || upOrDown) << "tile " << k << " steps " << step.x << "," << step.y;
      }
    }
  }
}

TEST_F(CliffControllerTest, TheFaceRisesFromNothingAndFallsBackOneRankAtATime) {
  for (auto [seed, dir] : SeedsAndDirections()) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    CliffController& c = Grow(seed, dir);
    const auto& tiles = c.cliffList;
    ASSERT_GE(tiles.size(), 20u);
    EXPECT_EQ(tiles[0]->size, 0);
    EXPECT_EQ(tiles[1]->size, 1);
    EXPECT_EQ(tiles[tiles.size() - 1]->size, 0);
    EXPECT_EQ(tiles[tiles.size() - 2]->size, 1);
    for (size_t k = 0; k < tiles.size(); ++k) {
      const CliffTile& t = *tiles[k];
      EXPECT_GE(t.size, 0);
      EXPECT_LE(t.size, c.pixelHeight) << k;
      if (k > 0) {
        EXPECT_LE(std::abs(t.size - tiles[k - 1]->size), 1) << k;
      }
      // The picture is the rank's, in the tile's shade.
      EXPECT_EQ(t.spriteNum / 8, t.size) << k;
      EXPECT_LE(t.spriteNum % 8, 6) << k;
      const std::string list = t.isDark ? "dark " : "light ";
      EXPECT_EQ(t.gameObject().GetComponent<SpriteRenderer>()->sprite->name(),
                list + std::to_string(87 - t.spriteNum))
          << k;
    }
  }
}

TEST_F(CliffControllerTest, TheFaceRisesQuicklyWhileLowAndSlowlyAsItGrowsAtBothEnds) {
  // From either end of the band, a face of rank r holds for floor(r / 1.5) + 1 tiles on average before it
  // rises: 1 tile at ranks 0 and 1, 2 at rank 2, 3 at ranks 3 and 4, 4 at rank 5.
  const std::vector<float> expected = {1.0f, 1.0f, 2.0f, 3.0f, 3.0f, 4.0f};
  struct Runs {
    std::vector<int> count = std::vector<int>(6, 0);
    std::vector<int> tiles = std::vector<int>(6, 0);
    // The runs of a rising face, each ended by a rise to the next rank.
    void Add(const std::vector<int>& ranks) {
      const int n = static_cast<int>(ranks.size());
      for (int k = 0; k < n;) {
        const int rank = ranks[k];
        int end = k;
        while (end < n && ranks[end] == rank) ++end;
        if (end >= n || ranks[end] != rank + 1) break;
        if (rank < static_cast<int>(count.size())) {
          count[rank] += 1;
          tiles[rank] += end - k;
        }
        k = end;
      }
    }
  };
  Runs rising, falling;
  int longest = 0;
  const int bands = 300;
  for (int seed = 1; seed <= bands; ++seed) {
    CliffController& c = Grow(seed, 1);
    std::vector<int> ranks;
    for (const CliffTile* t : c.cliffList) ranks.push_back(t->size);
    longest = std::max(longest, static_cast<int>(ranks.size()));
    // Rising, then level, then falling: never up again once it has come down.
    bool down = false;
    for (size_t k = 1; k < ranks.size(); ++k) {
      if (ranks[k] < ranks[k - 1]) down = true;
      EXPECT_FALSE(down && ranks[k] > ranks[k - 1]) << "seed " << seed << " rises again at tile " << k;
    }
    rising.Add(ranks);
    falling.Add(std::vector<int>(ranks.rbegin(), ranks.rend()));
    c.RecycleCliff();
  }
  for (const Runs* runs : {&rising, &falling}) {
    SCOPED_TRACE(runs == &rising ? "rising end" : "falling end");
    for (size_t rank = 0; rank < expected.size(); ++rank) {
      ASSERT_GT(runs->count[rank], bands / 2) << rank;
      const float mean = static_cast<float>(runs->tiles[rank]) / static_cast<float>(runs->count[rank]);
      EXPECT_NEAR(mean, expected[rank], 0.5f) << "rank " << rank;
    }
  }
  // The walk never runs off its grid.
  EXPECT_LT(longest, CliffController::GRID_COLUMNS * 2);
}

TEST_F(CliffControllerTest, TheSameSeedGrowsTheSameBand) {
  auto describe = [](const CliffController& c) {
    std::vector<int> d{c.pixelHeight};
    for (const CliffTile* t : c.cliffList) {
      const glm::ivec2 cell = Cell(*t);
      d.insert(d.end(), {cell.x, cell.y, t->spriteNum, t->isDark ? 1 : 0});
    }
    return d;
  };
  CliffController& a = Grow(42, 1);
  const Random::State afterA = Random::GetState();
  CliffController& b = Grow(42, 1);
  EXPECT_EQ(Random::GetState(), afterA);  // the course's later draws come out the same
  EXPECT_EQ(describe(a), describe(b));
  EXPECT_NE(describe(a), describe(Grow(43, 1)));
}

TEST_F(CliffControllerTest, TheLipRunsAlongTheTopAndTheBodyUnderTheFace) {
  for (auto [seed, dir] : SeedsAndDirections()) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Placed away from the origin: the collider points stay relative to the cliff.
    CliffController& c = Grow(seed, dir, {6.0f, -40.0f, 0.0f});
    const auto& tiles = c.cliffList;
    const int n = static_cast<int>(tiles.size());
    auto at = [&](int k, float tilesAbove) {
      const glm::vec3 p = tiles[k]->transform().localPosition();
      return glm::vec2(p.x + 0.165f, p.y + tilesAbove * TILE);
    };
    const std::vector<glm::vec2>& lip = c.topLip->points;
    ASSERT_EQ(static_cast<int>(lip.size()), n);
    for (int k = 0; k < n; ++k) {
      EXPECT_NEAR(lip[k].x, at(k, 4.0f).x, 1e-4f) << k;
      EXPECT_NEAR(lip[k].y, at(k, 4.0f).y, 1e-4f) << k;
    }
    const std::vector<glm::vec2>& body = c.obstacleObject->points;
    ASSERT_EQ(static_cast<int>(body.size()), 2 * (n - 6));
    for (int i = 0; i < n - 6; ++i) {
      const glm::vec2 top = at(3 + i, 2.0f);
      const int back = n - 4 - i;
      const glm::vec2 foot = at(back, 4.0f - static_cast<float>(tiles[back]->size));
      EXPECT_NEAR(body[i].x, top.x, 1e-4f) << i;
      EXPECT_NEAR(body[i].y, top.y, 1e-4f) << i;
      EXPECT_NEAR(body[n - 6 + i].x, foot.x, 1e-4f) << i;
      EXPECT_NEAR(body[n - 6 + i].y, foot.y, 1e-4f) << i;
    }
  }
}

TEST_F(CliffControllerTest, ShadingFollowsTheStepsFromLeftToRight) {
  struct Row {
    std::vector<float> heights;
    std::vector<bool> dark;
  };
  const std::vector<Row> rows = {
      {{}, {}},
      {{3.0f}, {true}},
      {{2.0f, 2.0f, 2.0f, 2.0f, 2.0f}, {true, true, true, true, true}},  // flat ground: dark all along
      {{4.0f, 3.0f, 3.0f, 3.0f}, {true, false, false, false}},           // a step down lights the rest
      {{4.0f, 3.0f, 3.0f, 4.0f, 4.0f, 5.0f, 4.0f}, {true, false, false, true, true, true, false}},
      {{0.0f, 1.0f, 2.0f, 1.0f, 1.0f, 2.0f}, {true, true, true, false, false, true}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(CliffController::ShadeLeftToRight(r.heights), r.dark) << r.heights.size() << " tiles";
  }
}

TEST_F(CliffControllerTest, ABandIsShadedAsItLiesOnScreen) {
  for (auto [seed, dir] : SeedsAndDirections()) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " dir " + std::to_string(dir));
    CliffController& c = Grow(seed, dir);
    // A band growing to the left is seen from its last tile to its first.
    std::vector<const CliffTile*> seen(c.cliffList.begin(), c.cliffList.end());
    if (dir < 0) std::reverse(seen.begin(), seen.end());
    for (size_t i = 1; i < seen.size(); ++i)
      EXPECT_LE(seen[i - 1]->transform().position().x, seen[i]->transform().position().x + 1e-4f) << i;
    EXPECT_TRUE(seen[0]->isDark);
    for (size_t i = 1; i < seen.size(); ++i) {
      const float y = seen[i]->transform().position().y;
      const float before = seen[i - 1]->transform().position().y;
      if (y < before) {
        EXPECT_FALSE(seen[i]->isDark) << i << ": a face falling to the right is lit";
      } else if (y > before) {
        EXPECT_TRUE(seen[i]->isDark) << i << ": a face rising to the right is in shadow";
      } else {
        EXPECT_EQ(seen[i]->isDark, seen[i - 1]->isDark) << i;
      }
    }
  }
}

TEST_F(CliffControllerTest, ATreeStandsOnTheCliffOnlyCloseBesideAndAboveTheFace) {
  for (int dir : {1, -1}) {
    SCOPED_TRACE("dir " + std::to_string(dir));
    CliffController& c = Grow(17, dir, {0.0f, -40.0f, 0.0f});
    const glm::vec3 first = c.cliffList[0]->transform().position();
    EXPECT_EQ(first.x, 0.0f);
    // Beside the end the band grew from (rank 0: from 2 to 6 tiles above the tile).
    const float outside = static_cast<float>(-dir);
    const float y = first.y + 1.0f;
    EXPECT_TRUE(c.CheckCollide({outside * 0.65f, y}));
    EXPECT_FALSE(c.CheckCollide({outside * 0.66f, y}));

    // Over the tallest face the cliff reaches from its foot to 6 tiles above the tile, both ends left out.
    int tallest = -1;
    for (int rank = c.pixelHeight; rank >= 3 && tallest < 0; --rank) tallest = TileOfRank(c, rank);
    ASSERT_GE(tallest, 0);
    const glm::vec3 t = c.cliffList[tallest]->transform().position();
    const float foot = t.y + TILE * static_cast<float>(2 - c.cliffList[tallest]->size);
    const float top = t.y + 6.0f * TILE;
    struct Row {
      float y;
      bool collides;
    };
    for (const Row& r : std::vector<Row>{{foot - 0.01f, false},
                                         {foot + 0.01f, true},
                                         {t.y, true},
                                         {top - 0.01f, true},
                                         {top + 0.01f, false}}) {
      EXPECT_EQ(c.CheckCollide({t.x, r.y}), r.collides) << r.y - t.y << " above the tile";
    }

    // The course generator moves the cliff after growing it: the test follows the tiles.
    c.transform().SetPosition(c.transform().position() + glm::vec3(0.0f, -1.0f, 0.0f));
    EXPECT_FALSE(c.CheckCollide({t.x, top - 0.5f}));
    EXPECT_TRUE(c.CheckCollide({t.x, top - 1.5f}));
  }
  EXPECT_FALSE(Spawn().CheckCollide({0.0f, 4.0f}));  // no band, nothing to stand on
}

// The skier as the cliff meets it: a mover on the layer "Player" whose own steering is switched off.
// What a tree asks of the band, worked out the long way: the tile nearest in x (the first grown of those
// as near), then whether the point stands beside and above its face.
bool StandsOnTheBand(const CliffController& c, glm::vec2 p) {
  int nearest = -1;
  float best = 0.0f;
  for (int k = 0; k < static_cast<int>(c.cliffList.size()); ++k) {
    const float d = std::fabs(c.cliffList[k]->transform().position().x - p.x);
    if (nearest < 0 || d < best) {
      nearest = k;
      best = d;
    }
  }
  if (nearest < 0) return false;
  const glm::vec3 t = c.cliffList[nearest]->transform().position();
  if (!(std::fabs(t.x - p.x) < c.gridSize * 2.0f)) return false;
  return p.y > t.y + c.gridSize * static_cast<float>(2 - c.cliffList[nearest]->size) &&
         p.y < t.y + c.gridSize * 6.0f;
}

// The course asks hundreds of times while a cliff stands still, steps down past the gates, or grows
// again: every answer is the long way's, at tile centres, between tiles and where two are as near.
TEST_F(CliffControllerTest, EveryTreeQuestionGetsTheLongWaysAnswerWhereverTheBandStands) {
  CliffController& c = Grow(4242, -1, {3.0f, -40.0f, 0.0f});
  auto ask = [&](const char* where) {
    const glm::vec3 o = c.transform().position();
    int standing = 0;
    // The band reaches some 85 units to one side; steps of a sixth of a tile hit the tiles' own x, the
    // points halfway between and everything else.
    for (int i = -1600; i <= 1600; ++i) {
      const float x = o.x + static_cast<float>(i) * c.gridSize / 6.0f;
      for (float dy : {-1.0f, 1.0f, 2.5f, 3.5f, 4.5f, 5.5f, 7.0f, 9.0f}) {
        const glm::vec2 p(x, o.y + dy);
        const bool expected = StandsOnTheBand(c, p);
        ASSERT_EQ(c.CheckCollide(p), expected) << where << " at " << p.x << ", " << p.y;
        standing += expected ? 1 : 0;
      }
    }
    EXPECT_GT(standing, 0) << where;
  };
  ask("where it grew");
  for (int step = 0; step < 3; ++step) {
    c.transform().SetLocalPosition(c.transform().localPosition() - glm::vec3(0.0f, 1.0f, 0.0f));
    ask("stepped down");
  }
  c.transform().SetLocalPosition(c.transform().localPosition() + glm::vec3(2.5f, 0.0f, 0.0f));
  ask("moved across");
  Random::InitState(99);
  c.Init(1);
  ask("grown again the other way");
}

class CliffFallTest : public CliffControllerTest {
 protected:
  CliffFallTest() {
    skier = &engine.scene().CreateObject("skier");
    skier->layer = GameLayers::Player();
    skier->AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    skier->AddComponent<CircleCollider2D>().radius = 0.3f;
    shadow = &engine.scene().CreateObject("shadow", &skier->transform()).transform();
    player = &skier->AddComponent<Player>();
    player->shadow = shadow;
    player->SetEnabled(false);
  }

  // Skis over the lip above tile k and reports how far the skier then falls (0: no fall).
  float SkiOver(CliffController& c, int k, SceneObject& who) {
    player->falling = false;
    player->fallHeight = 0.0f;
    const glm::vec3 tile = c.cliffList[k]->transform().position();
    const float lip = tile.y + 4.0f * TILE;
    who.transform().SetPosition({tile.x + 0.05f, lip + 2.0f, 0.0f});
    Step();
    who.transform().SetPosition({tile.x + 0.05f, lip, 0.0f});
    Step();
    const float fall = player->falling ? player->fallHeight : 0.0f;
    who.transform().SetPosition({tile.x + 0.05f, lip - 5.0f, 0.0f});
    Step();
    return fall;
  }
  void Step() {
    physics.Step(0.02f);
    physics.DispatchContacts();
  }

  SceneObject* skier = nullptr;
  Transform* shadow = nullptr;
  Player* player = nullptr;
};

TEST_F(CliffFallTest, TheSkierFallsTheFaceUnderItAndAtLeastOneTile) {
  // A band whose face reaches rank 7 somewhere.
  CliffController* c = nullptr;
  int seven = -1;
  for (int seed = 1; seed < 200 && seven < 0; ++seed) {
    if (c != nullptr) c->RecycleCliff();
    c = &Grow(seed, seed % 2 == 0 ? 1 : -1, {3.0f, -20.0f, 0.0f});
    seven = TileOfRank(*c, 7);
  }
  ASSERT_GE(seven, 0);
  const int low = TileOfRank(*c, 1);
  ASSERT_GE(low, 0);
  struct Row {
    int tile;
    float fall;
  };
  for (const Row& r : std::vector<Row>{{0, 0.33f}, {low, 0.33f}, {seven, 2.31f}}) {
    SCOPED_TRACE("tile " + std::to_string(r.tile) + " of rank " + std::to_string(c->cliffList[r.tile]->size));
    EXPECT_FLOAT_EQ(SkiOver(*c, r.tile, *skier), r.fall);
    EXPECT_FLOAT_EQ(shadow->localPosition().y, -r.fall);  // the skier's ground is now below the face
  }

  // Anything else crossing the lip (a deer, a yeti) leaves the skier where it is.
  SceneObject& deer = engine.scene().CreateObject("deer");
  deer.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
  deer.AddComponent<CircleCollider2D>().radius = 0.3f;
  EXPECT_EQ(SkiOver(*c, seven, deer), 0.0f);
}

TEST_F(CliffControllerTest, ARecycledCliffGivesBackItsTilesAndGrowsAgain) {
  CliffController& c = Grow(8, 1, {2.0f, -10.0f, 0.0f});
  const std::vector<CliffTile*> grown = c.cliffList;
  c.RecycleCliff();
  EXPECT_TRUE(c.cliffList.empty());
  EXPECT_FALSE(c.gameObject().activeSelf());
  EXPECT_EQ(ObjectPool::CountPooled(*cliffTemplate), 1);
  EXPECT_EQ(ObjectPool::CountSpawned(*tileTemplate), 0);
  ASSERT_EQ(ObjectPool::CountPooled(*tileTemplate), static_cast<int>(grown.size()));
  // Last grown first.
  EXPECT_EQ(ObjectPool::GetPooled(*tileTemplate).front(), &grown.back()->gameObject());
  EXPECT_EQ(ObjectPool::GetPooled(*tileTemplate).back(), &grown.front()->gameObject());

  CliffController& again = Grow(9, -1, {-4.0f, -30.0f, 0.0f});
  EXPECT_EQ(&again, &c);  // the same controller, out of its pool
  const int n = static_cast<int>(again.cliffList.size());
  EXPECT_GE(n, CliffController::MIN_TILES);
  EXPECT_EQ(ObjectPool::CountSpawned(*tileTemplate), n);
  EXPECT_EQ(ObjectPool::CountPooled(*tileTemplate), std::max(0, static_cast<int>(grown.size()) - n));
  EXPECT_EQ(static_cast<int>(again.topLip->points.size()), n);
  for (const CliffTile* t : again.cliffList) {
    EXPECT_TRUE(t->gameObject().activeInHierarchy());
    EXPECT_EQ(t->transform().parent(), &again.transform());
    EXPECT_LE(t->transform().localPosition().x, 0.0f);
  }
}

TEST_F(CliffControllerTest, GrowingAgainInPlaceLeavesNoTilesBehind) {
  CliffController& c = Grow(21, 1);
  c.Init(-1);
  EXPECT_EQ(ObjectPool::CountSpawned(*tileTemplate), static_cast<int>(c.cliffList.size()));
}

TEST_F(CliffControllerTest, ACliffWithoutATileTemplateGrowsNothing) {
  CliffController& c = Spawn();
  c.cliffTileTemplate = nullptr;
  LogCapture capture;
  c.Init(1);
  EXPECT_TRUE(c.cliffList.empty());
  EXPECT_FALSE(c.CheckCollide({0.0f, 4.5f}));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "no tile template"));
}

}  // namespace
}  // namespace fl
