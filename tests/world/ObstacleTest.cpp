/*
 * Runs Obstacle inside a race scene with physics and checks what it does on contact, when it is
 * placed and when a tree's birds leave. Some tests pass a collider straight to OnTriggerEnter,
 * which isolates the rules; others move the skier or the yeti onto an obstacle and step the scene,
 * so that the physics reports entering and leaving. Between contacts the skier waits at (50, 50)
 * and the yeti at (100, 100), clear of the obstacles. Loops reuse one scene, so each pass has to
 * undo the last one: flags reset, old obstacle switched off, birds recycled.
 */
#include "world/Obstacle.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/ObjectPool.h"
#include "hazards/Bird.h"
#include "hazards/Chaser.h"
#include "race/RaceScene.h"
#include "world/GameLayers.h"

namespace fl {
namespace {

// The flags of an obstacle's template.
struct Kind {
  const char* name;
  bool solid = false, dear = false, cliff = false, icy = false, deep = false, tree = false, trap = false;
};

// The race slope with its physics: the skier carries a small contact collider on the "Player" layer (its own
// motion is off, a test puts it where the contact shows), a yeti has one on the "Yeti" layer, and obstacles
// are made as the course's templates make them.
class ObstacleTest : public ::testing::Test {
 protected:
  ObstacleTest() : physics(r.engine.scene()) {
    r.engine.SetPhysics(&physics);
    Scene& s = r.engine.scene();
    r.skier->layer = GameLayers::Player();
    r.skier->AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    skierCollider = &r.skier->AddComponent<CircleCollider2D>();
    skierCollider->radius = 0.3f;
    r.player->skiCollider = skierCollider;

    yeti = &s.CreateObject("yeti");
    yeti->layer = GameLayers::Yeti();
    yeti->transform().SetPosition({100.0f, 100.0f, 0.0f});
    yeti->AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    yetiCollider = &yeti->AddComponent<CircleCollider2D>();

    // Gets neither the player's nor the yeti's layer, so it stands for whatever else may touch an
    // obstacle.
    stranger = &s.CreateObject("snowball");
    strangerCollider = &stranger->AddComponent<CircleCollider2D>();

    birdTemplate = &s.CreateTemplate("bird");
    birdTemplate->AddComponent<Bird>();
    // The pool starts empty, so birds are made on demand and a test's flock is just what
    // GetSpawned lists.
    ObjectPool::CreatePool(birdTemplate, 0);

    openTrap = RaceScene::MakeSprite("open trap");
    sprungTrap = RaceScene::MakeSprite("sprung trap");
    r.PutSkier(50.0f, 50.0f);
    // A crash here never goes on to a retry, which would put the skier back at the run's start.
    r.gm->raceComplete = true;
    r.Step();
  }

  // An obstacle of a kind at (x, y) with a box collider, a depth and a sprite, as on a template.
  Obstacle& Make(const Kind& k, float x, float y, glm::vec2 size = {1.0f, 1.0f}) {
    SceneObject& o = r.engine.scene().CreateObject(k.name);
    // Kept off until the flags, sprites and position are in place, because an obstacle acts on
    // them as it is switched on: a trap opens and a patch takes its depth at that moment.
    o.SetActive(false);
    o.transform().SetPosition({x, y, 0.0f});
    o.AddComponent<SpriteRenderer>();
    o.AddComponent<BoxCollider2D>().size = size;
    // Off for a trap alone, which starts open at a fixed depth of 0.5 and sorts by height only
    // once sprung.
    o.AddComponent<ZDepthStatic>().SetEnabled(!k.trap);
    Obstacle& ob = o.AddComponent<Obstacle>();
    ob.isSolid = k.solid;
    ob.isDear = k.dear;
    ob.isCliff = k.cliff;
    ob.isIcy = k.icy;
    ob.isDeep = k.deep;
    ob.isTree = k.tree;
    ob.isTrap = k.trap;
    ob.trapSprite1 = openTrap;
    ob.trapSprite2 = sprungTrap;
    ob.birdTemplate = birdTemplate;
    o.SetActive(true);
    return ob;
  }

  // Callers take back() as the newest bird and index i as the i-th to leave, so they rely on the
  // pool listing copies in the order they were spawned.
  std::vector<SceneObject*> Birds() const { return ObjectPool::GetSpawned(*birdTemplate); }
  // Ten frames of 0.02 s.
  static constexpr int FRAMES_PER_BIRD = 10;

