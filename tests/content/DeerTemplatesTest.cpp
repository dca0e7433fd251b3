// The authored deer: a solid deer to crash into, its poses following what it does, the gallop laying
// hoof prints through the running clip's stride event, and the carcass of the story parked out of sight.
#include "content/DeerTemplates.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "content/GameArt.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ObjectPool.h"
#include "foundation/ObjectPoolExtensions.h"
#include "hazards/CorpseDeer.h"
#include "hazards/Deer.h"
#include "skier/Player.h"
#include "world/Obstacle.h"

namespace fl {
namespace {

// Test fixture for the authored deer. Every test gets its own engine, art and templates, so pools
// and laid prints do not carry over from one test to the next. The skier is a bare object whose
// Player is disabled, and a test moves it by setting its transform.
class DeerTemplatesTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;

  // The root has to exist before Build, which takes it as an argument. A fatal assertion here
  // stops the test body from running, so the tests may use both templates without checking them
  // again.
  void SetUp() override {
    Scene& s = engine.scene();
    s.CreateObject("sound").AddComponent<SoundManager>();
    skier = &s.CreateObject("skier");
    skier->AddComponent<Player>().SetEnabled(false);
    root = &s.CreateObject("Game").transform();
    templates = DeerTemplates::Build(s, art, *root);
    ASSERT_NE(templates.deer, nullptr);
    ASSERT_NE(templates.corpse, nullptr);
  }

  // Takes a deer from the pool and restarts it with the same point for both positions.
  Deer& Spawn(glm::vec2 at) {
    Deer* deer = ObjectPoolExtensions::Spawn(*templates.deer, root, glm::vec3(at, 0.0f));
    deer->RestartDeer(at, at, 1);
    return *deer;
  }
  // Gives an empty string when there is no renderer or sprite, so a comparison fails with a
  // readable message instead of a crash.
  static std::string Shown(const Deer& deer) {
    const SpriteRenderer* r = deer.gameObject().GetComponent<SpriteRenderer>();
    return r != nullptr && r->sprite ? r->sprite->name() : std::string();
  }

