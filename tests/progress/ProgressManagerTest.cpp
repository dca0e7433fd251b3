/*
 * Checks how the player's progress is loaded, changed and saved: story, challenge and endless
 * finishes, money, ranks, item unlocks and seen events. A typical test writes raw values into the
 * Prefs store, builds a ProgressManager on top of them, plays a finish or a purchase, then
 * compares the manager's fields with what the store now holds. The store is static and shared by
 * the tests, so it is emptied around each one, and loops over case tables empty it again on each
 * pass. Draws that depend on time run on a fake clock. The last tests open a store in a folder, to
 * check what survives closing and what happens when a write is refused.
 */
#include "progress/ProgressManager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <set>

#include "StoreLock.h"
#include "TestFolder.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "progress/InventoryManager.h"
#include "progress/PrefsX.h"
#include "race/GM.h"
#include "race/GameStats.h"
#include "race/LevelLoader.h"
#include "story/CharacterEvent.h"
#include "world/MapSpawner.h"

namespace fl {
namespace {

// The managers the progress talks to, a catalogue, and a store the test fills before the progress
// loads it.
class ProgressManagerTest : public ::testing::Test {
 protected:
  // The other managers are created before any progress exists, because the tests add the progress
  // later through Load() and it works with them from its first frame. Twelve items of each kind
  // give 36 in all, enough for the rank rewards handed out at start in the tests that don't set a
  // smaller catalogue.
  void SetUp() override {
    Prefs::DeleteAll();
    SceneObject& managers = engine.scene().CreateObject("managers");
    managers.AddComponent<LevelLoader>();
    managers.AddComponent<GameStats>();
    managers.AddComponent<MapSpawner>();
    gm = &managers.AddComponent<GM>();
    inventory = &managers.AddComponent<InventoryManager>();
    SetCatalogue(12, 12, 12);
  }
  void TearDown() override { Prefs::DeleteAll(); }

  // Replaces the lists with default entries, so their lengths are what matters. Index 0 of each
  // kind is already owned in a fresh store, which leaves hats + bodies + gear - 3 items to unlock.
  void SetCatalogue(int hats, int bodies, int gear) {
    inventory->hats.assign(static_cast<std::size_t>(hats), {});
    inventory->bodies.assign(static_cast<std::size_t>(bodies), {});
    inventory->gear.assign(static_cast<std::size_t>(gear), {});
  }

  // Loads the progress from the store; `start` also derives the counters as the game's first frame does.
  ProgressManager& Load(bool start = true) {
    // Saved values are read while the component is added, which is why Load(false) is enough to
    // see myEnding or currency. A repeated call adds another manager to the same scene and leaves
    // the earlier one in place, so references from earlier calls are still used after it; only the
    // `progress` pointer moves on.
    progress = &engine.scene().CreateObject("progress").AddComponent<ProgressManager>();
    if (start) engine.RunFrames(1);
    return *progress;
  }

  // Builds the expected ownership array. The default length of 100 is that of the saved item
  // arrays, whatever the catalogue holds, and tests on story gold pass 4000. Indexes must be below
  // `size`, since operator[] does not check them.
  static std::vector<bool> Owned(std::initializer_list<int> indexes, int size = 100) {
    std::vector<bool> owned(static_cast<std::size_t>(size), false);
    for (int i : indexes) owned[static_cast<std::size_t>(i)] = true;
    return owned;
  }