  // Must stay declared before physics: members are built in declaration order, and physics is
  // constructed from this scene.
  RaceScene r;
  PhysicsWorld physics;
  CircleCollider2D* skierCollider = nullptr;
  SceneObject* yeti = nullptr;
  CircleCollider2D* yetiCollider = nullptr;
  SceneObject* stranger = nullptr;
  CircleCollider2D* strangerCollider = nullptr;
  SceneObject* birdTemplate = nullptr;
  std::shared_ptr<const Sprite> openTrap, sprungTrap;
};

// Values follow Kind's order (solid, dear, cliff, icy, deep, tree, trap), and those left out stay
// false. Reordering Kind's fields would silently change these constants.
const Kind TREE{"tree", true, false, false, false, false, true, false};
const Kind ROCK{"rock", true};
const Kind DEER{"deer", true, true};
const Kind CLIFF{"cliff", true, false, true};
const Kind TRAP{"trap", true, false, false, false, false, false, true};
const Kind ICE{"ice", false, false, false, true};
const Kind DEEP{"deep", false, false, false, false, true};
// Carries both patch flags to pin down which one wins: the tests expect ice and no deep snow.
const Kind ICE_AND_DEEP{"ice marked deep too", false, false, false, true, true};

// --- Contact rules ------------------------------------------------------------------------------------

TEST_F(ObstacleTest, WhatEachKindDoesToWhatTouchesIt) {
  enum Who { SKIER, YETI, OTHER };
  struct Case {
    Kind kind;
    Who who;
    bool crash, icy, deep;
  };
  // Columns are kind, toucher, then the expected crash, icy and deep flags. The yeti and the
  // stranger must leave the skier's state untouched whatever they meet.
  const Case cases[] = {
      {TREE, SKIER, true, false, false},  {ROCK, SKIER, true, false, false},
      {DEER, SKIER, true, false, false},  {CLIFF, SKIER, true, false, false},
      {TRAP, SKIER, true, false, false},  {ICE, SKIER, false, true, false},
      {DEEP, SKIER, false, false, true},  {ICE_AND_DEEP, SKIER, false, true, false},
      {TREE, YETI, false, false, false},  {ROCK, YETI, false, false, false},
      {ICE, YETI, false, false, false},   {DEEP, OTHER, false, false, false},
      {TREE, OTHER, false, false, false}, {TRAP, OTHER, false, false, false},
  };
  for (const Case& c : cases) {
    const char* whoName = c.who == SKIER ? "skier" : c.who == YETI ? "yeti" : "other";
    SCOPED_TRACE(std::string(c.kind.name) + " touched by the " + whoName);
    // A crash in the previous case leaves hitObstacle set, the sound off and the contact collider
    // disabled, so all are put back before the next contact.
    r.player->hitObstacle = false;
    r.player->onIcyGround = false;
    r.player->onDeepSnow = false;
    r.sound->skiing = true;
    skierCollider->SetEnabled(true);
    r.PutSkier(50.0f, 50.0f);
    // Far from the skier at (50, 50), so the direct call below is the contact being tested, not
    // one found by the physics.
    Obstacle& ob = Make(c.kind, 10.0f, -20.0f);
    Collider2D& other = c.who == SKIER  ? static_cast<Collider2D&>(*skierCollider)
                        : c.who == YETI ? static_cast<Collider2D&>(*yetiCollider)
                                        : static_cast<Collider2D&>(*strangerCollider);
    // Opened after the obstacle is made, so just the messages from the contact onwards are
    // counted.
    LogCapture capture;
    ob.OnTriggerEnter(other);
    EXPECT_EQ(capture.Count("Attempting to add progress to 16 (10)"), c.kind.dear && c.who == SKIER ? 1 : 0)
        << "hitting a deer counts a tenth toward its achievement";
    EXPECT_EQ(r.player->hitObstacle, c.crash);
    EXPECT_EQ(skierCollider->enabled(), !c.crash) << "a crash switches the skier's contacts off";
    EXPECT_EQ(r.sound->skiing, !c.crash) << "a crash silences the skiing";
    EXPECT_EQ(r.player->onIcyGround, c.icy);
    EXPECT_EQ(r.player->onDeepSnow, c.deep);
    // PutSkier sets exactly these coordinates, so an exact comparison works. A trap at (10, -20)
    // would take the skier to (10, -18.5), by the 1.5 offset checked in the bear trap test.
    const bool moved = r.skier->transform().position() != glm::vec3(50.0f, 50.0f, 0.0f);
    EXPECT_EQ(moved, c.kind.trap && c.who == SKIER) << "only a sprung trap moves the skier";
    // Switched off before the steps below, so that the old obstacle takes no part in them or in
    // later cases.
    ob.gameObject().SetActive(false);
    r.Step(20);  // the crash sequence runs out before the next case
  }
}

TEST_F(ObstacleTest, SteppingOnAndOffPatchesSetsAndClearsTheSnowUnderTheSkis) {
  // Three units high and centred on -10, the patch spans y -11.5 to -8.5. The stops at -10 and -11
  // are both inside, so deep snow must last while the skier moves within it; -5 and -15 are well
  // clear.
  Make(DEEP, 0.0f, -10.0f, {4.0f, 3.0f});
  Make(ICE_AND_DEEP, 0.0f, -30.0f, {4.0f, 3.0f});
  struct Stop {
    float y;
    bool icy, deep;
  };
  // Down the slope through the deep snow, then through the ice.
  for (const Stop& s : {Stop{-5.0f, false, false}, Stop{-10.0f, false, true}, Stop{-11.0f, false, true},
                        Stop{-15.0f, false, false}, Stop{-30.0f, true, false}, Stop{-35.0f, false, false}}) {
    // Each stop is a jump and one step, so the flags change through the physics noticing the skier
    // enter or leave, not through a direct call.
    r.PutSkier(0.0f, s.y);
    r.Step();
    EXPECT_EQ(r.player->onIcyGround, s.icy) << "at y " << s.y;
    EXPECT_EQ(r.player->onDeepSnow, s.deep) << "at y " << s.y;
  }
}

TEST_F(ObstacleTest, SomethingElseLeavingAPatchLeavesTheSkiersSnowAsItIs) {
  Make(ICE, 0.0f, -10.0f, {6.0f, 3.0f});
  Make(DEEP, 0.0f, -20.0f, {6.0f, 3.0f});
  for (float y : {-10.0f, -20.0f}) {
    // The patches span x -3 to 3, which leaves room for the skier at -1.5 and the yeti at 1.5 on
    // the same one.
    r.PutSkier(-1.5f, y);
    yeti->transform().SetPosition({1.5f, y, 0.0f});
    r.Step();
    // The yeti jumps 40 units up, clear of both patches, while the skier stays put. A flag cleared
    // in the next step could only come from the yeti's leaving.
    yeti->transform().SetPosition({1.5f, y + 40.0f, 0.0f});
    r.Step();
    EXPECT_EQ(r.player->onIcyGround, y == -10.0f) << "a yeti crossing the ice at y " << y;
    EXPECT_EQ(r.player->onDeepSnow, y == -20.0f) << "a yeti crossing the deep snow at y " << y;
    r.PutSkier(50.0f, 50.0f);
    r.Step();
    EXPECT_FALSE(r.player->onIcyGround || r.player->onDeepSnow) << "the skier left at y " << y;
  }
}

TEST_F(ObstacleTest, OnTheEndlessMountainASolidHitEndsTheRunBeforeTheSkierFalls) {
  struct Case {
    Mountain mountain;
    bool chaser;
    bool finished;
  };
  for (const Case& c : {Case{Mountain::story, false, false}, Case{Mountain::challenge, false, false},
                        Case{Mountain::endless, false, true}, Case{Mountain::endless, true, true}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.mountain)) + (c.chaser ? " into a yeti" : " into a rock"));
    r.mapSpawner->currentMountain = c.mountain;
    // The fixture sets this to true, so it is cleared here to let a finish show.
    r.gm->raceComplete = false;
    r.gm->currentGoalIsTime = false;
    // Without a finish the crash alone takes the count from 1 to 2, so the story and challenge
    // cases expect the same number and raceComplete tells them apart.
    r.gm->currentGoalAttempts = 1;
    r.player->hitObstacle = false;
    skierCollider->SetEnabled(true);
    Obstacle& ob = Make(ROCK, 0.0f, -10.0f);
    if (c.chaser) ob.gameObject().AddComponent<Chaser>();
    ob.OnTriggerEnter(*skierCollider);
    EXPECT_TRUE(r.player->hitObstacle);
    EXPECT_EQ(r.gm->raceComplete, c.finished);
    // Finishing starts the goal's attempts afresh at 1 and the crash then counts itself: 2. A crash counted
    // first and wiped by the finish would leave 1.
    EXPECT_EQ(r.gm->currentGoalAttempts, 2);
    ob.gameObject().SetActive(false);
    r.Step(20);
  }
}