  // Declared first, so it is built before the engine and the art and can hold messages logged
  // while the art loads and the templates are built.
  LogCapture capture;
  Engine engine;
  ArtLibrary art = GameArt::Load(960);
  SceneObject* skier = nullptr;
  Transform* root = nullptr;
  DeerTemplates templates;
};

TEST_F(DeerTemplatesTest, TheDeerIsASolidDeerWithABodyInsideItsPicture) {
  const SceneObject& deer = templates.deer->gameObject();
  EXPECT_TRUE(deer.isTemplate());
  const Obstacle* obstacle = deer.GetComponent<Obstacle>();
  ASSERT_NE(obstacle, nullptr);
  EXPECT_TRUE(obstacle->isSolid);
  EXPECT_TRUE(obstacle->isDear);
  EXPECT_FALSE(obstacle->isTree || obstacle->isCliff || obstacle->isTrap || obstacle->isIcy ||
               obstacle->isDeep);
  const BoxCollider2D* body = deer.GetComponent<BoxCollider2D>();
  ASSERT_NE(body, nullptr);
  const glm::vec2 picture = deer.GetComponent<SpriteRenderer>()->worldSize();
  // The body is tied to the picture's size rather than to fixed numbers: for a picture 2 units
  // wide, it must be wider than 1 and no wider than 2.
  EXPECT_GT(body->size->x, picture.x * 0.5f);
  EXPECT_LE(body->size->x, picture.x);
  EXPECT_GT(body->size->y, picture.y * 0.3f);
  EXPECT_LE(body->size->y, picture.y);
  EXPECT_TRUE(ObjectPool::HasPool(deer));
  ASSERT_NE(templates.deer->footPrintTemplate, nullptr);
  EXPECT_TRUE(ObjectPool::HasPool(*templates.deer->footPrintTemplate));
  // A hoof print is small beside the deer.
  const glm::vec2 print = templates.deer->footPrintTemplate->GetComponent<SpriteRenderer>()->worldSize();
  EXPECT_LT(print.x, picture.x * 0.25f);
  ASSERT_NE(templates.deer->landingParticles, nullptr);
  EXPECT_FALSE(templates.deer->landingParticles->playOnAwake) << "snow flies only when the deer kicks it";
  // A misspelt picture name shows up only in the log, so the log is searched for it.
  EXPECT_FALSE(capture.Contains(LogLevel::Error, "No sprite named"));
}

TEST_F(DeerTemplatesTest, TheGallopLaysFourPrintsAStrideThroughTheAnimationEvent) {
  // The skier goes to y -42, which is 8 units from the runner and about 38 from the grazer, so
  // only the runner should be startled.
  Deer& runner = Spawn({0.0f, -50.0f});
  Deer& grazer = Spawn({5.0f, -80.0f});
  EXPECT_EQ(Shown(runner), "deer_graze");
  skier->transform().SetPosition({0.0f, -42.0f, 0.0f});
  engine.RunFrames(2, FRAME);
  EXPECT_EQ(runner.currentState, Deer::STARING);
  EXPECT_EQ(Shown(runner), "deer_stare");

  // Holds a name only when the picture changes, so a pose held for many frames appears once in a
  // row.
  std::vector<std::string> seen;
  for (int i = 0; i < 60; ++i) {
    engine.RunFrames(1, FRAME);
    if (seen.empty() || seen.back() != Shown(runner)) seen.push_back(Shown(runner));
  }
  ASSERT_EQ(runner.currentState, Deer::FLEEING);
  for (const char* frame : {"deer_run_1", "deer_run_2", "deer_run_3"}) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), frame), seen.end()) << frame;
  }
  // About a second of running: a stride every 0.21 s.
  const size_t prints = runner.FPList.size();
  // Prints come in whole groups of four. One second at 0.21 s a stride holds four full strides, or
  // 16 prints, and the bounds accept four to six strides.
  EXPECT_EQ(prints % 4, 0u);
  EXPECT_GE(prints, 16u);
  EXPECT_LE(prints, 24u);
  EXPECT_FALSE(capture.Contains("nothing takes the animation event"));
  // Each stride lands further along the run than the one before.
  for (size_t group = 4; group < prints; group += 4) {
    // Compares the first print of neighbouring groups. With 16 prints, the pairs are 0 and 4, 4
    // and 8, 8 and 12. The signed difference also requires the run to go toward positive x.
    const float before = runner.FPList[group - 4]->transform().position().x;
    const float now = runner.FPList[group]->transform().position().x;
    EXPECT_GT(now - before, 1.0f) << "stride " << group / 4;
    EXPECT_LT(now - before, 2.5f) << "stride " << group / 4;
  }
  EXPECT_EQ(Shown(grazer), "deer_graze") << "each copy animates its own deer";
  EXPECT_TRUE(grazer.FPList.empty());

  // Once it has run its course it stands again and leaves no more prints.
  engine.RunFrames(360, FRAME);
  // Six more seconds must be enough for the run to end. The state is asserted first, because the
  // print count below means nothing while the deer still runs.
  ASSERT_EQ(runner.currentState, Deer::DONE);
  EXPECT_EQ(Shown(runner), "deer_graze");
  const size_t laid = runner.FPList.size();
  engine.RunFrames(60, FRAME);
  EXPECT_EQ(runner.FPList.size(), laid);
}

TEST_F(DeerTemplatesTest, TheCarcassWaitsOutOfSightUnderTheRootWithItsOwnSkidMark) {
  CorpseDeer& corpse = *templates.corpse;
  EXPECT_FALSE(corpse.gameObject().isTemplate());
  EXPECT_TRUE(corpse.transform().IsChildOf(*root));
  EXPECT_EQ(corpse.transform().position(), glm::vec3(100.0f, 100.0f, 0.0f));
  EXPECT_EQ(CorpseDeer::Instance(), &corpse);
  ASSERT_NE(corpse.footPrintTemplate, nullptr);
  EXPECT_NE(corpse.footPrintTemplate, templates.deer->footPrintTemplate);
  EXPECT_TRUE(ObjectPool::HasPool(*corpse.footPrintTemplate));
  corpse.Create({3.0f, -70.0f, 0.0f});
  // All the pieces are laid inside Create, as no frame has run since the call.
  EXPECT_EQ(corpse.FPList.size(), 90u);
  // Stretched as the carcass lays it, the mark is one furrow: each piece reaches the next.
  const glm::vec2 piece = corpse.FPList.front()->GetComponent<SpriteRenderer>()->worldSize();
  EXPECT_GE(piece.x, 1.8f);
}

}  // namespace
}  // namespace fl