  // Declared before the engine, so it is constructed first and destroyed last, and the fake time
  // is in place for the engine's whole life.
  FakeClock clock{1'700'000'000};
  Engine engine;
  GM* gm = nullptr;
  InventoryManager* inventory = nullptr;
  ProgressManager* progress = nullptr;
};

TEST_F(ProgressManagerTest, AFreshStoreGivesTheFirstItemsNoMoneyRankZeroAndADrawnEndingThatStays) {
  ProgressManager& p = Load();
  EXPECT_EQ(p.hatsUnlockedArray, Owned({0}));
  EXPECT_EQ(p.bodiesUnlockedArray, Owned({0}));
  EXPECT_EQ(p.gearUnlockedArray, Owned({0}));
  EXPECT_EQ(Prefs::GetString("hatsUnlockedArray"), "AmQAAAABAAAAAAAAAAAAAAAA");
  EXPECT_EQ(p.currency, 0);
  EXPECT_EQ(p.GetRank(), 0);
  EXPECT_EQ(p.firstAPlus, 0);
  EXPECT_EQ(p.APlusArray.size(), 4000u);
  EXPECT_EQ(p.challengeTimesArray, std::vector<float>(50, -1.0f));
  EXPECT_EQ(p.skipsRemaining, 3);
  EXPECT_EQ(p.firstSkipUsedTime, -1);
  EXPECT_TRUE(p.ratingOpen);
  ASSERT_GE(p.myEnding, 0);
  ASSERT_LE(p.myEnding, 2);
  // The fallback -1 lies outside 0 to 2, so an ending that was drawn but not saved fails here
  // instead of matching by chance.
  EXPECT_EQ(Prefs::GetInt("myEnding", -1), p.myEnding);

  // Later starts at other moments keep the ending drawn first.
  const int ending = p.myEnding;
  // Moves both the whole seconds and the milliseconds within the second: ms = 97 gives 291 seconds
  // and 97 milliseconds after the base time. Eleven starts would very likely show a different
  // ending if it were drawn afresh.
  for (int ms = 0; ms < 1000; ms += 97) {
    clock.SetMilliseconds(1'700'000'000'000 + 3'000 * ms + ms);
    EXPECT_EQ(Load(false).myEnding, ending);
  }
}

TEST_F(ProgressManagerTest, TheEndingIsDrawnFromTheLocalClockAndCoversAllThree) {
  std::set<int> endings;
  // Ends as soon as all three endings have turned up, and after at most 28 starts (0, 37, ... 999)
  // otherwise, in which case the comparison below fails.
  for (int ms = 0; ms < 1000 && endings.size() < 3; ms += 37) {
    // Without this the ending saved by the previous pass would be loaded and no new draw would
    // take place.
    Prefs::DeleteAll();
    clock.SetMilliseconds(1'700'000'000'000 + ms);
    endings.insert(Load(false).myEnding);
  }
  EXPECT_EQ(endings, (std::set<int>{0, 1, 2}));
}

TEST_F(ProgressManagerTest, StoryRunsPayByRunOnlyAtTheFrontierAndGoldOnlyFromRunFive) {
  // Each row gives the frontier and gold before the finish, the run finished, and the pay
  // expected. Run 5 with gold at frontier 5 pays 1 for the frontier and 5 for the gold, so 6, or 5
  // + 25 = 30 when hard. Run 4 pays 100 at the frontier either way, and its gold pays nothing. Run
  // 7 behind frontier 9 is paid for its gold alone. Run 10 at frontier 3 counts as a first finish
  // and pays 1 or 5.
  struct Case {
    int highestBefore;
    bool goldBefore;
    int run;
    bool gold;
    int money;      // on a normal run
    int moneyHard;  // on a hard run
    bool firstComplete;
    bool firstGold;
  };
  const Case cases[] = {
      {0, false, 0, false, 0, 0, true, false},     {3, false, 3, true, 0, 0, true, true},
      {4, false, 4, false, 100, 100, true, false}, {5, false, 4, false, 0, 0, false, false},
      {5, false, 4, true, 0, 0, false, true},      {5, false, 5, false, 1, 5, true, false},
      {5, false, 5, true, 6, 30, true, true},      {6, true, 5, true, 0, 0, false, false},
      {9, false, 7, true, 5, 25, false, true},     {3, false, 10, false, 1, 5, true, false},
  };
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    Prefs::SetInt("currentHighestLevel", c.highestBefore);
    // A balance other than zero shows that pay is added to what was there and doesn't replace it.
    Prefs::SetInt("currency", 30);
    std::vector<bool> gold(4000, false);
    if (c.goldBefore) gold[static_cast<std::size_t>(c.run)] = true;
    PrefsX::SetBoolArray("APlusArray", gold);
    ProgressManager& p = Load();
    // Whether a run is hard comes from the level loader, so a row is checked against one of its
    // two money columns and the other goes unused.
    const int money = LevelLoader::Instance()->IsHardLevel(c.run) ? c.moneyHard : c.money;
    bool firstComplete = false;
    bool firstGold = false;
    p.FinishLevel(c.run, c.gold, -1.0f, firstComplete, firstGold);
    const std::string name = "run " + std::to_string(c.run) + " frontier " + std::to_string(c.highestBefore);
    EXPECT_EQ(p.currency, 30 + money) << name;
    EXPECT_EQ(Prefs::GetInt("currency"), 30 + money) << name;
    EXPECT_EQ(firstComplete, c.firstComplete) << name;
    EXPECT_EQ(firstGold, c.firstGold) << name;
    // The frontier moves by exactly one, whatever run was finished past it.
    const int highest = c.highestBefore + (c.firstComplete ? 1 : 0);
    EXPECT_EQ(p.currentHighestLevel, highest) << name;
    EXPECT_EQ(Prefs::GetInt("currentHighestLevel"), highest) << name;
    // Finishing without gold must not take away a gold won earlier, hence the "or" with the
    // earlier state.
    EXPECT_EQ(PrefsX::GetBoolArray("APlusArray", false, 4000)[static_cast<std::size_t>(c.run)],
              c.gold || c.goldBefore)
        << name;
  }
}

TEST_F(ProgressManagerTest, ASecondGoldOnTheSameRunGivesNoMoneyAndNoExperience) {
  // With the frontier at 30, run 12 lies behind it. The first finish therefore pays for gold
  // alone, and the differences below hold no frontier money or experience.
  Prefs::SetInt("currentHighestLevel", 30);
  ProgressManager& p = Load();
  const bool hard = LevelLoader::Instance()->IsHardLevel(12);
  const int xpBefore = p.GetXP();
  const int moneyBefore = p.currency;
  bool firstComplete = false;
  bool firstGold = false;
  p.FinishLevel(12, true, -2.0f, firstComplete, firstGold);
  ASSERT_TRUE(firstGold);
  EXPECT_EQ(p.GetXP() - xpBefore, hard ? 50 : 10);
  EXPECT_EQ(p.currency - moneyBefore, hard ? 25 : 5);
  const int money = p.currency;
  const int xp = p.GetXP();
  // firstGold is still true from the first call, so the checks after this line also show that
  // FinishLevel writes false into both flags when nothing was new.
  p.FinishLevel(12, true, -3.0f, firstComplete, firstGold);
  EXPECT_FALSE(firstComplete);
  EXPECT_FALSE(firstGold);
  EXPECT_EQ(p.currency, money);
  EXPECT_EQ(p.GetXP(), xp);
}

TEST_F(ProgressManagerTest, TheFirstRunWithoutGoldFollowsTheGoldTimes) {
  Prefs::SetInt("currentHighestLevel", 3);
  // Gold on runs 0 and 2 leaves a gap at 1. Filling it must move firstAPlus past the gold already
  // held on 2, straight to 3, and gold on 3 then moves it to 4.
  PrefsX::SetBoolArray("APlusArray", Owned({0, 2}, 4000));
  ProgressManager& p = Load();
  EXPECT_EQ(p.firstAPlus, 1);
  bool firstComplete = false;
  bool firstGold = false;
  p.FinishLevel(1, true, -1.0f, firstComplete, firstGold);
  EXPECT_EQ(p.firstAPlus, 3);
  p.FinishLevel(3, true, -1.0f, firstComplete, firstGold);
  EXPECT_EQ(p.firstAPlus, 4);
}

TEST_F(ProgressManagerTest, RankAndBarFillAtTheEdgesOfTheTable) {
  // `fill` is the share of the current rank's own step, not of the total. At 25 experience rank 1
  // began at 10 and needs 20, so (25 - 10) / 20 = 0.75; at 55 it is (55 - 30) / 30. Beyond the
  // last step the rank stays at 3 and the bar stays full.
  struct Case {
    int xp;
    int rank;
    float fill;
  };
  // Rank steps at 10, 30 and 60 experience.
  const Case cases[] = {{0, 0, 0.0f},  {5, 0, 0.5f},           {10, 1, 0.0f}, {25, 1, 0.75f},
                        {30, 2, 0.0f}, {55, 2, 25.0f / 30.0f}, {60, 3, 1.0f}, {500, 3, 1.0f}};
  ProgressManager& p = Load(false);
  // The step sizes are replaced between loading and the first frame, because that frame derives
  // the rank table from them. They are sizes per rank, which add up to the edges 10, 30 and 60.
  p.xpToRank = {10, 20, 30};
  engine.RunFrames(1);
  for (const Case& c : cases) {
    // Fifteen runs only pay back the experience every player starts behind; each further one is 5.
    p.currentHighestLevel = 15 + c.xp / 5;
    ASSERT_EQ(p.GetXP(), c.xp);
    EXPECT_EQ(p.GetRank(), c.rank) << c.xp;
    EXPECT_FLOAT_EQ(p.GetRankBarFill(), c.fill) << c.xp;
  }
  // Experience below zero counts as none.
  p.currentHighestLevel = 2;
  EXPECT_EQ(p.GetXP(), 0);
  EXPECT_EQ(p.GetRank(), 0);
}

TEST_F(ProgressManagerTest, EverySixRanksOpenFourChallengeRunsUpToForty) {
  // `highest` is an index, not a count: rank 12 has opened two groups of four, so the last open
  // run is 2 * 4 - 1 = 7. Rank 80 would give 13 * 4 - 1 = 51 and is held at 39. Below rank 6 the
  // index is 0 although nothing is open, so ChallengeMountainUnlocked() is what tells that state
  // apart.
  struct Case {
    int rank;
    int highest;
    bool mountainOpen;
  };
  const Case cases[] = {{0, 0, false}, {5, 0, false},  {6, 3, true},   {11, 3, true},
                        {12, 7, true}, {59, 35, true}, {60, 39, true}, {80, 39, true}};
  ProgressManager& p = Load(false);
  // Equal steps of 10, and more of them than the highest rank tested, make the rank equal to
  // aPlusCount. They have to be in place before the frame that derives the table.
  p.xpToRank.assign(120, 10);
  engine.RunFrames(1);
  for (const Case& c : cases) {
    p.currentHighestLevel = 15;  // pays back the experience every player starts behind
    p.aPlusCount = c.rank;       // 10 experience each: one rank
    ASSERT_EQ(p.GetRank(), c.rank);
    EXPECT_EQ(p.GetChallengeHighest(), c.highest) << c.rank;
    EXPECT_EQ(p.ChallengeMountainUnlocked(), c.mountainOpen) << c.rank;
  }
}

TEST_F(ProgressManagerTest, ChallengeCountersCountAFirstFinishOnceAndBestTimesOnlyImprove) {
  // Both limits include their own value: 100 s is gold and 110 s is easy. A previous time of 0 or
  // -1 means never finished. A first finish of 120 s is stored but counts as neither, so improving
  // it to 110 s later still reports the first completion. Going from 95 s to 90 s stores the
  // better time and counts nothing, as gold was already held.
  struct Case {
    float previous;
    float time;
    bool firstComplete;
    bool firstGold;
    float stored;
  };
  // Gold within 100 s, easy within 110 s.
  const Case cases[] = {
      {-1.0f, 95.0f, true, true, 95.0f},     {-1.0f, 105.0f, true, false, 105.0f},
      {-1.0f, 120.0f, false, false, 120.0f}, {0.0f, 100.0f, true, true, 100.0f},
      {95.0f, 90.0f, false, false, 90.0f},   {95.0f, 99.0f, false, false, 95.0f},
      {105.0f, 95.0f, false, true, 95.0f},   {120.0f, 110.0f, true, false, 110.0f},
  };
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    std::vector<float> times(50, -1.0f);
    times[7] = c.previous;
    PrefsX::SetFloatArray("challengeTimesArray", times);
    ProgressManager& p = Load();
    // FinishChallengeLevel judges the time by the limits held in GM, so they are set after loading
    // and before the finish.
    gm->timeRequired = 100.0f;
    gm->easyTimeRequired = 110.0f;
    // The start has already counted the stored time against the level loader's times for run 7,
    // which need not be 100 and 110. Comparing differences keeps that count out of the result.
    const int easyBefore = p.challengeEasyCount;
    const int goldBefore = p.challengeGoldCount;
    bool firstComplete = false;
    bool firstGold = false;
    p.FinishChallengeLevel(7, c.time, firstComplete, firstGold);
    const std::string name = std::to_string(c.previous) + " then " + std::to_string(c.time);
    EXPECT_EQ(firstComplete, c.firstComplete) << name;
    EXPECT_EQ(firstGold, c.firstGold) << name;
    EXPECT_EQ(p.challengeEasyCount - easyBefore, c.firstComplete ? 1 : 0) << name;
    EXPECT_EQ(p.challengeGoldCount - goldBefore, c.firstGold ? 1 : 0) << name;
    EXPECT_FLOAT_EQ(PrefsX::GetFloatArray("challengeTimesArray", 0.0f, 50)[7], c.stored) << name;
  }
}

TEST_F(ProgressManagerTest, StoredChallengeTimesAreCountedAtStart) {
  // The stored times are built from the loader's own limits, so the test holds when those are
  // retuned, as long as easy stays slower than gold.
  const LevelLoader* levels = LevelLoader::Instance();
  auto gold = [&](int run) { return levels->ChallengeTimeGold(run); };
  auto easy = [&](int run) { return levels->ChallengeTimeEasy(run); };
  // Within gold, within easy only, slower than easy, never finished twice, exactly the gold time.
  PrefsX::SetFloatArray("challengeTimesArray",
                        {gold(0) - 1.0f, (gold(1) + easy(1)) / 2.0f, easy(2) + 1.0f, -1.0f, 0.0f, gold(5)});
  ProgressManager& p = Load();
  // Runs 0 and 5 are gold. A gold time is within the easy limit too, so the easy count is those
  // two plus run 1, which makes 3.
  EXPECT_EQ(p.challengeGoldCount, 2);
  EXPECT_EQ(p.challengeEasyCount, 3);
  EXPECT_TRUE(p.IsChallengeHardComplete(0));
  EXPECT_TRUE(p.IsChallengeEasyComplete(1));
  EXPECT_FALSE(p.IsChallengeHardComplete(1));
  EXPECT_FALSE(p.IsChallengeEasyComplete(2));
  EXPECT_FALSE(p.IsChallengeEasyComplete(4));
  EXPECT_TRUE(p.IsChallengeHardComplete(5));
  // A short stored array is filled out: the runs past its end read as never finished.
  EXPECT_FALSE(p.IsChallengeEasyComplete(40));
  EXPECT_EQ(p.challengeTimesArray.size(), 50u);
}

TEST_F(ProgressManagerTest, EndlessGoalsAreReportedOnlyWithANewBest) {
  // A normal run reaches gold at 1000 and red at 2000, a hard one at 1500 and 3000. The goals
  // depend on a new best: 2400 against a best of 2500 passes both distances and reports neither,
  // and equalling 2500 is not a new best. A new best reports its goals again even if the old one
  // had passed them, as 2100 after 1500 does with gold.
  struct Case {
    bool hard;
    int best;
    int distance;
    bool gold;
    bool red;
    bool newBest;
  };
  const Case cases[] = {
      {false, 0, 999, false, false, true},      {false, 0, 1000, true, false, true},
      {false, 0, 2000, true, true, true},       {false, 2500, 2400, false, false, false},
      {false, 2500, 2500, false, false, false}, {false, 1500, 2100, true, true, true},
      {true, 0, 1499, false, false, true},      {true, 0, 1500, true, false, true},
      {true, 0, 2999, true, false, true},       {true, 0, 3000, true, true, true},
      {true, 3100, 3050, false, false, false},
  };
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    const char* key = c.hard ? "endlessHardDistance" : "endlessDistance";
    Prefs::SetInt(key, c.best);
    ProgressManager& p = Load();
    // Starting from true proves that the call writes false into the flags and doesn't leave them
    // untouched.
    bool gold = true;
    bool red = true;
    bool newBest = true;
    LogCapture capture;
    p.FinishEndlessLevel(c.distance, c.hard, gold, red, newBest);
    const std::string name = std::to_string(c.best) + " then " + std::to_string(c.distance);
    EXPECT_EQ(gold, c.gold) << name;
    EXPECT_EQ(red, c.red) << name;
    EXPECT_EQ(newBest, c.newBest) << name;
    EXPECT_EQ(Prefs::GetInt(key), c.newBest ? c.distance : c.best) << name;
    // The unusual fallback -7 comes back only if the key is absent, so this shows that a finish
    // never writes the other difficulty's best.
    EXPECT_EQ(Prefs::GetInt(c.hard ? "endlessDistance" : "endlessHardDistance", -7), -7) << name;
    EXPECT_TRUE(capture.Contains(std::string("FINISHED ENDLESS: ") + (c.gold ? "True" : "False") + ", " +
                                 (c.red ? "True" : "False")))
        << name;
  }
}

TEST_F(ProgressManagerTest, TheFirstThreeUnlocksAreOnePresetSetHatBodyGear) {
  // Each triple holds the indexes of a hat, a body and a piece of gear. None of them is 0, because
  // the first item of each kind is owned from the start, and the largest is 11, the last index in
  // a catalogue of twelve.
  inventory->gearSetArray = {{3, 5, 7}, {8, 2, 9}, {11, 11, 1}};
  std::set<int> setsSeen;
  for (int ms = 0; ms < 1000 && setsSeen.size() < 3; ms += 41) {
    Prefs::DeleteAll();
    // Exactly three unlocks at 50 each, so the balance must end at 0.
    Prefs::SetInt("currency", 150);
    clock.SetMilliseconds(1'700'000'000'000 + ms);
    ProgressManager& p = Load();
    const glm::ivec2 first = p.MakePurchase();
    ASSERT_TRUE(Prefs::HasKey("StartingGearSet"));
    const int set = Prefs::GetInt("StartingGearSet");
    ASSERT_GE(set, 0);
    ASSERT_LT(set, 3);
    setsSeen.insert(set);
    const glm::ivec3 outfit = inventory->gearSetArray[static_cast<std::size_t>(set)];
    // Time moves on between purchases, so the second and third items match the outfit only if they
    // follow the saved StartingGearSet and the set is not drawn again.
    clock.AdvanceMilliseconds(333);
    const glm::ivec2 second = p.MakePurchase();
    clock.AdvanceMilliseconds(333);
    const glm::ivec2 third = p.MakePurchase();
    // The x of a purchase is the kind, 0 for a hat, 1 for a body and 2 for gear, and y is the
    // item's index within that kind.
    EXPECT_EQ(first, glm::ivec2(0, outfit.x));
    EXPECT_EQ(second, glm::ivec2(1, outfit.y));
    EXPECT_EQ(third, glm::ivec2(2, outfit.z));
    EXPECT_EQ(PrefsX::GetBoolArray("hatsUnlockedArray", false, 0), Owned({0, outfit.x}));
    EXPECT_EQ(PrefsX::GetBoolArray("bodiesUnlockedArray", false, 0), Owned({0, outfit.y}));
    EXPECT_EQ(PrefsX::GetBoolArray("gearUnlockedArray", false, 0), Owned({0, outfit.z}));
    EXPECT_EQ(p.currency, 0);
  }
  EXPECT_EQ(setsSeen.size(), 3u);
}

TEST_F(ProgressManagerTest, LaterUnlocksTakeOneLockedCatalogueItemUntilNoneIsLeft) {
  // Nine items with three owned leave exactly six to unlock, which is the number of passes in the
  // loop below.
  SetCatalogue(3, 2, 4);
  Prefs::SetInt("currency", 1000);
  ProgressManager& p = Load();
  std::set<std::pair<int, int>> unlocked;
  for (int i = 0; i < 6; ++i) {
    clock.AdvanceMilliseconds(17);
    const glm::ivec2 item = p.MakePurchase();
    ASSERT_GE(item.x, 0);
    ASSERT_LE(item.x, 2);
    const int size = item.x == 0 ? 3 : item.x == 1 ? 2 : 4;
    EXPECT_GE(item.y, 1);
    // The upper bound is the catalogue's size, not the 100 entries of the saved array, so an index
    // without an item behind it must never be drawn.
    EXPECT_LT(item.y, size);
    EXPECT_TRUE(unlocked.insert({item.x, item.y}).second) << "unlocked twice";
    // Three first items plus the one just unlocked give 4 on the first pass and 9 on the last.
    EXPECT_EQ(p.GearNumUnlocked(), 4 + i);
  }
  EXPECT_TRUE(p.IsAllGearUnlocked());
  EXPECT_EQ(p.GearNumTotal(), 9);
  EXPECT_EQ(PrefsX::GetBoolArray("gearUnlockedArray", false, 0), Owned({0, 1, 2, 3}));

  EXPECT_EQ(p.currency, 1000 - 6 * 50);
  // With nothing left the shop takes nothing, and neither does a reward.
  LogCapture capture;
  // The balance is still 700 here, so the refusal comes from the empty choice and not from the
  // price.
  EXPECT_FALSE(p.CanAffordUnlock());
  EXPECT_EQ(p.MakePurchase(), glm::ivec2(-1, 0));
  EXPECT_EQ(p.UnlockRandomItem(), glm::ivec2(-1, 0));
  // One line from the purchase and one from the reward. Asking CanAffordUnlock() adds none.
  EXPECT_EQ(capture.Count("Unlocking Too many items"), 2);
  EXPECT_EQ(p.currency, 1000 - 6 * 50);
}

TEST_F(ProgressManagerTest, AnUnlockIsBoughtOnlyWithABalanceThatHoldsItsPrice) {
  Prefs::SetInt("currency", 20);
  ProgressManager& p = Load();
  EXPECT_FALSE(p.CanAffordUnlock());
  {
    LogCapture capture;
    EXPECT_EQ(p.MakePurchase(), glm::ivec2(-1, 0));
    EXPECT_TRUE(capture.Contains("An unlock costs 50 and the balance is 20: nothing is bought"));
  }
  EXPECT_EQ(p.currency, 20);
  EXPECT_EQ(Prefs::GetInt("currency"), 20);
  EXPECT_EQ(p.GearNumUnlocked(), 3) << "nothing was unlocked";
  // Brings the balance to exactly 50, the price itself, which must be enough.
  p.GetMoney(30);
  EXPECT_TRUE(p.CanAffordUnlock());
  EXPECT_GE(p.MakePurchase().x, 0);
  EXPECT_EQ(p.currency, 0);
  EXPECT_EQ(p.GearNumUnlocked(), 4);
  EXPECT_FALSE(p.CanAffordUnlock());
  EXPECT_EQ(p.MakePurchase(), glm::ivec2(-1, 0));
  // Loads a second manager to show that the spent balance reached the store. The checks below go
  // on with the first one.
  EXPECT_EQ(Load(false).currency, 0);
  // A rank reward is given whatever the balance, for nothing.
  EXPECT_GE(p.UnlockRandomItem().x, 0);
  EXPECT_EQ(p.currency, 0);
  EXPECT_EQ(p.GearNumUnlocked(), 5);
}

TEST_F(ProgressManagerTest, RankRewardsMissedWhileAwayAreGivenAtStart) {
  Prefs::SetInt("currentHighestLevel", 200);
  ProgressManager& p = Load();
  const int rank = p.GetRank();
  ASSERT_GT(rank, 10);
  // Every sixth rank opens challenge runs in place of an item. (highest + 1) / 4 counts those
  // ranks, and 3 stands for the first items. Rank 13, for example, has highest 7, so 13 - 2 + 3 =
  // 14 items are owned. While the mountain is closed, highest is 0 and the integer division gives
  // 0.
  const int owed = rank - (p.GetChallengeHighest() + 1) / 4 + 3;
  EXPECT_EQ(p.GearNumUnlocked(), owed);
  EXPECT_EQ(p.currency, 0) << "rewards cost nothing";
  // Nothing more is owed at the next start.
  EXPECT_EQ(Load().GearNumUnlocked(), owed);
}

TEST_F(ProgressManagerTest, RankRewardsThatCannotBeGivenAreNotChargedFor) {
  // Four items in all, three of them owned at the start, so a single hat is left for the many
  // rewards that are due.
  SetCatalogue(2, 1, 1);
  Prefs::SetInt("currentHighestLevel", 200);
  ProgressManager& p = Load();
  // Makes sure that more is owed than the catalogue holds; otherwise the test would pass without
  // reaching the shortage.
  ASSERT_GT(p.GetRank() - (p.GetChallengeHighest() + 1) / 4 + 3, 4);
  EXPECT_TRUE(p.IsAllGearUnlocked());
  EXPECT_EQ(p.GearNumUnlocked(), 4);
  EXPECT_EQ(p.currency, 0);
  // Rewards that could not be handed out are due again at the next start, and that start must
  // leave the balance alone too.
  EXPECT_EQ(Load().currency, 0);
}

// Values set by hand in the store (or left by a damaged one) far outside what they can mean: each is
// held at the nearest end of its range with a warning naming its key, no sum overflows (the sanitizer
// build stops on a signed overflow) and no loop at start walks further than the data it reads (a frontier
// of 2^31 - 1 once ran a loop 2^31 times).
TEST_F(ProgressManagerTest, ExtremeSavedValuesAreHeldInRangeWithAWarning) {
  // `held` is the value expected in the manager after loading. With `noOwnedItems` the three
  // ownership arrays are left out of the store, so the same start that corrects the balance also
  // has to give the first items.
  struct Case {
    const char* key;
    int stored;
    int held;
    bool noOwnedItems;
  } cases[] = {
      {"currentHighestLevel", INT32_MIN, 0, false},
      {"currentHighestLevel", INT32_MAX, ProgressManager::STORY_RUNS, false},
      {"currentHighestLevel", -1, 0, false},
      {"currency", INT32_MAX, ProgressManager::MAX_CURRENCY, false},
      {"currency", INT32_MIN, 0, true},
      {"currency", -388, 0, false},
      {"endlessDistance", INT32_MIN, 0, false},
      {"endlessHardDistance", INT32_MAX, ProgressManager::MAX_ENDLESS_DISTANCE, false},
      {"skipsRemaining", INT32_MAX, ProgressManager::SKIPS_ALLOWED, false},
      {"firstSkipUsedTime", INT32_MIN, -1, false},
      {"firstSkipUsedTime", INT32_MAX, ProgressManager::MAX_SKIP_TIME, false},
      {"myEnding", 7, 2, false},
  };
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    if (!c.noOwnedItems) {
      for (const char* kind : {"hatsUnlockedArray", "bodiesUnlockedArray", "gearUnlockedArray"})
        PrefsX::SetBoolArray(kind, Owned({0}));
    }
    Prefs::SetInt(c.key, c.stored);
    LogCapture capture;
    ProgressManager& p = Load();
    const std::string name = std::string(c.key) + " " + std::to_string(c.stored);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, fmt::format("Saved \"{}\" is {}", c.key, c.stored)))
        << name;
    // Picks the field that belongs to the key. Any key not named here falls through to myEnding,
    // so a new key in the table needs its own branch.
    const int held = std::string(c.key) == "currentHighestLevel"   ? p.currentHighestLevel
                     : std::string(c.key) == "currency"            ? p.currency
                     : std::string(c.key) == "endlessDistance"     ? p.endlessBestDistance
                     : std::string(c.key) == "endlessHardDistance" ? p.endlessHardBestDistance
                     : std::string(c.key) == "skipsRemaining"      ? p.skipsRemaining
                     : std::string(c.key) == "firstSkipUsedTime"   ? p.firstSkipUsedTime
                                                                   : p.myEnding;
    EXPECT_EQ(held, c.held) << name;
    EXPECT_GE(p.currency, 0) << name;
    EXPECT_GE(p.GetXP(), 0) << name;
    // Play goes on from the held values without overflowing.
    p.GetMoney(1000);
    EXPECT_GE(p.currency, 0) << name;
    EXPECT_LE(p.currency, ProgressManager::MAX_CURRENCY) << name;
    bool firstComplete = false;
    bool firstGold = false;
    // Finishes the run at the frontier itself, which is run 0 after the negative values and
    // STORY_RUNS after the largest one, so both ends of the range are played from.
    p.FinishLevel(p.currentHighestLevel, true, -1.0f, firstComplete, firstGold);
    EXPECT_LE(p.currency, ProgressManager::MAX_CURRENCY) << name;
  }
  // Best times that are no finish count as never finished, so a real finish is recorded again.
  Prefs::DeleteAll();
  std::vector<float> times(50, -1.0f);
  // NaN compares false with everything, infinity passes simple lower bounds, and 1e30 is finite
  // but far too long for a run. All three must become -1, which is why the warning below speaks of
  // 3 times.
  times[3] = std::nanf("");
  times[4] = std::numeric_limits<float>::infinity();
  times[5] = 1e30f;
  PrefsX::SetFloatArray("challengeTimesArray", times);
  LogCapture capture;
  ProgressManager& p = Load();
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "holds 3 times that are no finish"));
  EXPECT_EQ(p.challengeTimesArray[3], -1.0f);
  EXPECT_EQ(p.challengeTimesArray[4], -1.0f);
  EXPECT_EQ(p.challengeTimesArray[5], -1.0f);
  EXPECT_EQ(p.challengeEasyCount, 0);
}

