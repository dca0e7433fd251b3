// The gunship's numbers and its shot's pieces: the shadow's tilt with the sideways speed, the wait before a
// shot, how hard it hunts as the run goes on; a tracer flying its distance and leaving a blast, and the
// blast shrinking along its curve before it goes back to its pool.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/ObjectPool.h"
#include "hazards/Bullet.h"
#include "hazards/Explosion.h"
#include "hazards/Targeter.h"
#include "race/GM.h"
#include "skier/Player.h"
#include "story/EndingManager.h"

namespace fl {
namespace {

// Checks the gunship's formulas directly, then its hunting in a running scene, then the flight of
// a tracer and the blast it leaves. The formulas are static and need no engine; the other two
// tests build their own and advance it frame by frame. In the last one control passes through two
// pools: the tracer returns to its own as the blast is spawned from the other, and the blast
// returns once its duration is over.
TEST(ShotTest, TheGunshipsShadowTiltAndShotWait) {
  struct Tilt {
    float vx, degrees;
  } tilts[] = {{0.0f, 90.0f}, {10.0f, 85.0f}, {-10.0f, 95.0f}, {5.0f, 87.5f}};
  // The shadow leans half a degree for each unit of sideways speed, away from 90: a speed of 10
  // gives 85 and -10 gives 95.
  for (const Tilt& t : tilts) EXPECT_FLOAT_EQ(Targeter::ShadowAngle(t.vx), t.degrees) << t.vx;
  struct Wait {
    float raceTime;
    bool endless;
    float seconds;
  } waits[] = {{0.0f, false, 0.6f},
               {10.0f, false, 0.4f},
               {30.0f, false, 0.0f},
               {60.0f, false, 0.0f},
               {60.0f, true, 0.6f}};
  // The wait shrinks by 0.02 for each second raced, so 10 seconds give 0.6 - 0.2 = 0.4 and 30 give
  // zero. At 60 it is held at zero instead of going negative, and an endless run keeps the full
  // 0.6.
  for (const Wait& w : waits)
    EXPECT_NEAR(Targeter::ShotDelay(w.raceTime, w.endless), w.seconds, 1e-6f) << w.raceTime;
}

TEST(ShotTest, TheGunshipHuntsHarderAsTheRunGoesOn) {
  LogCapture capture;
  Engine engine;
  Scene& s = engine.scene();
  GM& gm = s.CreateObject("gm").AddComponent<GM>();
  // Switched off so that its own updates do not disturb the race time set by hand below.
  gm.SetEnabled(false);
  s.CreateObject("endings").AddComponent<EndingManager>();
  SceneObject& skier = s.CreateObject("skier");
  skier.AddComponent<Player>().SetEnabled(false);
  SceneObject& o = s.CreateObject("gunship");
  Targeter& gunship = o.AddComponent<Targeter>();
  gm.raceStarted = true;
  gm.raceTime = 10.0f;
  engine.RunFrames(1, 0.02f);
  EXPECT_TRUE(gunship.pursuitStarted);
  EXPECT_FLOAT_EQ(gunship.acceleration, 26.25f);
  EXPECT_FLOAT_EQ(gunship.maxSpeed, 22.0f);
  EXPECT_EQ(gunship.shadowTargetOffset, glm::vec2(5.0f, 0.0f)) << "it comes down beside the skier";
  // Left to hunt, it never goes faster than its limit.
  for (int i = 0; i < 200; ++i) {
    engine.RunFrames(1, 0.02f);
    EXPECT_LE(glm::length(gunship.velocity), gunship.maxSpeed + 1e-4f);
  }
  // Once the skier is shot the figures no longer follow the race time: acceleration drops to 22
  // while the speed limit rises to 30.
  gunship.playerShot = true;
  engine.RunFrames(1, 0.02f);
  EXPECT_FLOAT_EQ(gunship.acceleration, 22.0f);
  EXPECT_FLOAT_EQ(gunship.maxSpeed, 30.0f);
}

TEST(ShotTest, ATracerFliesItsDistanceAndLeavesABlastThatShrinksAway) {
  LogCapture capture;
  Engine engine;
  Scene& s = engine.scene();
  SceneObject& blastTemplate = s.CreateTemplate("Blast");
  Explosion& blast = blastTemplate.AddComponent<Explosion>();
  blast.duration = 0.5f;
  ObjectPool::CreatePool(&blastTemplate, 0);
  SceneObject& tracerTemplate = s.CreateTemplate("Tracer");
  Bullet& bullet = tracerTemplate.AddComponent<Bullet>();
  bullet.explosionTemplate = &blastTemplate;
  bullet.shootDistance = 6.0f;
  bullet.shootSpeed = 12.0f;
  ObjectPool::CreatePool(&tracerTemplate, 0);

  // Facing right: a quarter turn clockwise from up.
  SceneObject* tracer = ObjectPool::Spawn(&tracerTemplate, nullptr, {1.0f, 2.0f, 0.0f}, EulerZ(-90.0f));
  ASSERT_NE(tracer, nullptr);
  int frames = 0;
  // The cap of 600 frames, ten seconds, turns a tracer that never lands into a failed check
  // instead of an endless loop.
  while (ObjectPool::CountSpawned(tracerTemplate) > 0 && frames < 600) {
    engine.RunFrames(1, 1.0f / 60.0f);
    ++frames;
  }
  EXPECT_EQ(ObjectPool::CountSpawned(tracerTemplate), 0) << "it went back to its pool";
  EXPECT_NEAR(frames / 60.0f, 0.5f, 3.0f / 60.0f) << "six units at twelve a second";
  ASSERT_EQ(ObjectPool::CountSpawned(blastTemplate), 1);
  const SceneObject* spawned = ObjectPool::GetSpawned(blastTemplate).front();
  // Six units to the right of 1 is 7. A frame covers 12 / 60 = 0.2 units, so the tolerance allows
  // for one frame of overshoot.
  EXPECT_NEAR(spawned->transform().position().x, 7.0f, 0.25f);
  EXPECT_NEAR(spawned->transform().position().y, 2.0f, 1e-3f);
  float last = 1.0f;
  frames = 0;
  while (ObjectPool::CountSpawned(blastTemplate) > 0 && frames < 600) {
    engine.RunFrames(1, 1.0f / 60.0f);
    ++frames;
    // The blast may have gone back to its pool in this very frame, so its scale is not read then,
    // and last keeps the final size seen while it was still out.
    if (ObjectPool::CountSpawned(blastTemplate) == 0) break;
    const float scale = spawned->transform().localScale().x;
    EXPECT_LE(scale, last + 1e-6f) << "it only shrinks";
    last = scale;
  }
  EXPECT_EQ(ObjectPool::CountSpawned(blastTemplate), 0);
  EXPECT_NEAR(frames / 60.0f, blast.duration, 2.0f / 60.0f);
  EXPECT_LT(last, 0.1f);
}

}  // namespace
}  // namespace fl
