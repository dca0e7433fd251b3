// The endings' manager: the hunters' turns on hard-core endless, when the final run's kill starts an
// ending, and how the first ending completes the story (which opens hard-core endless).

#include <set>

#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "foundation/ObjectPool.h"
#include "hazards/Chaser.h"
#include "hazards/Targeter.h"
#include "progress/PrefsX.h"
#include "race/RaceScene.h"
#include "skier/Player.h"
#include "story/EndingManager.h"

namespace fl {
namespace {

class EndingManagerTest : public ::testing::Test {
 protected:
  EndingManagerTest() {
    Scene& s = r.engine.scene();
    endings = EndingManager::Instance();
    bear = &s.CreateTemplate("bear hunter");
    yeti = &s.CreateTemplate("yeti hunter");
    heli = &s.CreateTemplate("heli hunter");
    for (SceneObject* t : {bear, yeti, heli}) ObjectPool::CreatePool(t, 0);
    endings->bearTemplate = bear;
    endings->yetiTemplate = yeti;
    endings->heliTemplate = heli;
  }

  // Which hunter (0 bear, 1 yeti, 2 helicopter) is on the slope, or -1; exactly one may be.
  int HunterOnSlope() const {
    int which = -1;
    int count = 0;
    const SceneObject* templates[] = {bear, yeti, heli};
    for (int i = 0; i < 3; ++i) {
      const int n = ObjectPool::CountSpawned(*templates[i]);
      count += n;
      if (n > 0) which = i;
    }
    return count == 1 ? which : -2;
  }

  void OnHardEndless() {
    // The race's own clock would end an endless run with no seconds left: it stands still here.
    r.gm->SetEnabled(false);
    r.mapSpawner->currentMountain = Mountain::endless;
    r.course->currentEndlessModeIsCrazy = true;
    r.gm->raceStarted = true;
    r.gm->raceComplete = false;
  }

