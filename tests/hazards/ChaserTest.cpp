// The chaser: its cross charges timed to cross the point where the skier will be, from alternating sides,
// faked near a cliff band; the pursuit of a crashed skier, the catch and the return of a chaser left
// behind; and the footprints it leaves and gives back to their pool.
#include "hazards/Chaser.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cameras/CameraRig.h"
#include "course/ProcGen.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Animator.h"
#include "foundation/ObjectPool.h"
#include "hazards/ActorLog.h"
#include "race/GM.h"
#include "skier/Player.h"
#include "story/EndingManager.h"
#include "world/CliffController.h"

namespace fl {
namespace {

// A slope with what a chaser reads: the skier (its own step switched off, so a test puts it where the
// behaviour shows), the race manager for the run's time, the camera rig for the skier's death, the course's
// cliff list, and one chaser with its footprint template and snow burst. Frames are 1/60 s, one physics
// step of 0.02 s each at most.
class ChaserScene {
 public:
  static constexpr float FRAME = 1.0f / 60.0f;

  explicit ChaserScene(bool isYeti = true) {
    Random::InitState(7);
    Scene& s = engine.scene();
    gm = &s.CreateObject("gm").AddComponent<GM>();
    gm->SetEnabled(false);
    rig = &s.CreateObject("rig").AddComponent<CameraRig>();
    rig->SetEnabled(false);
    s.CreateObject("endings").AddComponent<EndingManager>();
    course = &s.CreateObject("course").AddComponent<ProcGen>();
    skier = &s.CreateObject("skier");
    player = &skier->AddComponent<Player>();
    player->SetEnabled(false);
    slope = &s.CreateObject("slope").transform();
    print = &s.CreateTemplate("Footprint");
    ObjectPool::CreatePool(print, 0);
    SceneObject& o = s.CreateObject("chaser", slope);
    anim = &o.AddComponent<Animator>();
    chaser = &o.AddComponent<Chaser>();
    chaser->anim = anim;
    chaser->isYeti = isYeti;
    chaser->footPrintTemplate = print;
    finder = &s.CreateObject("tree finder", &o.transform());
    finder->SetActive(false);
    chaser->treeFinder = finder;
    SceneObject& puff = s.CreateObject("burst", &o.transform());
    burst = &puff.AddComponent<ParticleSystem>();
    burst->playOnAwake = false;
    burst->emissionRate = 0.0f;
    burst->startLifetime = {1000.0f, 1000.0f};
    chaser->landingParticles = burst;
    ActorLog::SetListener([this](std::string_view, std::string_view e) { told.emplace_back(e); });
  }
  ~ChaserScene() { ActorLog::SetListener({}); }

  void Frames(int n) { engine.RunFrames(n, FRAME); }
  // Exactly one physics step.
  void Step() { engine.RunFrames(1, 0.02f); }
  // Frames until the condition holds, at most `seconds` of game time; whether it came.
  template <class F>
  bool Until(F condition, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / FRAME); ++i) {
      if (condition()) return true;
      Frames(1);
    }
    return condition();
  }
  void PutSkier(glm::vec2 at) { skier->transform().SetPosition({at.x, at.y, 0.0f}); }
  glm::vec2 At() const { return glm::vec2(chaser->transform().position()); }
  int Told(const std::string& e) const { return static_cast<int>(std::count(told.begin(), told.end(), e)); }

  LogCapture capture;
  Engine engine;
  GM* gm = nullptr;
  CameraRig* rig = nullptr;
  ProcGen* course = nullptr;
  SceneObject* skier = nullptr;
  Player* player = nullptr;
  Transform* slope = nullptr;
  SceneObject* print = nullptr;
  Animator* anim = nullptr;
  Chaser* chaser = nullptr;
  SceneObject* finder = nullptr;
  ParticleSystem* burst = nullptr;
  std::vector<std::string> told;
};