// --- The bear trap ------------------------------------------------------------------------------------

TEST_F(ObstacleTest, ASprungTrapHoldsTheSkierAndOpensOnceTheSkierIsClearOfIt) {
  // Far down the slope, so the sprung trap's depth (a tenth of its height) is far from the skier's 0.
  Obstacle& trap = Make(TRAP, 3.0f, -400.0f, {0.6f, 0.4f});
  auto* sprite = trap.gameObject().GetComponent<SpriteRenderer>();
  EXPECT_EQ(sprite->sprite, openTrap);
  EXPECT_FLOAT_EQ(trap.transform().position().z, 0.5f) << "open, it lies under the skier";

  // Off centre by 0.1 across and 0.2 down, so the position checked below proves a pull to the
  // trap's own x and to 1.5 above its centre: -400 + 1.5 = -398.5.
  r.PutSkier(3.1f, -400.2f);
  r.Step();
  EXPECT_TRUE(r.player->hitObstacle);
  EXPECT_EQ(sprite->sprite, sprungTrap);
  EXPECT_FLOAT_EQ(trap.transform().position().z, -40.0f) << "sprung, it sorts with the skier by height";
  EXPECT_EQ(r.skier->transform().position(), glm::vec3(3.0f, -398.5f, 0.0f));

  // The skier lies in it through the crash, and is put back within 7 units of it: still shut.
  r.Step(30);
  // Straight above the trap, 7 units give a squared distance of 49, still under 50. The 7.08 used
  // further down gives about 50.13, just past it.
  r.PutSkier(3.0f, -393.0f);
  r.Step(5);
  EXPECT_EQ(sprite->sprite, sprungTrap);
  // Just beyond the square root of 50.
  r.PutSkier(3.0f, -400.0f + 7.08f);
  r.Step();
  EXPECT_EQ(sprite->sprite, openTrap);
  EXPECT_FLOAT_EQ(trap.transform().position().z, 0.5f);
}

