// The worn selection: what is read at start, what is put right when the saved ids cannot be worn, what
// is saved; and how the preset outfits feed a new player's first unlocks.
#include "progress/InventoryManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "progress/PrefsX.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"
#include "race/GameStats.h"
#include "race/LevelLoader.h"
#include "world/MapSpawner.h"

namespace fl {
namespace {

// A scene built as the game's is: the managers are authored (the catalogue filled in) before they wake,
// the saved progress first and the inventory after it.
class InventoryManagerTest : public ::testing::Test {
 protected:
  // The store is shared by the whole process and outlives a scene, so it is emptied on both sides
  // of a test.
  void SetUp() override { Prefs::DeleteAll(); }
  void TearDown() override { Prefs::DeleteAll(); }

  // Each wake is a new start of the game: a new scene over the same store.
  InventoryManager& Wake(int hats = 12, int bodies = 12, int gear = 12, std::vector<glm::ivec3> sets = {}) {
    // The old engine is destroyed before the new one is built, so two never exist at once.
    // References and pointers taken from an earlier wake dangle from here on.
    engine.reset();
    engine = std::make_unique<Engine>();
    SceneObject& managers = engine->scene().CreateObject("managers");
    // Kept inactive while the components are added, so the inventory does not check the saved ids
    // against a catalogue that is still empty.
    managers.SetActive(false);
    managers.AddComponent<LevelLoader>();
    managers.AddComponent<GameStats>();
    managers.AddComponent<MapSpawner>();
    managers.AddComponent<GM>();
    progress = &managers.AddComponent<ProgressManager>();
    InventoryManager& inventory = managers.AddComponent<InventoryManager>();
    inventory.hats.resize(static_cast<std::size_t>(hats));
    inventory.bodies.resize(static_cast<std::size_t>(bodies));
    inventory.gear.resize(static_cast<std::size_t>(gear));
    inventory.gearSetArray = std::move(sets);
    managers.SetActive(true);
    return inventory;
  }

  // Builds the saved form of ownership, one flag for each id. The ids must lie in 0 to 99, since
  // the index is not checked.
  static std::vector<bool> Owned(std::initializer_list<int> ids) {
    std::vector<bool> owned(100, false);
    for (int id : ids) owned[static_cast<std::size_t>(id)] = true;
    return owned;
  }