TEST_F(ProgressManagerTest, SeenEventsAreFiledByCharacter) {
  // A null key means that the character has no saved array and none of the three may appear.
  // Orrin's events go under EDeveloperArray. Yeti event 25 lies past the 20 entries that array is
  // filled to at load, and the key must still be written.
  struct Case {
    CharacterEnum character;
    int number;
    const char* key;
  };
  const Case cases[] = {{CharacterEnum::Yeti, 19, "EYetiArray"},
                        {CharacterEnum::Orrin, 3, "EDeveloperArray"},
                        {CharacterEnum::PathMaker, 9, "EPathMakerArray"},
                        {CharacterEnum::Vek, 2, nullptr},
                        {CharacterEnum::Yeti, 25, "EYetiArray"}};
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    ProgressManager& p = Load();
    CharacterEvent e;
    e.charEnum = c.character;
    e.eventNumber = c.number;
    p.SaveEventData(&e);
    for (const char* key : {"EYetiArray", "EDeveloperArray", "EPathMakerArray"}) {
      const bool written = c.key != nullptr && std::string(key) == c.key;
      EXPECT_EQ(Prefs::HasKey(key), written) << key << " " << c.number;
      if (!written) continue;
      const std::vector<bool> seen = PrefsX::GetBoolArray(key, false, 0);
      // No other event may be marked along with the one that was saved.
      for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], static_cast<int>(i) == c.number) << key;
    }
  }
  Prefs::DeleteAll();
  ProgressManager& p = Load();
  // A null event is ignored: nothing is written.
  p.SaveEventData(nullptr);
  EXPECT_FALSE(Prefs::HasKey("EYetiArray"));
}

