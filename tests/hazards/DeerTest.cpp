// A deer in the corridor: the trail it walked in on, how it answers a skier coming down (stare, bolt,
// stop), one change of state a step, the cliff check of the endless mountain, its strides and what it
// gives back to the pools.
#include "hazards/Deer.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hazards/DeerScene.h"

namespace fl {
namespace {

// Drives deer from the shared scene through their whole life: spawned from the pool, given a place
// by RestartDeer, stepped while the skier stands or moves nearby, and handed back by RecycleDeer.
// State goes from grazing to staring to fleeing to done, and the tests read it from the deer
// itself, from the triggers its animator records and from the pool counts. Cases in one test share
// the scene, so each recycles its deer, and clears the trigger or cliff list where it uses one,
// before the next case is judged.
class DeerTest : public ::testing::Test, public DeerScene {};

TEST_F(DeerTest, TheTrailLeadsBackToTheTreeLineOnePrintAUnitOnAlternateSides) {
  struct Case {
    glm::vec2 pos, startPos;
    int dir;
    size_t prints;
  };
  const Case cases[] = {
      {{7.0f, -30.0f}, {0.0f, -30.5f}, 1, 7},    // seven units from the tree line: seven prints
      {{4.0f, -12.0f}, {4.0f, -12.0f}, 1, 0},    // standing at the tree line: no trail
      {{-2.0f, -60.0f}, {1.5f, -60.0f}, -1, 4},  // a part unit still gets its print
      {{5.0f, -8.0f}, {4.5f, -8.0f}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from x " << c.startPos.x << " to " << c.pos.x);
    Deer& deer = SpawnDeer();
    deer.RestartDeer(c.pos, c.startPos, c.dir);
    ASSERT_EQ(deer.FPList.size(), c.prints);
    for (size_t b = 0; b < deer.FPList.size(); ++b) {
      const glm::vec3 p = At(deer.FPList[b]);
      // Every print lies one unit further back against the flight, first at the deer itself.
      const float stepBack = c.pos.x - static_cast<float>(b) * static_cast<float>(c.dir);
      // Even prints lie 0.2 further left and 0.2 higher than odd ones, whichever way the deer
      // faces. In the third case, walking left from 1.5 to -2, the four prints land at x -2.2, -1,
      // -0.2 and 1.
      if (b % 2 == 0) {
        EXPECT_NEAR(p.x, stepBack - 0.2f, 1e-5f) << "print " << b;
        EXPECT_NEAR(p.y, c.pos.y + 0.3f, 1e-5f) << "print " << b;
      } else {
        EXPECT_NEAR(p.x, stepBack, 1e-5f) << "print " << b;
        EXPECT_NEAR(p.y, c.pos.y + 0.1f, 1e-5f) << "print " << b;
      }
      EXPECT_FLOAT_EQ(p.z, 0.0f);
      EXPECT_FALSE(deer.FPList[b]->transform().IsChildOf(deer.transform())) << "prints stay on the snow";
    }
    if (!deer.FPList.empty()) {
      // The last print is at most a unit short of the tree line.
      const float last = c.pos.x - static_cast<float>(c.prints - 1) * static_cast<float>(c.dir);
      EXPECT_LE(std::fabs(last - c.startPos.x), 1.0f);
    }
    EXPECT_EQ(ObjectPool::CountSpawned(*print), static_cast<int>(c.prints));
    // Without this the prints of one case would still count as spawned in the next, and the exact
    // count above would fail.
    deer.RecycleDeer();
  }
}

TEST_F(DeerTest, RestartPutsAFleeingDeerBackToGrazingFacingItsWayWithAFreshTrail) {
  for (int dir : {1, -1}) {
    SCOPED_TRACE(testing::Message() << "dir " << dir);
    triggers.clear();
    Deer& deer = SpawnDeer();
    deer.RestartDeer({10.0f, -40.0f}, {4.0f, -40.0f}, dir);
    PutSkier(10.0f, -35.0f);
    // The first step brings the stare and the second the bolt, so two steps of running remain. The
    // deer is then 0.32 units from its place, which gives the restart something to undo.
    Step(4);
    ASSERT_EQ(deer.currentState, Deer::FLEEING);
    // Adds a stride of four prints to the trail of six, so the restart has more than the old trail
    // to clear.
    deer.CreateFootPrint();
    ASSERT_GT(deer.FPList.size(), 6u);

    // Called without arguments, it falls back on the place, tree line and direction given last.
    deer.RestartDeer();
    EXPECT_EQ(deer.currentState, Deer::GRAZING);
    EXPECT_EQ(deer.xVelocity, 0.0f);
    const glm::vec3 at = deer.transform().position();
    EXPECT_EQ(at, glm::vec3(10.0f, -40.0f, 0.0f));
    // The picture faces left, so a deer that will run right is mirrored.
    EXPECT_EQ(deer.transform().localScale().x, dir == 1 ? -1.0f : 1.0f);
    EXPECT_EQ(deer.FPList.size(), 6u) << "only the new trail";
    EXPECT_EQ(ObjectPool::CountSpawned(*print), 6) << "the old prints went back to their pool";
    ASSERT_FALSE(triggers.empty());
    EXPECT_EQ(triggers.back(), "Restart");
    deer.RecycleDeer();
  }
}

TEST_F(DeerTest, ASkierComingDownMakesItStareThenBoltAndStopFortyUnitsAway) {
  struct Case {
    float above;
    int state;
    std::vector<std::string> seen;
  };
  // The heights fall on either side of two limits: 20 units leaves the deer alone, 12 makes it
  // stare, and 8 makes it bolt. The closing Restart in the last row comes when the run ends, not
  // from a call in the test.
  const Case cases[] = {
      {20.0f, Deer::GRAZING, {"Restart"}},
      {12.0f, Deer::STARING, {"Restart", "StartStare"}},
      {8.0f, Deer::DONE, {"Restart", "StartStare", "StartFlee", "Restart"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "skier " << c.above << " units above");
    triggers.clear();
    Deer& deer = SpawnDeer();
    deer.RestartDeer({2.0f, -100.0f}, {2.0f, -100.0f}, 1);
    ParticleSystem& puff = *deer.landingParticles;
    PutSkier(2.0f, -100.0f + c.above);
    float furthest = 0.0f;
    // Forty units at eight a second take about 5 seconds, or 250 steps. The 400 steps leave some 3
    // seconds in which a deer that failed to stay put would be noticed.
    for (int i = 0; i < 400; ++i) {
      Step();
      furthest = std::max(furthest, deer.transform().position().x - 2.0f);
    }
    EXPECT_EQ(deer.currentState, c.state);
    EXPECT_EQ(triggers, c.seen);
    EXPECT_FLOAT_EQ(deer.transform().position().y, -100.0f) << "it only ever runs across the slope";
    if (c.state == Deer::DONE) {
      const float run = deer.transform().position().x - 2.0f;
      EXPECT_GT(run, 40.0f);
      // One step covers 8 * 0.02 = 0.16 units, so the deer can overshoot the 40 by no more than
      // that.
      EXPECT_LE(run, 40.0f + 8.0f * STEP + 1e-3f) << "it stops at the first step past 40 units";
      EXPECT_FLOAT_EQ(furthest, run) << "and stays there";
      EXPECT_EQ(deer.xVelocity, 0.0f);
      // The scene gives particles a life of 1000 seconds, so none expires during the run and the
      // count is everything thrown up.
      EXPECT_EQ(puff.particleCount(), 20) << "the leap throws up snow";
    } else {
      EXPECT_EQ(furthest, 0.0f);
      EXPECT_EQ(puff.particleCount(), 0);
    }
    deer.RecycleDeer();
  }
}

TEST_F(DeerTest, OneChangeOfStateAStepAndItRunsEightUnitsASecondAway) {
  for (int dir : {1, -1}) {
    SCOPED_TRACE(testing::Message() << "dir " << dir);
    Deer& deer = SpawnDeer();
    deer.RestartDeer({0.0f, -20.0f}, {-5.0f, -20.0f}, dir);
    // Already close enough to bolt: it still stares for one step first.
    PutSkier(0.0f, -15.0f);
    Step();
    EXPECT_EQ(deer.currentState, Deer::STARING);
    EXPECT_EQ(deer.xVelocity, 0.0f);
    Step();
    EXPECT_EQ(deer.currentState, Deer::FLEEING);
    EXPECT_EQ(deer.xVelocity, 8.0f);
    EXPECT_FLOAT_EQ(deer.transform().position().x, 0.0f) << "it sets off on the next step";
    // The bolt changed the speed but not yet the position, so these fifty steps hold the whole
    // movement: 50 * 0.16 = 8 units.
    Step(50);
    EXPECT_NEAR(deer.transform().position().x, 8.0f * static_cast<float>(dir), 1e-3f) << "one second";
    EXPECT_EQ(deer.currentState, Deer::FLEEING);
    deer.RecycleDeer();
  }
}

TEST_F(DeerTest, TheSkierGoingByBelowStillStartlesIt) {
  Deer& deer = SpawnDeer();
  deer.RestartDeer({0.0f, -20.0f}, {0.0f, -20.0f}, 1);
  // This skier is further off than the one 20 units above that left a deer grazing, so what counts
  // is the height relative to the deer and not plain distance. Two steps are needed, one to stare
  // and one to bolt.
  PutSkier(30.0f, -60.0f);
  Step(2);
  EXPECT_EQ(deer.currentState, Deer::FLEEING);
}

TEST_F(DeerTest, OnTheEndlessMountainADeerBesideACliffBandIsTakenOutOfPlay) {
  struct Case {
    float cliffBelow;  // how far the band's controller stands below the deer
    bool parked;
  };
  // The limit lies between 9.9 and 10.5 units and works both ways: -5 puts the band above the deer
  // and still parks it.
  const Case cases[] = {{5.0f, true}, {-5.0f, true}, {9.9f, true}, {10.5f, false}, {15.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cliff " << c.cliffBelow << " below");
    // Bands pile up in the course's list, so one left from an earlier case, such as the one at
    // -55, would park the deer in the cases that expect it to stay.
    course->cliffList.clear();
    AddCliff(-300.0f);  // a band far away changes nothing
    AddCliff(-50.0f - c.cliffBelow);
    Deer& deer = SpawnDeer();
    deer.RestartDeer({6.0f, -50.0f}, {0.0f, -50.0f}, 1);
    deer.CliffCheck();
    if (c.parked) {
      EXPECT_EQ(deer.spawnPos, glm::vec2(100.0f, 100.0f));
      EXPECT_EQ(deer.spawnStartPos, glm::vec2(100.0f, 100.0f));
      EXPECT_EQ(deer.transform().position(), glm::vec3(100.0f, 100.0f, 0.0f));
      // Place and tree line are both moved to 100, so there is no distance left to fill with
      // prints.
      EXPECT_TRUE(deer.FPList.empty()) << "no trail out there";
      EXPECT_EQ(ObjectPool::CountSpawned(*print), 0) << "the old trail went back to its pool";
    } else {
      EXPECT_EQ(deer.spawnPos, glm::vec2(6.0f, -50.0f));
      EXPECT_EQ(deer.FPList.size(), 6u);
    }
    deer.RecycleDeer();
  }
}

TEST_F(DeerTest, AParkedDeerStaysOutOfPlayWhileTheSkierSkisTheRun) {
  AddCliff(-55.0f);
  Deer& deer = SpawnDeer();
  deer.RestartDeer({3.0f, -50.0f}, {-2.0f, -50.0f}, 1);
  deer.CliffCheck();
  for (int i = 0; i < 300; ++i) {
    // The skier stays below the parked deer throughout, which is enough to startle one. A run in
    // direction 1 only leads further right, so x gets a lower bound while y must stay exactly 100.
    PutSkier(0.0f, -static_cast<float>(i));
    Step();
    for (SceneObject* p : deer.FPList) ASSERT_GE(At(p).x, 99.0f);
    ASSERT_GE(deer.transform().position().x, 100.0f);
    ASSERT_EQ(deer.transform().position().y, 100.0f);
  }
}

TEST_F(DeerTest, AStrideLeavesFourPrintsAheadOfTheDeerAndAPuffOfSnow) {
  for (int dir : {1, -1}) {
    SCOPED_TRACE(testing::Message() << "dir " << dir);
    Deer& deer = SpawnDeer();
    // Place and tree line coincide, so no trail is laid and the list will hold the stride alone.
    deer.RestartDeer({3.0f, -20.0f}, {3.0f, -20.0f}, dir);
    // Moving the deer off its spawn place shows that the hooves are measured from where it stands
    // now.
    deer.transform().SetPosition({5.0f, -20.0f, 0.0f});
    PutSkier(5.0f, -10.0f);
    // The second direction may get the same deer back from the pool with snow still in its puff,
    // so only the increase is compared.
    const int puffs = deer.landingParticles->particleCount();
    deer.CreateFootPrint();
    ASSERT_EQ(deer.FPList.size(), 4u);
    // Direction mirrors the x offsets and leaves y alone: the last hoof lands at 5.8 going right
    // and at 4.2 going left.
    const glm::vec2 hooves[] = {{0.1f, 0.1f}, {0.6f, 0.1f}, {0.3f, 0.3f}, {0.8f, 0.3f}};
    for (size_t i = 0; i < 4; ++i) {
      const glm::vec3 p = At(deer.FPList[i]);
      EXPECT_NEAR(p.x, 5.0f + hooves[i].x * static_cast<float>(dir), 1e-5f) << "hoof " << i;
      EXPECT_NEAR(p.y, -20.0f + hooves[i].y, 1e-5f) << "hoof " << i;
      EXPECT_FLOAT_EQ(p.z, 0.0f);
      EXPECT_EQ(deer.FPList[i]->transform().localScale(), glm::vec3(1.0f, 1.0f, 0.0f));
    }
    EXPECT_EQ(deer.landingParticles->particleCount(), puffs + 10);
    // The deer runs on; its prints stay where it stepped.
    deer.transform().SetPosition({20.0f, -20.0f, 0.0f});
    EXPECT_NEAR(At(deer.FPList[0]).x, 5.0f + 0.1f * static_cast<float>(dir), 1e-5f);
    deer.RecycleDeer();
  }
}

TEST_F(DeerTest, RecyclingADeerReturnsItAndEveryPrintToTheirPools) {
  Deer& first = SpawnDeer();
  first.RestartDeer({7.0f, -30.0f}, {0.0f, -30.0f}, 1);
  first.CreateFootPrint();
  first.CreateFootPrint();
  Deer& second = SpawnDeer();
  second.RestartDeer({-4.0f, -34.0f}, {-1.0f, -34.0f}, -1);
  // Seven prints of trail and two strides of four belong to the first deer, and three prints of
  // trail to the second.
  ASSERT_EQ(ObjectPool::CountSpawned(*print), 7 + 8 + 3);

  first.RecycleDeer();
  EXPECT_TRUE(first.FPList.empty());
  EXPECT_FALSE(first.gameObject().activeSelf());
  EXPECT_EQ(ObjectPool::CountSpawned(*print), 3) << "the other deer keeps its trail";
  EXPECT_EQ(ObjectPool::CountPooled(*print), 15);
  EXPECT_EQ(ObjectPool::CountPooled(*deerTemplate), 1);

  second.RecycleDeer();
  EXPECT_EQ(ObjectPool::CountSpawned(*print), 0);
  EXPECT_EQ(ObjectPool::CountPooled(*print), 18);
  EXPECT_EQ(ObjectPool::CountSpawned(*deerTemplate), 0);

  // Taken out again, a deer lays its trail from the pool's prints.
  Deer& again = SpawnDeer();
  again.RestartDeer({2.0f, -10.0f}, {0.0f, -10.0f}, 1);
  // The new trail is two units long, so two of the 18 pooled prints are taken. Sixteen left means
  // that none had to be made.
  EXPECT_EQ(ObjectPool::CountPooled(*print), 16);
  EXPECT_EQ(ObjectPool::CountPooled(*deerTemplate), 1);
  EXPECT_EQ(ObjectPool::CountSpawned(*deerTemplate), 1);
}

}  // namespace
}  // namespace fl