  RaceScene r;
  EndingManager* endings = nullptr;
  SceneObject* bear = nullptr;
  SceneObject* yeti = nullptr;
  SceneObject* heli = nullptr;
};

TEST_F(EndingManagerTest, HardEndlessHuntersTakeTurnsOnTheirOwnClock) {
  OnHardEndless();
  endings->StartCrazyEndless();
  ASSERT_EQ(HunterOnSlope(), 1) << "the yeti comes first";
  EXPECT_EQ(endings->endingChaser.Get(), ObjectPool::GetSpawned(*yeti).front());

  // Each turn is timed from the change before it; the helicopter's turn is longer and its sound fades
  // out while the last 8 seconds of it run.
  int last = 1;
  float turn = EndingManager::CRAZY_FIRST_TURN;
  std::set<int> seen;
  for (int change = 0; change < 12; ++change) {
    float elapsed = 0.0f;
    const float deadline = turn + 1.0f;
    bool heliFadeSeen = false;
    while (HunterOnSlope() == last && elapsed < deadline) {
      const bool heliSoundBefore = endings->heliSoundActive();
      r.Step();
      elapsed += RaceScene::STEP;
      if (heliSoundBefore && !endings->heliSoundActive() && HunterOnSlope() == last) {
        heliFadeSeen = true;
        EXPECT_NEAR(endings->crazyEndlessTimer, EndingManager::HELI_FADE_LEFT, 2 * RaceScene::STEP);
      }
    }
    const int next = HunterOnSlope();
    ASSERT_GE(next, 0) << "change " << change;
    ASSERT_NE(next, last) << "the hunter just replaced never comes straight back";
    EXPECT_NEAR(elapsed, turn, 2 * RaceScene::STEP) << "change " << change;
    if (last == 2) {
      EXPECT_TRUE(heliFadeSeen);
    }
    EXPECT_EQ(endings->lastCrazyChaser(), next);
    EXPECT_EQ(endings->heliSoundActive(), next == 2);
    turn = next == 2 ? EndingManager::CRAZY_HELI_TURN : EndingManager::CRAZY_TURN;
    seen.insert(next);
    last = next;
  }
  EXPECT_EQ(seen.size(), 3u) << "every hunter gets a turn";
}

TEST_F(EndingManagerTest, TheClockStandsOffTheHardMountainAndOutsideTheRace) {
  struct Case {
    const char* name;
    Mountain mountain;
    bool crazy;
    bool started;
    bool complete;
  };
  const Case cases[] = {
      {"easy endless", Mountain::endless, false, true, false},
      {"story mountain", Mountain::story, true, true, false},
      {"before the start", Mountain::endless, true, false, false},
      {"after the end", Mountain::endless, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    endings->StartCrazyEndless();
    r.mapSpawner->currentMountain = c.mountain;
    r.course->currentEndlessModeIsCrazy = c.crazy;
    r.gm->raceStarted = c.started;
    r.gm->raceComplete = c.complete;
    r.Step(static_cast<int>(EndingManager::CRAZY_FIRST_TURN / RaceScene::STEP) + 20);
    EXPECT_EQ(HunterOnSlope(), 1);
    EXPECT_FLOAT_EQ(endings->crazyEndlessTimer, EndingManager::CRAZY_FIRST_TURN);
  }
}

TEST_F(EndingManagerTest, FinalRunSpawnsTheEndingsHunterUntilTheStoryIsDone) {
  struct Case {
    int ending;
    int hunter;
    float offset;
  };
  const Case cases[] = {{0, 0, 100.0f}, {1, 2, 20.0f}, {2, 1, 100.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ending);
    ObjectPool::RecycleAll();
    endings->endingChaser = {};
    r.PutSkier(5.0f, -300.0f);
    r.gm->raceTime = 12.0f;
    r.gm->raceStarted = true;
    endings->endingOverride = c.ending;
    endings->StartFinalLevel(false);
    ASSERT_EQ(HunterOnSlope(), c.hunter);
    const glm::vec3 at = endings->endingChaser.Get()->transform().position();
    EXPECT_FLOAT_EQ(at.x, 5.0f + c.offset);
    EXPECT_FLOAT_EQ(at.y, -300.0f + c.offset);
    EXPECT_FLOAT_EQ(r.gm->raceTime, 0.0f);
    EXPECT_FALSE(r.gm->raceStarted);
  }
}

TEST_F(EndingManagerTest, OnceCompletedTheFinalRunPlaysOnlyTheGraveAndTheEnd) {
  // The skier is at the grave only when the run was reached by going on from the run before.
  for (const bool nextLevel : {false, true}) {
    SCOPED_TRACE(nextLevel ? "through the next run" : "from the map");
    ObjectPool::RecycleAll();
    endings->StopAllSequences();
    endings->endingChaser = {};
    r.skier->SetActive(true);
    r.progress->endingCompleted = true;
    r.gm->raceTime = 12.0f;
    endings->StartFinalLevel(nextLevel);
    EXPECT_EQ(HunterOnSlope(), -2) << "no hunter";
    EXPECT_TRUE(endings->endingPlaying());
    EXPECT_EQ(r.skier->activeSelf(), nextLevel);
  }
}

TEST_F(EndingManagerTest, HelicopterKillCompletesTheStoryOnlyAtTheEnd) {
  endings->endingOverride = 1;
  endings->StartFinalLevel(false);
  r.Step();
  endings->EndFinalLevel();
  ASSERT_TRUE(endings->endingPlaying());
  EXPECT_FALSE(r.gm->timer->gameObject().activeSelf()) << "the race clock is hidden";
  // The fade to black runs its seconds, then the map opens on the endless mountain.
  const int deadline = static_cast<int>(10.0f / RaceScene::STEP);
  for (int i = 0; i < deadline && endings->endingPlaying(); ++i) r.Step();
  EXPECT_FALSE(endings->endingPlaying());
  EXPECT_TRUE(PrefsX::GetBool("endingCompleted", false));
  EXPECT_TRUE(r.progress->endingCompleted);
}

TEST_F(EndingManagerTest, NoEndingOnTheEndlessMountain) {
  r.mapSpawner->currentMountain = Mountain::endless;
  endings->endingOverride = 0;
  endings->EndFinalLevel();
  EXPECT_FALSE(endings->endingPlaying());
  EXPECT_TRUE(r.gm->timer->gameObject().activeSelf());
}

// The final run's hunters as the skier meets them: real chasers and a real gunship on the templates.
class FinalRunTest : public EndingManagerTest {
 protected:
  FinalRunTest() {
    for (SceneObject* t : {bear, yeti}) t->AddComponent<Chaser>();
    heli->AddComponent<Targeter>();
    r.player->SetEnabled(true);
    r.player->flagsMatter = false;
    finish = &r.AddGate(FlagColour::finish, 0.0f, FINISH_Y);
    r.SetCourse({finish});
  }

  // The final run of an unfinished story with this ending's hunter on it, the race under way.
  void StartFinalRun(int ending) {
    endings->endingOverride = ending;
    r.gm->currentLevel = 840;
    endings->StartFinalLevel(false);
    r.gm->raceStarted = true;
    r.gm->raceComplete = false;
  }

  static constexpr float FINISH_Y = -500.0f;
  Pole* finish = nullptr;
};

struct DeathCase {
  const char* name;
  int ending;
  bool flagsMatter;
  bool secondDeath;
  Mountain mountain;
  bool ends;  // the death starts the ending
};

std::ostream& operator<<(std::ostream& os, const DeathCase& c) {
  return os << c.name;
}

class FinalRunDeathTest : public FinalRunTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(FinalRunDeathTest, ADeathEndsTheStoryOnlyWhenTheHunterHasTheSkier) {
  const DeathCase& c = GetParam();
  StartFinalRun(c.ending);
  r.mapSpawner->currentMountain = c.mountain;
  // The race's own clock would end an endless run with no seconds left: it stands still here.
  if (c.mountain == Mountain::endless) r.gm->SetEnabled(false);
  r.PutSkier(0.0f, -100.0f);
  r.player->flagsMatter = c.flagsMatter;
  r.player->HitObstacle({1.0f, -100.0f, 0.0f}, c.secondDeath);
  // The crash plays out first (a third of a second); the ending, when it comes, follows it.
  const int frames = static_cast<int>(2.0f / RaceScene::STEP);
  for (int i = 0; i < frames && !endings->endingPlaying(); ++i) r.Step();
  EXPECT_EQ(endings->endingPlaying(), c.ends);
  EXPECT_EQ(r.gm->timer->gameObject().activeSelf(), !c.ends) << "the race clock goes with the ending";
}

INSTANTIATE_TEST_SUITE_P(
    Deaths, FinalRunDeathTest,
    ::testing::Values(DeathCase{"killed by the bear", 0, false, false, Mountain::story, true},
                      DeathCase{"killed by the yeti", 2, false, false, Mountain::story, true},
                      // With no hunter on the slope the flags still count: the run is tried again.
                      DeathCase{"with no hunter", 3, true, false, Mountain::story, false},
                      // Brought down again once dead: the first death already started it.
                      DeathCase{"a second death", 0, false, true, Mountain::story, false},
                      // The gunship ends it itself, once its agent has walked to the body.
                      DeathCase{"brought down under the gunship", 1, false, false, Mountain::story, false},
                      DeathCase{"on the endless mountain", 0, false, false, Mountain::endless, false}),
    [](const ::testing::TestParamInfo<DeathCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

TEST_F(FinalRunTest, NearTheFinishLineTheHunterTakesTheSkier) {
  struct Case {
    const char* name;
    int ending;
    float aboveFinish;
    bool taken;
  };
  const Case cases[] = {
      {"the bear, far from the line", 0, EndingManager::LAST_STRETCH + 10.0f, false},
      {"the bear, in the last stretch", 0, EndingManager::LAST_STRETCH - 1.0f, true},
      {"the yeti, in the last stretch", 2, 5.0f, true},
      {"the gunship, far from the line", 1, EndingManager::LAST_STRETCH + 10.0f, false},
      {"the gunship, in the last stretch", 1, EndingManager::LAST_STRETCH - 1.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectPool::RecycleAll();
    endings->endingChaser = {};
    r.player->ResetLevel(false);
    r.player->hitObstacle = false;
    r.PutSkier(0.0f, FINISH_Y + c.aboveFinish);
    StartFinalRun(c.ending);
    ASSERT_TRUE(endings->FinalHunt(*endings->endingChaser.Get()));
    r.Step();
    EXPECT_EQ(r.player->hitObstacle, c.taken);
    const SceneObject* hunter = endings->endingChaser.Get();
    ASSERT_NE(hunter, nullptr);
    if (const Targeter* turret = hunter->GetComponent<Targeter>()) {
      EXPECT_EQ(turret->playerShot, c.taken) << "the shot that takes the skier is the gunship's";
    } else if (c.taken) {
      const float gap = glm::distance(glm::vec2(hunter->transform().position()),
                                      glm::vec2(r.player->transform().position()));
      EXPECT_LT(gap, 2.0f) << "the hunter is on the skier";
    }
  }
  // Hard-core endless's hunters, and a completed story, leave the finish alone.
  ObjectPool::RecycleAll();
  r.player->hitObstacle = false;
  r.PutSkier(0.0f, FINISH_Y + 5.0f);
  endings->StartCrazyEndless();
  EXPECT_FALSE(endings->FinalHunt(*endings->endingChaser.Get()));
  StartFinalRun(0);
  r.progress->endingCompleted = true;
  EXPECT_FALSE(endings->FinalHunt(*endings->endingChaser.Get()));
  r.Step();
  EXPECT_FALSE(r.player->hitObstacle);
}

}  // namespace
}  // namespace fl