TEST_F(ProgressManagerTest, ClearingTheInventoryEmptiesMoneyAndAllThreeKinds) {
  Prefs::SetInt("currency", 400);
  ProgressManager& p = Load();
  p.MakePurchase();
  p.ClearInventory();
  EXPECT_EQ(p.currency, 0);
  // Zero, not three: clearing also takes the first item of each kind, unlike a fresh store.
  EXPECT_EQ(p.GearNumUnlocked(), 0);
  EXPECT_EQ(Prefs::GetInt("currency", -1), 0);
  for (const char* key : {"hatsUnlockedArray", "bodiesUnlockedArray", "gearUnlockedArray"}) {
    // With fallback length 0 a missing key would read as an empty array, so this passes only if
    // 100 false entries were really saved.
    EXPECT_EQ(PrefsX::GetBoolArray(key, true, 0), std::vector<bool>(100, false)) << key;
  }
}

TEST_F(ProgressManagerTest, ADamagedOrShortSavedArrayNeverLeavesTheProgressShort) {
  Prefs::SetString("APlusArray", "AgAA");
  // A readable array that is merely too short keeps its entries: it grows to 20 and the first one
  // stays true. The two damaged strings around it are dropped whole and replaced by defaults.
  PrefsX::SetBoolArray("EYetiArray", {true, false});
  Prefs::SetString("challengeTimesArray", "AgAAAAA=");
  Prefs::SetInt("currentHighestLevel", 10);
  LogCapture capture;
  ProgressManager& p = Load();
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Corrupt preference file for APlusArray"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "challengeTimesArray is not a Float array"));
  EXPECT_EQ(p.APlusArray, std::vector<bool>(4000, false));
  EXPECT_EQ(p.EYetiArray.size(), 20u);
  EXPECT_TRUE(p.EYetiArray[0]);
  EXPECT_EQ(p.challengeTimesArray, std::vector<float>(50, -1.0f));
  EXPECT_EQ(p.firstAPlus, 0);
  bool firstComplete = false;
  bool firstGold = false;
  p.FinishLevel(10, true, -1.0f, firstComplete, firstGold);
  EXPECT_TRUE(firstGold);
  // Saving the gold writes the array at its full length, so the damaged value is gone from the
  // store.
  EXPECT_EQ(PrefsX::GetBoolArray("APlusArray", false, 0).size(), 4000u);
}