  FakeClock clock{1'700'000'000};
  // Declared after the clock, so it is destroyed first and no scene outlives the fake time.
  std::unique_ptr<Engine> engine;
  // Points into the current engine: null until the first wake, and set again by each one.
  ProgressManager* progress = nullptr;
};

TEST_F(InventoryManagerTest, SavedSelectionsAreKeptOnlyWhenTheyCanBeWorn) {
  struct Case {
    const char* name;
    // The marker differs from the -1 used below as a bad saved id, so an absent key and a negative
    // one stay separate cases.
    int saved[3];  // -100: no key
    int worn[3];
    // True when a slot had to be replaced. With nothing saved the slots start at 0; body 0 is not
    // owned, so body 6, the first one owned, is worn, and all three keys are stored, even the hat
    // and gear that stayed at 0.
    bool rewritten;
  };
  // Owned: hats 0, 3, 11 and 40 (past the twelve of the catalogue); bodies 6 and 9 but not 0;
  // gear 0 and 2.
  const Case cases[] = {
      {"nothing saved", {-100, -100, -100}, {0, 6, 0}, true},
      {"all owned", {3, 9, 2}, {3, 9, 2}, false},
      {"last hat of the catalogue", {11, 6, 0}, {11, 6, 0}, false},
      {"a hat not owned", {5, 9, 2}, {0, 9, 2}, true},
      {"owned but past the catalogue", {40, 9, 2}, {0, 9, 2}, true},
      {"below zero", {3, -1, 2}, {3, 6, 2}, true},
      {"past the owned arrays", {3, 9, 250}, {3, 9, 0}, true},
      {"body 0 no longer owned", {3, 0, 2}, {3, 6, 2}, true},
  };
  for (const Case& c : cases) {
    // The ownership and the selection must be in the store before the wake, because that is when
    // they are read.
    Prefs::DeleteAll();
    PrefsX::SetBoolArray("hatsUnlockedArray", Owned({0, 3, 11, 40}));
    PrefsX::SetBoolArray("bodiesUnlockedArray", Owned({6, 9}));
    PrefsX::SetBoolArray("gearUnlockedArray", Owned({0, 2}));
    const char* keys[] = {"currHat", "currBody", "currGear"};
    for (int k = 0; k < 3; ++k) {
      if (c.saved[k] != -100) Prefs::SetInt(keys[k], c.saved[k]);
    }
    // Made before the wake, which logs the warning, and anew for each case, so one case's warning
    // cannot count for the next.
    LogCapture capture;
    InventoryManager& inventory = Wake();
    EXPECT_EQ(inventory.currHat, c.worn[0]) << c.name;
    EXPECT_EQ(inventory.currBody, c.worn[1]) << c.name;
    EXPECT_EQ(inventory.currGear, c.worn[2]) << c.name;
    ASSERT_NE(inventory.CurrentBody(), nullptr) << c.name;
    // The pointer leads into the inventory's own vector, so resizing that vector would leave it
    // dangling.
    EXPECT_EQ(inventory.CurrentBody(), &inventory.bodies[static_cast<std::size_t>(c.worn[1])]) << c.name;
    // What is worn is what is saved, whenever anything had to be put right.
    for (int k = 0; k < 3; ++k) {
      const int stored = Prefs::GetInt(keys[k], -100);
      // An untouched selection must still hold exactly the saved ids; a corrected one must match
      // what is worn in all three slots.
      EXPECT_EQ(stored, c.rewritten ? c.worn[k] : c.saved[k]) << c.name << " " << keys[k];
    }
    EXPECT_EQ(capture.Contains(LogLevel::Warning, "cannot be worn"), c.rewritten) << c.name;
  }
}

// Unlike the case above with nothing saved, no ownership is stored here either, so item 0 of each
// kind counts as owned and there is nothing to correct.
TEST_F(InventoryManagerTest, AFreshPlayerWearsTheFirstItemsAndNothingIsWritten) {
  InventoryManager& inventory = Wake();
  EXPECT_EQ(inventory.CurrentHat(), &inventory.hats[0]);
  EXPECT_EQ(inventory.CurrentBody(), &inventory.bodies[0]);
  EXPECT_EQ(inventory.CurrentGear(), &inventory.gear[0]);
  for (const char* key : {"currHat", "currBody", "currGear"}) EXPECT_FALSE(Prefs::HasKey(key)) << key;
}

// With no items to check against, ids 4 and 7 are neither reset to 0 nor overwritten, so a scene
// without a catalogue does not cost the player the selection. Callers must expect null from the
// Current methods.
TEST_F(InventoryManagerTest, AnEmptyCatalogueLeavesTheSavedSelectionAloneAndWearsNothing) {
  Prefs::SetInt("currHat", 4);
  Prefs::SetInt("currGear", 7);
  InventoryManager& inventory = Wake(0, 0, 0);
  EXPECT_EQ(inventory.currHat, 4);
  EXPECT_EQ(inventory.CurrentHat(), nullptr);
  EXPECT_EQ(inventory.CurrentBody(), nullptr);
  EXPECT_EQ(inventory.CurrentGear(), nullptr);
  EXPECT_EQ(Prefs::GetInt("currHat"), 4);
  EXPECT_EQ(Prefs::GetInt("currGear"), 7);
}

TEST_F(InventoryManagerTest, TheSavedSelectionIsWhatTheNextStartWears) {
  PrefsX::SetBoolArray("hatsUnlockedArray", Owned({0, 7}));
  PrefsX::SetBoolArray("bodiesUnlockedArray", Owned({0, 1}));
  PrefsX::SetBoolArray("gearUnlockedArray", Owned({0, 10}));
  InventoryManager& inventory = Wake();
  // Setting the fields changes only this scene; the next wake sees them because SaveSelection
  // writes them to the store.
  inventory.currHat = 7;
  inventory.currBody = 1;
  inventory.currGear = 10;
  inventory.SaveSelection();
  EXPECT_EQ(Prefs::GetInt("currHat"), 7);
  EXPECT_EQ(Prefs::GetInt("currBody"), 1);
  EXPECT_EQ(Prefs::GetInt("currGear"), 10);

  InventoryManager& again = Wake();
  EXPECT_EQ(again.CurrentHat(), &again.hats[7]);
  EXPECT_EQ(again.CurrentBody(), &again.bodies[1]);
  EXPECT_EQ(again.CurrentGear(), &again.gear[10]);
}

TEST_F(InventoryManagerTest, TheFirstThreeUnlocksDressANewPlayerInOnePresetOutfit) {
  const std::vector<glm::ivec3> sets = {{4, 2, 9}, {1, 11, 3}, {7, 7, 7}, {11, 5, 1}};
  std::set<int> setsSeen;
  // The outfit drawn depends on the clock, so the start time moves in steps of 53 ms, at most 38
  // tries from 0 to 1961, until each outfit has been seen.
  for (int ms = 0; ms < 2000 && setsSeen.size() < sets.size(); ms += 53) {
    Prefs::DeleteAll();
    clock.SetMilliseconds(1'700'000'000'000 + ms);
    InventoryManager& inventory = Wake(12, 12, 12, sets);
    engine->RunFrames(1);
    // A braced list is evaluated from left to right, so the entries are the first, second and
    // third unlock in that order.
    const glm::ivec2 unlocks[] = {progress->UnlockRandomItem(), progress->UnlockRandomItem(),
                                  progress->UnlockRandomItem()};
    // Index 0 is a valid outfit, so -1 stands for none recorded.
    const int set = Prefs::GetInt("StartingGearSet", -1);
    ASSERT_GE(set, 0);
    ASSERT_LT(set, static_cast<int>(sets.size()));
    setsSeen.insert(set);
    const glm::ivec3 outfit = sets[static_cast<std::size_t>(set)];
    // An unlock holds the kind in x and the id in y, while an outfit holds hat, body and gear ids
    // in x, y and z. Outfit 1, {1, 11, 3}, must therefore give hat 1, then body 11, then gear 3.
    EXPECT_EQ(unlocks[0], glm::ivec2(InventoryManager::HAT, outfit.x));
    EXPECT_EQ(unlocks[1], glm::ivec2(InventoryManager::BODY, outfit.y));
    EXPECT_EQ(unlocks[2], glm::ivec2(InventoryManager::GEAR, outfit.z));
    // The outfit can be worn at once and survives the next start.
    inventory.currHat = unlocks[0].y;
    // Each id goes to the slot of its own kind, which relies on the order checked just above.
    inventory.currBody = unlocks[1].y;
    inventory.currGear = unlocks[2].y;
    inventory.SaveSelection();
    InventoryManager& again = Wake(12, 12, 12, sets);
    EXPECT_EQ(glm::ivec3(again.currHat, again.currBody, again.currGear), outfit);
  }
  // Fails when the tries ran out before each outfit was drawn, which the checks inside the loop
  // would not show.
  EXPECT_EQ(setsSeen.size(), sets.size());
}

TEST_F(InventoryManagerTest, APresetOutfitNamingAnItemAlreadyOwnedDoesNotStallTheUnlocks) {
  struct Case {
    const char* name;
    glm::ivec3 set;
  };
  // Every player owns item 0; 12 is past the catalogue.
  const Case cases[] = {{"hat 0", {0, 3, 4}}, {"body 0", {2, 0, 4}}, {"gear past the end", {2, 3, 12}}};
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    Wake(12, 12, 12, {c.set});
    engine->RunFrames(1);
    for (int i = 0; i < 3; ++i) {
      // Time moves between the unlocks, so the draws do not all start from the same clock reading.
      clock.AdvanceMilliseconds(211);
      const glm::ivec2 item = progress->UnlockRandomItem();
      ASSERT_GE(item.x, 0) << c.name;
      // Id 0 is owned already, so a new item has an id from 1 to 11, even where the outfit names 0
      // or 12.
      EXPECT_GE(item.y, 1) << c.name;
      EXPECT_LT(item.y, 12) << c.name;
      // The three items numbered 0 count from the start, so the totals run 4, 5, 6; handing out an
      // owned item again would leave the total behind.
      EXPECT_EQ(progress->GearNumUnlocked(), 4 + i) << c.name;
    }
  }
  // A player owed many rank rewards gets them all at start with such a set.
  Prefs::DeleteAll();
  Prefs::SetInt("currentHighestLevel", 120);
  Wake(12, 12, 12, {{0, 0, 0}});
  engine->RunFrames(1);
  // The 3 stands for the items owned from the start. The division drops the remainder, so the
  // challenge term takes off one for each full four.
  const int owed = progress->GetRank() - (progress->GetChallengeHighest() + 1) / 4 + 3;
  // More than 6 means at least four rewards, so the unlocks must go on after the three that the
  // outfit could supply.
  ASSERT_GT(owed, 6);
  // The catalogue holds 3 kinds of 12 items, so no more than 36 can be owned however many are
  // owed.
  EXPECT_EQ(progress->GearNumUnlocked(), std::min(owed, 36));
}

}  // namespace
}  // namespace fl
