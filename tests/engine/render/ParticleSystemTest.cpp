/*
 * Runs a ParticleSystem inside a real Engine and checks how many particles live, where they fly
 * and how they are drawn. Each test makes its emitter through the fixture, sets the public fields,
 * then lets time pass with engine frames or with a direct Simulate call. Frames count as a
 * sixtieth of a second, so the expected counts follow from rate times time.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace fl {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystem& Make(const char* name = "spray") {
    SceneObject& o = engine.scene().CreateObject(name);
    auto& ps = o.AddComponent<ParticleSystem>();
    // Ten seconds outlasts the 90 frames of the longest run that keeps this value, so counts there
    // change by emission and not by death.
    ps.startLifetime = {10.0f, 10.0f};
    return ps;
  }
  void Frames(int n) { engine.RunFrames(n); }
  Engine engine;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateWhilePlaying) {
  ParticleSystem& ps = Make();
  ps.emissionRate = 30.0f;
  EXPECT_TRUE(ps.isPlaying()) << "plays from the start";
  Frames(60);
  EXPECT_NEAR(ps.particleCount(), 30, 1);
  ps.emissionRate = 0.0f;  // "emission 0" on a ski spray
  Frames(30);
  EXPECT_NEAR(ps.particleCount(), 30, 1);
}

TEST_F(ParticleSystemTest, StopEndsEmissionButFlyingParticlesLiveOut) {
  ParticleSystem& ps = Make();
  ps.emissionRate = 60.0f;
  ps.startLifetime = {0.5f, 0.5f};
  // At 60 a second about 20 particles fly after 20 frames. A life of 0.5 s is 30 frames, so none
  // has died by frame 25, and by frame 55 even the youngest is 35 frames old.
  Frames(20);
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  int flying = ps.particleCount();
  EXPECT_GT(flying, 0);
  Frames(5);
  EXPECT_EQ(ps.particleCount(), flying);
  Frames(30);
  EXPECT_EQ(ps.particleCount(), 0) << "half a second later all are gone";
  ps.Emit(25);  // a landing burst works while stopped
  EXPECT_EQ(ps.particleCount(), 25);
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
  ps.Play();
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, ParticlesFlyUpTheEmitterFallAndFade) {
  ParticleSystem& ps = Make();
  ps.playOnAwake = false;
  ps.emissionRate = 0.0f;
  ps.spreadAngle = 0.0f;
  ps.startSpeed = {2.0f, 2.0f};
  ps.gravity = {0.0f, -1.0f};
  ps.startLifetime = {1.0f, 1.0f};
  ps.transform().SetRotation(EulerZ(-90.0f));  // the emitter's up now points along +x
  ps.Emit(1);
  ps.Simulate(0.5f);
  const auto& p = ps.particles()[0];
  EXPECT_NEAR(p.position.x, 1.0f, 1e-4f);
  // One step of 0.5 s applies gravity first: the speed becomes -0.5, and -0.5 * 0.5 gives -0.25.
  EXPECT_NEAR(p.position.y, -0.25f, 1e-4f);
  DrawList list;
  WorldRect b;
  ASSERT_TRUE(ps.Prepare(b));
  ps.Draw(list);
  EXPECT_NEAR(list.vertices()[0].colour.w, 128, 1) << "half its life: half faded";
  EXPECT_EQ(list.quadCount(), 1);
}

TEST_F(ParticleSystemTest, TheSameSeedThrowsTheSameSnow) {
  ParticleSystem& a = Make("a");
  ParticleSystem& b = Make("b");
  for (ParticleSystem* ps : {&a, &b}) {
    ps->spreadAngle = 180.0f;
    ps->startSpeed = {0.5f, 3.0f};
    ps->shapeRadius = 0.3f;
    // The seed has to be set before Emit, which draws the random values.
    ps->seed = 42;
    ps->Emit(20);
  }
  ParticleSystem& c = Make("c");
  c.spreadAngle = 180.0f;
  c.startSpeed = {0.5f, 3.0f};
  c.seed = 43;
  c.Emit(20);
  Frames(10);
  ASSERT_EQ(a.particleCount(), b.particleCount());
  bool differs = false;
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(a.particles()[static_cast<size_t>(i)].position, b.particles()[static_cast<size_t>(i)].position);
    differs |=
        a.particles()[static_cast<size_t>(i)].velocity != c.particles()[static_cast<size_t>(i)].velocity;
  }
  EXPECT_TRUE(differs) << "another seed, another spray";
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanItsMaximum) {
  ParticleSystem& ps = Make();
  ps.maxParticles = 50;
  ps.Emit(80);
  EXPECT_EQ(ps.particleCount(), 50);
}

}  // namespace
}  // namespace fl