TEST_F(ProgressManagerTest, AFinishedRunAndAnUnlockAreOnDiskWhenTheGameIsOpenedAgain) {
  const test::TestFolder folder;
  const std::filesystem::path dir = folder / "data";
  ASSERT_TRUE(Prefs::Open(dir));
  Prefs::SetInt("currentHighestLevel", 4);
  ProgressManager& p = Load();
  bool firstComplete = false;
  bool firstGold = false;
  // Run 4 at frontier 4 pays 100 and the unlock costs 50, which leaves the 50 expected after
  // reopening.
  p.FinishLevel(4, true, -1.0f, firstComplete, firstGold);
  const glm::ivec2 item = p.MakePurchase();
  ASSERT_GE(item.x, 0);
  // Closing and opening again forces the next load to read from the folder and not from values
  // still held in memory.
  Prefs::Close();

  ASSERT_TRUE(Prefs::Open(dir));
  ProgressManager& again = Load();
  EXPECT_EQ(again.currentHighestLevel, 5);
  EXPECT_EQ(again.currency, 50);
  EXPECT_TRUE(again.IsAPlus(4));
  EXPECT_EQ(again.GearNumUnlocked(), 4);
  EXPECT_EQ(again.myEnding, p.myEnding);
  Prefs::Close();
}

