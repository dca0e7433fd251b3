// The authored obstacles: trees, patches and the bear trap carry the flags of their kind, their pictures
// are the game's own, only a tree's trunk is solid, pooled trees start with their trunk switched off, and
// everything comes from and goes back to its pool.
#include "content/ObstacleTemplates.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "content/GameArt.h"
#include "content/SkierBuilder.h"
#include "course/ProcGen.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ObjectPool.h"
#include "hazards/Bird.h"
#include "race/GM.h"
#include "skier/Player.h"
#include "world/GameLayers.h"
#include "world/MapSpawner.h"
#include "world/Obstacle.h"
#include "world/ZDepthStatic.h"

namespace fl {
namespace {

// Builds the obstacle templates in a small scene with real physics and checks their flags,
// pictures, colliders and pooling. The tests spawn instances from the pools, stand a bare skier on
// chosen spots, run a frame and read which flags the contact set on the player. The skier is
// shared by all spots of a test, so it is reset before each one, and the looped tests recycle an
// obstacle before placing the next at the same point. Trees need one step more than the other
// obstacles: their depth refreshed and their trunk switched on.
class ObstacleTemplatesTest : public ::testing::Test {
 protected:
  static constexpr float STEP = 0.02f;

  ObstacleTemplatesTest() : physics(engine.scene()) {
    // Without this the engine's frames would not run these physics, and no contact would reach the
    // player's flags.
    engine.SetPhysics(&physics);
    Scene& s = engine.scene();
    s.CreateObject("map").AddComponent<MapSpawner>();
    s.CreateObject("sound").AddComponent<SoundManager>();
    course = &s.CreateObject("course").AddComponent<ProcGen>();
    s.CreateObject("race").AddComponent<GM>().raceComplete = true;  // a crash here never retries
    skier = &s.CreateObject("skier");
    skier->layer = GameLayers::Player();
    // Far from every place the tests put an obstacle, so the skier touches nothing until a test
    // moves it.
    skier->transform().SetPosition({100.0f, 100.0f, 0.0f});
    // Kinematic, so the skier stays where a test puts it instead of falling or being pushed.
    skier->AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    auto& collider = skier->AddComponent<CircleCollider2D>();
    // The authored radius, so the spots tested below touch or miss as they would for the built
    // skier.
    collider.radius = SkierBuilder::COLLIDER_RADIUS;
    player = &skier->AddComponent<Player>();
    player->skiCollider = &collider;
    // The component is switched off so it does not act on its own, yet obstacles can still set its
    // flags.
    player->SetEnabled(false);
    root = &s.CreateObject("Game").transform();
    templates = ObstacleTemplates::Build(s, art);
  }

  // Spawned as the course generator places an obstacle: from its pool, under the game root.
  Obstacle& Place(Obstacle& original, glm::vec2 at) {
    SceneObject* o = ObjectPool::Spawn(&original.gameObject(), root, {at, 0.0f}, glm::quat(1, 0, 0, 0));
    return *o->GetComponent<Obstacle>();
  }
  // ...and then, for a tree, its depth refreshed and its trunk switched on.
  Obstacle& PlaceTree(Obstacle& original, glm::vec2 at) {
    Obstacle& tree = Place(original, at);
    // The spawn gives z as 0; the refresh works the depth out from the height the tree now has.
    tree.gameObject().GetComponent<ZDepthStatic>()->Refresh();
    tree.gameObject().GetComponent<BoxCollider2D>()->SetEnabled(true);
    return tree;
  }

  // The strange tree ends the first list, so it sits in the middle here; code that wants it alone
  // takes trees.back().
  std::vector<Obstacle*> AllTrees() const {
    std::vector<Obstacle*> all = templates.trees;
    all.insert(all.end(), templates.gnarlyTrees.begin(), templates.gnarlyTrees.end());
    return all;
  }