TEST_F(ObstacleTest, ATrapTakenFromItsPoolAgainIsOpen) {
  Obstacle& trap = Make(TRAP, 0.0f, -20.0f, {0.6f, 0.4f});
  r.PutSkier(0.0f, -20.0f);
  r.Step();
  ASSERT_EQ(trap.gameObject().GetComponent<SpriteRenderer>()->sprite, sprungTrap);
  // Switching off, moving and switching on again is what a trip through the pool amounts to. The
  // move sets z to 0, so the 0.5 read afterwards has to come from switching on, with no frame run
  // in between.
  trap.gameObject().SetActive(false);
  trap.transform().SetPosition({5.0f, -60.0f, 0.0f});
  trap.gameObject().SetActive(true);
  EXPECT_EQ(trap.gameObject().GetComponent<SpriteRenderer>()->sprite, openTrap);
  EXPECT_FLOAT_EQ(trap.transform().position().z, 0.5f);
}

// --- Patches and trees when they are placed ----------------------------------------------------------

TEST_F(ObstacleTest, PatchesLieUnderEverythingAndOpenTrapsUnderTheSkierWhereverTheyArePlaced) {
  struct Case {
    Kind kind;
    float z;
  };
  for (const Case& c : {Case{ICE, 1.0f}, Case{DEEP, 1.0f}, Case{TRAP, 0.5f}}) {
    SCOPED_TRACE(c.kind.name);
    // Make places it at z 0, so the expected depth is set by the obstacle itself while it is
    // switched on.
    Obstacle& placed = Make(c.kind, 4.0f, -250.0f);
    EXPECT_FLOAT_EQ(placed.transform().position().z, c.z);
    // From a pool: the first copy is made for the empty pool, the second is the first one back again.
    SceneObject& original = r.engine.scene().CreateTemplate(c.kind.name);
    Obstacle& o = original.AddComponent<Obstacle>();
    o.isIcy = c.kind.icy;
    o.isDeep = c.kind.deep;
    o.isTrap = c.kind.trap;
    ObjectPool::CreatePool(&original, 0);
    for (int round = 0; round < 2; ++round) {
      // Spawned at z 0.1, which matches none of the expected depths. Sorting by height, as a
      // sprung trap does, would give -9 here, so the check after the step also shows that the
      // fixed depth holds.
      SceneObject* spawned =
          ObjectPool::Spawn(&original, nullptr, {1.0f, -90.0f, 0.1f}, glm::quat(1, 0, 0, 0));
      r.Step();
      EXPECT_FLOAT_EQ(spawned->transform().position().z, c.z) << "round " << round;
      EXPECT_FLOAT_EQ(spawned->transform().position().y, -90.0f);
      ObjectPool::Recycle(*spawned);
    }
  }
}