// Another program holding the store's write lock refuses every finish that changed something: each says
// so, keeps its result for the session and leaves the file as it was. A finish that changed nothing has
// nothing to lose.
TEST_F(ProgressManagerTest, AFinishTheStoreRefusesSaysSo) {
  test::TestFolder folder;
  // Closes the store on every way out, including an ASSERT that returns early. It is declared
  // after `folder` and so destroyed before it, which means the store is closed by the time the
  // folder object goes.
  struct Closed {
    ~Closed() { Prefs::Close(); }
  } closed;
  ASSERT_TRUE(Prefs::Open(folder.path()));
  ProgressManager& p = Load();
  gm->timeRequired = 100.0f;
  gm->easyTimeRequired = 110.0f;
  bool first = false, gold = false, red = false, best = false;
  {
    // The lock lasts until the end of this block. Loading is done before it, so the refused writes
    // are those of the finishes.
    test::StoreLock lock(folder / "prefs.sqlite");
    ASSERT_TRUE(lock.held());
    LogCapture capture;
    // Run 10 is far past the frontier of 0, which still moves by just one. That is why the session
    // stands at 1 further down.
    EXPECT_FALSE(p.FinishLevel(10, true, -1.0f, first, gold)) << "a new frontier and gold";
    EXPECT_FALSE(p.FinishChallengeLevel(3, 95.0f, first, gold)) << "a first challenge time";
    EXPECT_FALSE(p.FinishEndlessLevel(1200, false, gold, red, best)) << "a best distance";
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "database is locked"));

    // These three are measured against the results kept in memory from the refused calls: frontier
    // 1, 95 seconds and a distance of 1200. None of them improves anything, so there is no write
    // to refuse and the answer is true.
    EXPECT_TRUE(p.FinishLevel(0, false, 1.0f, first, gold)) << "below the frontier, no gold";
    EXPECT_TRUE(p.FinishChallengeLevel(3, 99.0f, first, gold)) << "slower than the time held";
    EXPECT_TRUE(p.FinishEndlessLevel(800, false, gold, red, best)) << "short of the best";

    EXPECT_EQ(p.currentHighestLevel, 1) << "the session keeps what the store refused";
    EXPECT_EQ(p.endlessBestDistance, 1200);
  }
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(folder.path()));
  // The fallback -1 shows that the key was never written, although the session's own frontier had
  // reached 1.
  EXPECT_EQ(Prefs::GetInt("currentHighestLevel", -1), -1);
  EXPECT_FALSE(Prefs::HasKey("challengeTimesArray"));
  EXPECT_FALSE(Prefs::HasKey("endlessDistance"));

  // With the lock gone the next finish is saved.
  ProgressManager& again = Load();
  // The reloaded progress starts from frontier 0 again, so finishing run 0 moves it to 1, and this
  // time the value is found after reopening.
  EXPECT_TRUE(again.FinishLevel(0, true, -1.0f, first, gold));
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(folder.path()));
  EXPECT_EQ(Prefs::GetInt("currentHighestLevel", -1), 1);
}

}  // namespace
}  // namespace fl