  void ResetSkier() {
    player->hitObstacle = false;
    player->onIcyGround = false;
    player->onDeepSnow = false;
    // Switched back on in case the last hit turned it off; otherwise the next spot could not
    // register a contact.
    player->skiCollider->SetEnabled(true);
    skier->transform().SetPosition({100.0f, 100.0f, 0.0f});
    skier->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    // One frame away from everything ends the old contact, so the next spot begins a new one even
    // on the same obstacle.
    engine.RunFrames(1, STEP);
  }

  // First among the members, so it already listens while the art is loaded and the templates are
  // built.
  LogCapture capture;
  // Must stay above the physics world, which is constructed from this engine's scene.
  Engine engine;
  PhysicsWorld physics;
  ArtLibrary art = GameArt::Load(960);
  ProcGen* course = nullptr;
  SceneObject* skier = nullptr;
  Player* player = nullptr;
  Transform* root = nullptr;
  ObstacleTemplates templates;
};

TEST_F(ObstacleTemplatesTest, EveryTemplateCarriesTheFlagsOfItsKind) {
  ASSERT_EQ(templates.trees.size(), 5u) << "four pooled trees and the strange one last";
  // At least one gnarly tree for each of the four pooled trees; the strange one is left out of the
  // count.
  ASSERT_GE(templates.gnarlyTrees.size(), templates.trees.size() - 1);
  ASSERT_NE(templates.icySnow, nullptr);
  ASSERT_NE(templates.deepSnow, nullptr);
  ASSERT_NE(templates.bearTrap, nullptr);

  struct Expect {
    const Obstacle* o;
    bool solid, tree, icy, deep, trap;
  };
  // Each row gives solid, tree, icy, deep and trap in that order. The trap is solid like a tree
  // but has its own flag, while the patches are not solid.
  std::vector<Expect> rows;
  for (const Obstacle* t : AllTrees()) rows.push_back({t, true, true, false, false, false});
  rows.push_back({templates.icySnow, false, false, true, false, false});
  rows.push_back({templates.deepSnow, false, false, false, true, false});
  rows.push_back({templates.bearTrap, true, false, false, false, true});
  for (const Expect& e : rows) {
    SCOPED_TRACE(e.o->gameObject().name());
    EXPECT_TRUE(e.o->gameObject().isTemplate());
    EXPECT_EQ(e.o->isSolid, e.solid);
    EXPECT_EQ(e.o->isTree, e.tree);
    EXPECT_EQ(e.o->isIcy, e.icy);
    EXPECT_EQ(e.o->isDeep, e.deep);
    EXPECT_EQ(e.o->isTrap, e.trap);
    EXPECT_FALSE(e.o->isDear || e.o->isCliff);
    if (e.tree) {
      ASSERT_NE(e.o->birdTemplate, nullptr);
      EXPECT_NE(e.o->birdTemplate->GetComponent<Bird>(), nullptr);
      EXPECT_NE(e.o->gameObject().GetComponent<ZDepthStatic>(), nullptr) << "trees sort by height";
    }
    EXPECT_TRUE(ObjectPool::HasPool(e.o->gameObject())) << "it goes back to a pool when it leaves the slope";
  }
  EXPECT_NE(templates.bearTrap->trapSprite1, nullptr);
  EXPECT_NE(templates.bearTrap->trapSprite2, nullptr);
  EXPECT_NE(templates.bearTrap->trapSprite1, templates.bearTrap->trapSprite2);
}

TEST_F(ObstacleTemplatesTest, PooledTreesStartWithTheirTrunkOffAndEverythingElseIsSolidAtOnce) {
  // Stopping one short of the end leaves out the strange tree, whose trunk is on from the start.
  std::vector<const Obstacle*> pooledTrees(templates.trees.begin(), templates.trees.end() - 1);
  pooledTrees.insert(pooledTrees.end(), templates.gnarlyTrees.begin(), templates.gnarlyTrees.end());
  for (const Obstacle* t : pooledTrees) {
    const auto* trunk = t->gameObject().GetComponent<BoxCollider2D>();
    ASSERT_NE(trunk, nullptr) << t->gameObject().name();
    EXPECT_FALSE(trunk->enabled()) << t->gameObject().name() << ": the course generator switches it on";
  }
  // The strange tree, the patches and the trap are set down as they are.
  for (const Obstacle* o :
       {templates.trees.back(), templates.icySnow, templates.deepSnow, templates.bearTrap}) {
    // Asked for by the base type, so a second collider of any shape would be counted too.
    std::vector<Collider2D*> colliders;
    o->gameObject().GetComponents(colliders);
    ASSERT_EQ(colliders.size(), 1u) << o->gameObject().name();
    EXPECT_TRUE(colliders[0]->enabled()) << o->gameObject().name();
  }
}

TEST_F(ObstacleTemplatesTest, EachObstacleShowsItsOwnPictureAndTheStrangeTreeLooksLikeNoOther) {
  std::vector<std::string> names;
  for (const Obstacle* o : AllTrees()) {
    const auto* r = o->gameObject().GetComponent<SpriteRenderer>();
    ASSERT_TRUE(r != nullptr && r->sprite != nullptr) << o->gameObject().name();
    names.push_back(r->sprite->name());
  }
  for (const Obstacle* o : {templates.icySnow, templates.deepSnow, templates.bearTrap}) {
    names.push_back(o->gameObject().GetComponent<SpriteRenderer>()->sprite->name());
  }
  std::vector<std::string> unique = names;
  // std::unique only drops neighbours that are equal, so the names must be sorted first. It
  // returns the end when nothing was dropped, which means every name differs.
  std::sort(unique.begin(), unique.end());
  EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end()) << "no two kinds share a picture";
  for (const LogLine& line : capture.lines()) {
    EXPECT_NE(line.level, LogLevel::Error) << line.text;
  }
}

TEST_F(ObstacleTemplatesTest, OnlyATreesTrunkIsSolidSoBrushingItsBranchesIsNoCrash) {
  for (Obstacle* kind : AllTrees()) {
    SCOPED_TRACE(kind->gameObject().name());
    // The side spots and the canopy spot are shares of the picture's size, so they follow each
    // tree. For a picture 4 wide and 5 high they lie 1.4 to either side and 3 up.
    const glm::vec2 size = kind->gameObject().GetComponent<SpriteRenderer>()->worldSize();
    Obstacle& tree = PlaceTree(*kind, {0.0f, -20.0f});
    struct Spot {
      glm::vec2 at;
      bool crash;
    };
    // Beside the canopy's lower branches, in its upper half, and at the trunk.
    for (const Spot& s : {Spot{{size.x * 0.35f, 0.8f}, false}, Spot{{-size.x * 0.35f, 0.8f}, false},
                          Spot{{0.0f, size.y * 0.6f}, false}, Spot{{0.05f, 0.1f}, true}}) {
      ResetSkier();
      skier->transform().SetPosition({s.at.x, -20.0f + s.at.y, 0.0f});
      engine.RunFrames(1, STEP);
      EXPECT_EQ(player->hitObstacle, s.crash) << "skier at " << s.at.x << ", " << s.at.y;
    }
    // Every kind stands at the same point, so a tree left here would be hit in the next kind's
    // turn.
    ObjectPool::Recycle(tree.gameObject());
  }
}

TEST_F(ObstacleTemplatesTest, APatchCoversMostOfItsPictureAndTheSkierIsOnItInsideTheEdge) {
  struct Case {
    Obstacle* patch;
    bool icy;
  };
  for (const Case& c : {Case{templates.icySnow, true}, Case{templates.deepSnow, false}}) {
    SCOPED_TRACE(c.patch->gameObject().name());
    const glm::vec2 size = c.patch->gameObject().GetComponent<SpriteRenderer>()->worldSize();
    Obstacle& patch = Place(*c.patch, {2.0f, -40.0f});
    engine.RunFrames(1, STEP);
    // Placed with z 0 and moved to 1 by the frame; a larger z is drawn further back.
    EXPECT_FLOAT_EQ(patch.transform().position().z, 1.0f) << "it lies under everything";
    struct Spot {
      glm::vec2 at;
      bool on;
    };
    // Offsets run from the patch's centre, so its edge is at half its size. On a patch 4 wide, 1.2
    // is well inside, and 2.5 is half a unit past the edge at 2.
    for (const Spot& s :
         {Spot{{0.0f, 0.0f}, true}, Spot{{size.x * 0.3f, 0.0f}, true}, Spot{{0.0f, -size.y * 0.3f}, true},
          Spot{{size.x * 0.5f + 0.5f, 0.0f}, false}, Spot{{0.0f, size.y * 0.5f + 0.5f}, false}}) {
      ResetSkier();
      skier->transform().SetPosition({2.0f + s.at.x, -40.0f + s.at.y, 0.0f});
      engine.RunFrames(1, STEP);
      EXPECT_EQ(c.icy ? player->onIcyGround : player->onDeepSnow, s.on) << s.at.x << ", " << s.at.y;
      // The other patch's flag must stay off, so ice never counts as deep snow or the reverse.
      EXPECT_FALSE(c.icy ? player->onDeepSnow : player->onIcyGround);
      EXPECT_FALSE(player->hitObstacle);
    }
    ObjectPool::Recycle(patch.gameObject());
  }
}

TEST_F(ObstacleTemplatesTest, ObstaclesComeBackFromTheirPoolsReadyForTheirNextPlace) {
  Obstacle& first = PlaceTree(*templates.trees[0], {1.0f, -10.0f});
  SceneObject* instance = &first.gameObject();
  // Depth is a tenth of the height: -10 gives -1.
  EXPECT_FLOAT_EQ(first.transform().position().z, -1.0f);
  ObjectPool::Recycle(*instance);
  // Exactly one idle tree, so the next spawn has only this instance to reuse.
  EXPECT_EQ(ObjectPool::CountPooled(templates.trees[0]->gameObject()), 1);
  Obstacle& again = PlaceTree(*templates.trees[0], {-3.0f, -50.0f});
  EXPECT_EQ(&again.gameObject(), instance) << "the idle tree is reused";
  // -50 gives -5, which shows the depth was worked out anew and not kept from the first place.
  EXPECT_FLOAT_EQ(again.transform().position().z, -5.0f);

  // The trap opens on the snow, under the skier, and stays there after its first frame.
  Obstacle& trap = Place(*templates.bearTrap, {0.0f, -80.0f});
  engine.RunFrames(2, STEP);
  // Between the patches at 1 and the skier, whom these tests stand at 0.
  EXPECT_FLOAT_EQ(trap.transform().position().z, 0.5f);
  EXPECT_EQ(trap.gameObject().GetComponent<SpriteRenderer>()->sprite, templates.bearTrap->trapSprite1);
  ResetSkier();
  skier->transform().SetPosition({0.1f, -80.0f, 0.0f});
  engine.RunFrames(1, STEP);
  EXPECT_TRUE(player->hitObstacle);
  // The hit also closes the trap: its picture changes from the first sprite to the second.
  EXPECT_EQ(trap.gameObject().GetComponent<SpriteRenderer>()->sprite, templates.bearTrap->trapSprite2);

  // A tree's birds come out of the bird pool and go back to it.
  SceneObject& bird = *templates.trees[1]->birdTemplate;
  // Counted before the flush, because the checks below compare against this number and not a fixed
  // pool size.
  const int idle = ObjectPool::CountPooled(bird);
  EXPECT_GE(idle, 3) << "a flush takes birds from a warm pool";
  Obstacle& tree = PlaceTree(*templates.trees[1], {20.0f, -10.0f});
  tree.birdNumber = 3;
  tree.SendBirds();
  // Thirty steps of 0.02 make 0.6 seconds, time for all three birds to come out.
  engine.RunFrames(30, STEP);
  EXPECT_EQ(ObjectPool::CountSpawned(bird), 3);
  // Three fewer idle birds means that the flush used waiting ones and created none.
  EXPECT_EQ(ObjectPool::CountPooled(bird), idle - 3);
  ObjectPool::RecycleAll(bird);
  EXPECT_EQ(ObjectPool::CountPooled(bird), idle);
}

}  // namespace
}  // namespace fl