TEST(ChaserTest, AChargeIsFasterAndAimsMoreExactlyAsTheRunGoesOn) {
  struct Case {
    float t;
    bool endless;
    float speed, lead, jitter;
  } cases[] = {
      {0.0f, false, 16.0f, 1.5f, 2.5f},    {10.0f, false, 18.5f, 1.3f, 2.0f},
      {25.0f, false, 22.25f, 1.0f, 1.25f}, {60.0f, false, 31.0f, 1.0f, 0.0f},
      {0.0f, true, 17.0f, 2.2f, 1.5f},     {90.0f, true, 17.0f, 2.2f, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t=" << c.t << (c.endless ? " endless" : ""));
    const Chaser::ChargePlan plan = Chaser::PlanFor(c.t, c.endless);
    EXPECT_FLOAT_EQ(plan.speed, c.speed);
    EXPECT_FLOAT_EQ(plan.lead, c.lead);
    EXPECT_FLOAT_EQ(plan.jitterRange, c.jitter);
  }
}

TEST(ChaserTest, AChargeCrossesThePointWhereTheSkierWillBeAfterItsLead) {
  struct Case {
    float raceTime;
    glm::vec2 velocity;
    float boost;
  } cases[] = {
      {2.0f, {0.0f, -14.0f}, 1.0f},
      {10.0f, {6.0f, -12.0f}, 1.1f},
      {60.0f, {-8.0f, -18.0f}, 1.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t=" << c.raceTime);
    ChaserScene s;
    const glm::vec2 skier{3.0f, -80.0f};
    s.PutSkier(skier);
    s.player->velocity = c.velocity;
    s.player->boost = c.boost;
    s.gm->raceTime = c.raceTime;
    s.chaser->transform().SetPosition({100.0f, 100.0f, 0.0f});
    const Chaser::ChargePlan plan = Chaser::PlanFor(c.raceTime, false);
    const glm::vec2 p = skier + plan.lead * c.velocity * c.boost;

    ASSERT_TRUE(s.Until([&] { return s.chaser->chargeVelocity.x != 0.0f; }, 1.0f));
    EXPECT_FALSE(s.player->flagsMatter) << "a chaser on the slope makes leaving the course a crash";
    const int dir = s.chaser->chargeDir;
    const glm::vec2 start = s.At();
    // It stands its lead's run away from the point, a little above it by the jitter.
    EXPECT_NEAR(start.x, p.x - plan.lead * plan.speed * static_cast<float>(dir), 1e-3f);
    EXPECT_GE(start.y, p.y - 1e-3f);
    EXPECT_LE(start.y, p.y + plan.jitterRange + 1e-3f);
    EXPECT_EQ(s.chaser->transform().localScale().x, start.x > skier.x ? 1.0f : -1.0f) << "it faces the skier";
    EXPECT_EQ(s.Told("charge"), 1);
    EXPECT_EQ(s.Told("roar"), 1);
    EXPECT_TRUE(s.finder->activeSelf()) << "a roar shakes the trees";
    EXPECT_FLOAT_EQ(s.anim->GetFloat("Speed"), 10.0f);

    // It reaches the point after its lead, to within a frame.
    float elapsed = 0.0f;
    while ((s.At().x - p.x) * static_cast<float>(dir) < 0.0f && elapsed < 5.0f) {
      s.Frames(1);
      elapsed += ChaserScene::FRAME;
    }
    EXPECT_NEAR(elapsed, plan.lead, 1.5f * ChaserScene::FRAME);
    EXPECT_EQ(s.At().y, start.y) << "it runs straight across the slope";
    // It runs on past the skier and stops; the next charge follows at once.
    ASSERT_TRUE(s.Until([&] { return s.chaser->chargeDir != dir; }, 10.0f));
    EXPECT_GT(std::fabs(start.x - s.At().x), 0.0f);
  }
}

TEST(ChaserTest, ChargesComeFromAlternatingSides) {
  ChaserScene s;
  s.PutSkier({0.0f, -50.0f});
  s.gm->raceTime = 5.0f;
  std::vector<int> dirs;
  std::vector<float> sides;
  int last = s.chaser->chargeDir;
  for (int charge = 0; charge < 5; ++charge) {
    ASSERT_TRUE(s.Until([&] { return s.chaser->chargeDir != last && s.chaser->crossCharging; }, 10.0f))
        << "charge " << charge;
    last = s.chaser->chargeDir;
    dirs.push_back(last);
    sides.push_back(s.At().x - 0.0f);
  }
  for (size_t i = 1; i < dirs.size(); ++i) {
    EXPECT_EQ(dirs[i], -dirs[i - 1]) << i;
    EXPECT_LT(sides[i] * sides[i - 1], 0.0f) << "charge " << i << " starts on the other side";
    // Each runs toward the skier from where it starts.
    EXPECT_LT(sides[i] * static_cast<float>(dirs[i]), 0.0f) << i;
  }
  EXPECT_EQ(s.Told("charge"), 5);
}

TEST(ChaserTest, NoChargeInTheFirstHalfSecondAndAFakeOneNearACliff) {
  ChaserScene s;
  s.PutSkier({0.0f, -50.0f});
  s.chaser->transform().SetPosition({100.0f, 100.0f, 0.0f});
  s.gm->raceTime = 0.5f;
  s.Frames(30);
  EXPECT_FALSE(s.chaser->crossCharging);

  // A cliff band 20 units below the crossing: the charge is only pretended, for two seconds.
  SceneObject& band = s.engine.scene().CreateObject("cliff", s.slope);
  band.SetActive(false);
  band.transform().SetPosition({0.0f, -70.0f, 0.0f});
  s.course->cliffList.push_back(&band.AddComponent<CliffController>());
  s.gm->raceTime = 0.6f;
  ASSERT_TRUE(s.Until([&] { return s.chaser->crossCharging; }, 1.0f));
  float faking = 0.0f;
  while (s.chaser->crossCharging && faking < 5.0f) {
    EXPECT_EQ(s.At(), glm::vec2(100.0f, 100.0f)) << "a fake charge leaves the chaser where it is";
    s.Frames(1);
    faking += ChaserScene::FRAME;
  }
  EXPECT_NEAR(faking, Chaser::FAKE_CHARGE_SECONDS, 2.0f * ChaserScene::FRAME);
  EXPECT_EQ(s.Told("charge"), 0);
}

TEST(ChaserTest, AChargeEndsWhenTheSkierDies) {
  ChaserScene s;
  s.PutSkier({0.0f, -50.0f});
  s.gm->raceTime = 3.0f;
  ASSERT_TRUE(s.Until([&] { return s.chaser->chargeVelocity.x != 0.0f; }, 1.0f));
  s.Frames(5);
  const glm::vec2 at = s.At();
  s.rig->targetDead = true;
  s.Frames(1);
  EXPECT_FALSE(s.chaser->crossCharging);
  EXPECT_EQ(s.chaser->chargeVelocity, glm::vec2(0.0f));
  EXPECT_EQ(s.At(), at) << "it stops where it was";
  // And turns to the body close above it.
  s.Step();
  EXPECT_TRUE(s.chaser->isChasing);
}

TEST(ChaserTest, ItPursuesACrashedSkierCatchesItAndComesBackWhenLeftBehind) {
  ChaserScene s;
  s.rig->targetDead = true;
  s.PutSkier({5.0f, -100.0f});
  // Twenty units below the skier: too far to notice, and nothing else happens while the skier is dead.
  s.chaser->transform().SetPosition({-10.0f, -125.0f, 0.0f});
  s.Frames(10);
  EXPECT_FALSE(s.chaser->isChasing);
  EXPECT_FALSE(s.chaser->crossCharging) << "no charge at a dead skier";

  s.chaser->transform().SetPosition({-10.0f, -112.0f, 0.0f});
  s.Step();
  EXPECT_TRUE(s.chaser->isChasing);
  EXPECT_EQ(s.Told("roar"), 1);
  // It comes at the body from below and catches it.
  const float before = glm::distance(s.At(), {5.0f, -100.0f});
  ASSERT_TRUE(s.Until([&] { return s.Told("caught") == 1; }, 10.0f));
  EXPECT_LT(glm::distance(s.At(), {5.0f, -100.0f}), 1.0f);
  EXPECT_LT(glm::distance(s.At(), {5.0f, -100.0f}), before);
  EXPECT_TRUE(s.chaser->skierFinished);
  EXPECT_LE(glm::length(s.chaser->velocity), Chaser::PURSUIT_SPEED + 1e-4f);

  // A pursuer left more than 16 units behind comes back 40 to 79 units below, 10 to one side.
  for (int i = 0; i < 12; ++i) {
    s.chaser->isChasing = true;
    s.chaser->transform().SetPosition({0.0f, -80.0f, 0.0f});
    s.Step();
    const glm::vec2 at = s.At();
    EXPECT_TRUE(std::fabs(at.x - 15.0f) < 1.0f || std::fabs(at.x + 5.0f) < 1.0f) << at.x;
    EXPECT_GE(-100.0f - at.y, 39.0f) << at.y;
    EXPECT_LE(-100.0f - at.y, 80.0f) << at.y;
    EXPECT_FALSE(s.chaser->isChasing);
  }
}

TEST(ChaserTest, FootprintsComeFromTheirPoolAndGoBack) {
  struct Case {
    bool isYeti;
    float stance;
    int burst;
  } cases[] = {{true, 1.0f, 20}, {false, 0.1f, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.isYeti ? "yeti" : "bear");
    ChaserScene s(c.isYeti);
    s.PutSkier({0.0f, 0.0f});
    s.chaser->transform().SetPosition({2.0f, -3.0f, 0.0f});
    s.chaser->CreateFootPrint();
    ASSERT_EQ(s.chaser->FPList.size(), 2u);
    EXPECT_EQ(s.chaser->FPList[0]->transform().position(), glm::vec3(2.0f + c.stance, -3.15f, 1.0f));
    EXPECT_EQ(s.chaser->FPList[1]->transform().position(), glm::vec3(2.0f - c.stance, -2.85f, 1.0f));
    for (const SceneObject* p : s.chaser->FPList)
      EXPECT_EQ(p->transform().localScale(), glm::vec3(2.0f, 2.0f, 0.0f));
    EXPECT_EQ(s.burst->particleCount(), c.burst);
    for (int i = 0; i < 9; ++i) s.chaser->CreateFootPrint();
    EXPECT_EQ(ObjectPool::CountSpawned(*s.print), 20);
    s.chaser->RecycleFP();
    EXPECT_TRUE(s.chaser->FPList.empty());
    EXPECT_EQ(ObjectPool::CountSpawned(*s.print), 0);
    EXPECT_EQ(ObjectPool::CountPooled(*s.print), 20);
    // The next steps reuse them: the pool makes no more.
    for (int i = 0; i < 10; ++i) s.chaser->CreateFootPrint();
    EXPECT_EQ(ObjectPool::CountPooled(*s.print), 0);
    EXPECT_EQ(ObjectPool::CountSpawned(*s.print), 20);
  }
}

}  // namespace
}  // namespace fl