TEST_F(ObstacleTest, AboutTwoTreesInFiftyEightHoldTwoOrThreeBirdsAndAreListedOnce) {
  SceneObject& treeTemplate = r.engine.scene().CreateTemplate("tree");
  Obstacle& t = treeTemplate.AddComponent<Obstacle>();
  t.isSolid = true;
  t.isTree = true;
  ObjectPool::CreatePool(&treeTemplate, 0);

  const int placed = 5800;
  int holding = 0;
  std::set<int> counts, dists;
  for (int i = 0; i < placed; ++i) {
    SceneObject* o =
        ObjectPool::Spawn(&treeTemplate, nullptr, {0.0f, -2.0f * i, 0.0f}, glm::quat(1, 0, 0, 0));
    Obstacle& tree = *o->GetComponent<Obstacle>();
    EXPECT_FALSE(tree.spawning);
    const auto& list = r.course->birdTreeList;
    // The same instance may win birds in several placements while the list lives on, so a count of
    // 1 also shows that it is not added twice.
    const auto listed = std::count(list.begin(), list.end(), &tree);
    if (tree.birdNumber > 0) {
      ++holding;
      counts.insert(tree.birdNumber);
      dists.insert(static_cast<int>(tree.birdDist));
      // The round trip through int shows that the distance is a whole number, which lets it be
      // gathered in a set of ints.
      EXPECT_EQ(tree.birdDist, static_cast<float>(static_cast<int>(tree.birdDist)));
      EXPECT_EQ(listed, 1);
    } else {
      EXPECT_EQ(tree.birdNumber, 0);
    }
    // Trees come back from the pool: the same few instances are placed again and again.
    ObjectPool::Recycle(*o);
  }
  // Two in 58 of 5800 is 200 expected, with a standard deviation near 14, so the bounds lie a
  // little over four deviations away on either side.
  EXPECT_GT(holding, 140);
  EXPECT_LT(holding, 260);
  EXPECT_EQ(counts, (std::set<int>{2, 3}));
  EXPECT_EQ(dists, (std::set<int>{5, 6, 7, 8, 9}));
}

// --- Birds --------------------------------------------------------------------------------------------

TEST_F(ObstacleTest, ThreeBirdsLeaveFourFiveAndSixUnitsAboveTheTreeAFifthOfASecondApart) {
  std::set<int> directions;
  for (int seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Sends the previous seed's birds back, so this flock is counted from zero.
    ObjectPool::RecycleAll(*birdTemplate);
    Obstacle& tree = Make(TREE, 2.0f, -30.0f);
    // Moved after Make so that the tree has a depth of its own: the birds must then start at -3 +
    // 0.001, not near 0.
    tree.transform().SetPosition({2.0f, -30.0f, -3.0f});
    // Seeded after the tree is placed, since placing a tree draws random numbers too. The bird
    // count is then set by hand over whatever placing drew.
    Random::InitState(seed);
    tree.birdNumber = 3;
    tree.SendBirds();
    EXPECT_TRUE(tree.spawning);
    // Game time at which the flock grew; the first bird leaves at once.
    std::vector<double> leftAt;
    // Where each bird left from, read as it appears (from then on it flies).
    std::vector<glm::vec3> leftFrom;
    if (!Birds().empty()) {
      leftAt.push_back(Time::timeAsDouble());
      leftFrom.push_back(Birds().back()->transform().position());
    }
    // Runs 40 frames although the third bird is due after about 20, so a fourth bird would be
    // caught as well.
    for (int frame = 0; frame < 4 * FRAMES_PER_BIRD; ++frame) {
      const size_t before = Birds().size();
      r.Step();
      // Notes one departure per frame, so two birds leaving in the same frame would leave the list
      // short of three.
      if (Birds().size() > before) {
        leftAt.push_back(Time::timeAsDouble());
        leftFrom.push_back(Birds().back()->transform().position());
      }
    }
    ASSERT_EQ(leftAt.size(), 3u);
    // A fifth of a second apart, give or take the frame in which the wait ends.
    for (size_t i = 1; i < leftAt.size(); ++i) {
      EXPECT_GE(leftAt[i] - leftAt[i - 1], 0.2 - 1e-4) << "bird " << i;
      EXPECT_LE(leftAt[i] - leftAt[i - 1], 0.2 + RaceScene::STEP + 1e-4) << "bird " << i;
    }
    const std::vector<SceneObject*> birds = Birds();
    ASSERT_EQ(birds.size(), 3u);
    ASSERT_EQ(leftFrom.size(), 3u);
    for (size_t i = 0; i < birds.size(); ++i) {
      const glm::vec3 p = leftFrom[i];
      EXPECT_FLOAT_EQ(p.x, 2.0f);
      // For the tree at -30 the birds start at -26, -25 and -24, in the order they left.
      EXPECT_FLOAT_EQ(p.y, -30.0f + 4.0f + static_cast<float>(i));
      EXPECT_FLOAT_EQ(p.z, -3.0f + 0.001f);
      EXPECT_EQ(birds[i]->GetComponent<Bird>()->vertDir, birds[0]->GetComponent<Bird>()->vertDir);
    }
    const int dir = birds[0]->GetComponent<Bird>()->vertDir;
    EXPECT_TRUE(dir == 1 || dir == -1);
    directions.insert(dir);
    EXPECT_EQ(tree.birdNumber, 0);
    EXPECT_FALSE(tree.spawning);
    tree.gameObject().SetActive(false);
  }
  EXPECT_EQ(directions, (std::set<int>{-1, 1})) << "flocks fly up and down the slope";
}

// Covers both ways of being off: the whole object inactive, and just the component disabled. The
// counts are set after switching off, and SendBirds must neither release birds nor use up the
// count.
TEST_F(ObstacleTest, ATreeThatIsSwitchedOffKeepsItsBirds) {
  Obstacle& hidden = Make(TREE, 0.0f, -30.0f);
  Obstacle& disabled = Make(TREE, 5.0f, -30.0f);
  hidden.gameObject().SetActive(false);
  disabled.SetEnabled(false);
  for (Obstacle* tree : {&hidden, &disabled}) {
    tree->birdNumber = 2;
    tree->SendBirds();
  }
  // Thirty frames are 0.6 s, enough for both trees to have let go of two birds 0.2 s apart.
  r.Step(3 * FRAMES_PER_BIRD);
  EXPECT_TRUE(Birds().empty());
  EXPECT_EQ(hidden.birdNumber, 2);
  EXPECT_EQ(disabled.birdNumber, 2);
}

TEST_F(ObstacleTest, AYetiShakingATreeThatAlreadyLostItsBirdsStartlesOneToThreeMore) {
  std::set<int> flocks;
  for (int seed = 1; seed <= 12; ++seed) {
    ObjectPool::RecycleAll(*birdTemplate);
    Obstacle& tree = Make(TREE, 0.0f, -30.0f);
    // Clears what placing may have drawn, so the birds counted below come from the yeti's shake.
    tree.birdNumber = 0;
    Random::InitState(seed);
    yeti->transform().SetPosition({0.0f, -30.0f, 0.0f});
    r.Step();
    EXPECT_FALSE(r.player->hitObstacle) << "the yeti is no skier";
    r.Step(4 * FRAMES_PER_BIRD);
    const int released = static_cast<int>(Birds().size());
    EXPECT_GE(released, 1);
    EXPECT_LE(released, 3);
    flocks.insert(released);
    EXPECT_EQ(tree.birdNumber, 0);
    // Moved away and stepped below, so that the next pass's tree gets a fresh contact.
    yeti->transform().SetPosition({100.0f, 100.0f, 0.0f});
    tree.gameObject().SetActive(false);
    r.Step();
  }
  // No single seed has to give a certain size, but the twelve together must show each of the
  // three.
  EXPECT_EQ(flocks, (std::set<int>{1, 2, 3}));
}

}  // namespace
}  // namespace fl
