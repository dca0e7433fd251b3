/*
 * Keeps the player's lasting progress: runs finished, gold results, challenge times, endless
 * distances, currency and owned items. Awake loads it all from the preference store and holds
 * numbers in range; Start then derives the counters and rank totals from it and hands out items
 * still owed. The Finish methods update the members and the store together and keep those counters
 * in step. XP is computed from the counters on each request, and rank from XP, so neither is
 * stored. Rank reads as 0 until Start has built the totals.
 */
#include "progress/ProgressManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "progress/InventoryManager.h"
#include "progress/InventoryMenu.h"
#include "progress/PrefsX.h"
#include "progress/RankTable.h"
#include "race/GM.h"
#include "race/GameStats.h"
#include "race/LevelLoader.h"
#include "story/CharacterEvent.h"
#include "world/MapSpawner.h"

namespace fl {
namespace {

// Draws that decide something for good (the ending, each unlock) start from the wall clock, so they
// differ between players and are not tied to the course generator's sequence.
void ReseedFromLocalClock() {
  const DateTime now = Clock::LocalNow();
  // The second stays below the step of 100, so each pair of second and millisecond gives its own
  // seed: 12 s and 345 ms give 34512.
  Random::InitState(now.second + now.millisecond * 100);
}

// A stored array shorter than the game's size (an older or damaged save) is filled out with the
// default, so nothing reads past its end.
template <class T>
std::vector<T> AtLeast(std::vector<T> values, std::size_t size, T fill) {
  if (values.size() < size) values.resize(size, fill);
  return values;
}

// The size is passed twice: once for the array made when the key is absent, once to fill out a
// stored array that is too short. The result has at least `size` entries.
std::vector<bool> ReadBools(const char* key, int size) {
  return AtLeast(PrefsX::GetBoolArray(key, false, size), static_cast<std::size_t>(size), false);
}

// An index outside the array reads as false, so a run or item without a flag counts as not reached
// or not owned.
bool At(const std::vector<bool>& values, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < values.size() && values[static_cast<std::size_t>(i)];
}

void Set(std::vector<bool>& values, int i) {
  if (i >= 0 && static_cast<std::size_t>(i) < values.size()) values[static_cast<std::size_t>(i)] = true;
}

int CountTrue(const std::vector<bool>& values) {
  return static_cast<int>(std::count(values.begin(), values.end(), true));
}

// Locked items among the first `catalogueSize` entries.
int CountLocked(const std::vector<bool>& owned, std::size_t catalogueSize) {
  int locked = 0;
  for (std::size_t i = 0; i < catalogueSize; ++i) {
    if (!At(owned, static_cast<int>(i))) ++locked;
  }
  return locked;
}

bool OnEndlessMountain() {
  const MapSpawner* map = MapSpawner::Instance();
  return map != nullptr && map->currentMountain == Mountain::endless;
}

// Without a level loader no run counts as hard, so rewards and counters take the ordinary branch.
bool IsHard(int run) {
  const LevelLoader* levels = LevelLoader::Instance();
  return levels != nullptr && levels->IsHardLevel(run);
}

const char* BoolText(bool value) {
  return value ? "True" : "False";
}

// A saved whole number outside its range is held at its nearest end, with a warning.
int Clamped(const char* key, int value, int lo, int hi) {
  if (value >= lo && value <= hi) return value;
  // Only the returned value is corrected; the stored one stays until something writes that key
  // again. A saved ending of 7, for example, is used as 2.
  const int held = std::clamp(value, lo, hi);
  Log::WarningF("Saved \"{}\" is {}, outside {} to {}: {} is used", key, value, lo, hi, held);
  return held;
}

// Takes the sum in 64 bits, so callers can add first and clamp after without overflowing an int.
int HeldInt(std::int64_t value, int lo, int hi) {
  return static_cast<int>(std::clamp<std::int64_t>(value, lo, hi));
}

}  // namespace

ProgressManager::ProgressManager() : xpToRank(RankTable::XpToRank()), rankRewards(RankTable::RankRewards()) {}

void ProgressManager::Awake() {
  DontDestroyOnLoad(gameObject());
  currentHighestLevel = Prefs::GetInt("currentHighestLevel", 0);
  APlusArray = ReadBools("APlusArray", STORY_RUNS);
  hatsUnlockedArray = ReadBools("hatsUnlockedArray", ITEMS_PER_KIND);
  bodiesUnlockedArray = ReadBools("bodiesUnlockedArray", ITEMS_PER_KIND);
  gearUnlockedArray = ReadBools("gearUnlockedArray", ITEMS_PER_KIND);
  EPathMakerArray = ReadBools("EPathMakerArray", 10);
  EDeveloperArray = ReadBools("EDeveloperArray", 10);
  EYetiArray = ReadBools("EYetiArray", 20);
  // -1 marks a run never finished; the code below treats a time of zero or less that way.
  challengeTimesArray = AtLeast(PrefsX::GetFloatArray("challengeTimesArray", -1.0f, CHALLENGE_RUNS),
                                static_cast<std::size_t>(CHALLENGE_RUNS), -1.0f);
  endlessBestDistance = Prefs::GetInt("endlessDistance", 0);
  endlessHardBestDistance = Prefs::GetInt("endlessHardDistance", 0);

  // The frontier is held in range before anything walks up to it.
  currentHighestLevel = Clamped("currentHighestLevel", currentHighestLevel, 0, STORY_RUNS);
  // Walks the flags up to currentHighestLevel, so it needs both the loaded gold array and the
  // clamped frontier.
  ComputeFirstAPlus();

  currency = Prefs::GetInt("currency", 0);
  yourFirstDevIsVek = PrefsX::GetBool("yourFirstDevIsVek", false);
  ratingOpen = PrefsX::GetBool("ratingOpen", true);
  skipsRemaining = Prefs::GetInt("skipsRemaining", SKIPS_ALLOWED);
  firstSkipUsedTime = Prefs::GetInt("firstSkipUsedTime", -1);
  myEnding = Prefs::GetInt("myEnding", -1);
  endingCompleted = PrefsX::GetBool("endingCompleted", false);

  ClampLoadedValues();

  // The ending is drawn once, the first time the game starts, and kept for good.
  if (myEnding < 0) {
    ReseedFromLocalClock();
    myEnding = Random::Range(0, 3);
    Prefs::SetInt("myEnding", myEnding);
  }

  // A new player owns the first hat, body and gear.
  if (!At(hatsUnlockedArray, 0)) {
    // The first hat stands for all three starting items: when its flag is missing, the three are
    // given together. This also restores them the next time Awake runs after ClearInventory.
    Prefs::Transaction transaction;
    hatsUnlockedArray[0] = true;
    bodiesUnlockedArray[0] = true;
    gearUnlockedArray[0] = true;
    WriteOwnedArrays();
    transaction.Commit();
  }
}

void ProgressManager::Start() {
  // The counters are rebuilt from the loaded arrays rather than stored, and start from zero so
  // that running this again does not count anything twice.
  aPlusCount = 0;
  aPlusDiamondCount = 0;
  // Gold flags past the story's runs mean nothing; a longer stored array is kept but not counted.
  const int goldFlags = std::min(static_cast<int>(APlusArray.size()), STORY_RUNS);
  for (int i = 0; i < goldFlags; ++i) {
    if (!APlusArray[static_cast<std::size_t>(i)]) continue;
    if (IsHard(i)) {
      ++aPlusDiamondCount;
    } else {
      ++aPlusCount;
    }
  }
  diamondsCompleteCount = 0;
  // Only runs the table holds can be hard.
  const LevelLoader* table = LevelLoader::Instance();
  const int storyRuns = table != nullptr ? static_cast<int>(table->levelDetails.size()) : 0;
  // currentHighestLevel is the number of runs finished in order, so the finished ones are 0 up to
  // the one before it.
  for (int i = 0; i < std::min(currentHighestLevel, storyRuns); ++i) {
    if (IsHard(i)) ++diamondsCompleteCount;
  }
  challengeEasyCount = 0;
  challengeGoldCount = 0;
  if (const LevelLoader* levels = LevelLoader::Instance()) {
    for (int i = 0; i < static_cast<int>(challengeTimesArray.size()); ++i) {
      const float time = challengeTimesArray[static_cast<std::size_t>(i)];
      if (time <= 0.0f) continue;
      // A gold time counts towards both totals. With a gold limit of 30 and an easy limit of 45, a
      // time of 28 raises both counters and a time of 40 only the easy one.
      if (time <= levels->ChallengeTimeGold(i)) {
        ++challengeEasyCount;
        ++challengeGoldCount;
      } else if (time <= levels->ChallengeTimeEasy(i)) {
        ++challengeEasyCount;
      }
    }
  }
  Log::Message("PROGRESS STARTING");

  // Running totals let GetRank compare XP directly: steps of 10, 20 and 30 become 10, 30 and 60.
  // They must be complete before the reward loop below, which asks for the rank.
  totalXpToRank.clear();
  std::int64_t total = 0;
  for (std::size_t i = 0; i < xpToRank.size(); ++i) {
    total += xpToRank[i];
    totalXpToRank.push_back(HeldInt(total, INT32_MIN, INT32_MAX));
  }

  // Rank rewards the player is owed (a rank reached while the game was closed, or a save from before
  // the rewards existed): one item for each rank that is not a challenge unlock, beyond the three
  // every player starts with. A reward costs nothing. With everything owned the rest cannot be given.
  // Each turn unlocks an item or ends, so the loop is never longer than the catalogue.
  while (!IsAllGearUnlocked() && GearNumUnlocked() < GetRank() - (GetChallengeHighest() + 1) / 4 + 3) {
    // At rank 6, GetChallengeHighest gives 3, so 6 - (3 + 1) / 4 + 3 = 8 items are due, the same
    // number as at rank 5: the sixth rank opens challenge runs instead of giving an item.
    const glm::ivec2 unlocked = UnlockRandomItem();
    if (unlocked.x < 0) break;
    // The wardrobe built its lists before the catch-up: the item joins its list now.
    if (InventoryMenu* menu = InventoryMenu::Instance()) menu->AddItemToMenu(unlocked.x, unlocked.y);
  }
}

void ProgressManager::ClampLoadedValues() {
  endlessBestDistance = Clamped("endlessDistance", endlessBestDistance, 0, MAX_ENDLESS_DISTANCE);
  endlessHardBestDistance = Clamped("endlessHardDistance", endlessHardBestDistance, 0, MAX_ENDLESS_DISTANCE);
  currency = Clamped("currency", currency, 0, MAX_CURRENCY);
  skipsRemaining = Clamped("skipsRemaining", skipsRemaining, 0, SKIPS_ALLOWED);
  firstSkipUsedTime = Clamped("firstSkipUsedTime", firstSkipUsedTime, -1, MAX_SKIP_TIME);
  // -1 is an ending not drawn yet; one past the three is held at the last.
  myEnding = Clamped("myEnding", myEnding, -1, 2);
  // A best time that is not a number, or beyond a day, is no finish.
  int badTimes = 0;
  for (float& time : challengeTimesArray) {
    // Negative times pass this test untouched, since they already read as never finished. NaN and
    // infinity must go, because comparisons with them would upset the best-time checks.
    if (std::isfinite(time) && time <= 86400.0f) continue;
    time = -1.0f;
    ++badTimes;
  }
  if (badTimes > 0)
    Log::WarningF(
        "Saved \"challengeTimesArray\" holds {} times that are no finish: they count as never finished",
        badTimes);
}

// Finds the lowest run without gold, up to and including the frontier, or -1 when there is none.
// With runs 0 and 1 gold, run 2 not, and the frontier at 4, the result is 2.
void ProgressManager::ComputeFirstAPlus() {
  firstAPlus = -1;
  if (currentHighestLevel + 1 <= 0) return;
  for (int i = 0; i <= currentHighestLevel; ++i) {
    if (!At(APlusArray, i)) {
      firstAPlus = i;
      return;
    }
  }
}

// Writes three separate keys, so callers open a transaction around it to store them as one group.
void ProgressManager::WriteOwnedArrays() const {
  PrefsX::SetBoolArray("hatsUnlockedArray", hatsUnlockedArray);
  PrefsX::SetBoolArray("bodiesUnlockedArray", bodiesUnlockedArray);
  PrefsX::SetBoolArray("gearUnlockedArray", gearUnlockedArray);
}

// Adds to the balance and stores it at once. A negative amount lowers it, but not below zero.
// FinishLevel calls this inside its own transaction, so a reward is committed together with the
// progress that earned it.
void ProgressManager::GetMoney(int ammount) {
  currency = HeldInt(static_cast<std::int64_t>(currency) + ammount, 0, MAX_CURRENCY);
  Prefs::SetInt("currency", currency);
}

// Also false when everything is owned, since there would be nothing to buy.
bool ProgressManager::CanAffordUnlock() const {
  return currency >= UNLOCK_PRICE && !IsAllGearUnlocked();
}

glm::ivec2 ProgressManager::MakePurchase() {
  return Unlock(true);
}

glm::ivec2 ProgressManager::UnlockRandomItem() {
  return Unlock(false);
}

// Shared by purchases and free rewards. Returns the category (0 hat, 1 body, 2 gear) and the index
// within its catalogue, or a first value of -1 when nothing was unlocked. Callers must test for -1
// before using the pair.
glm::ivec2 ProgressManager::Unlock(bool paid) {
  ReseedFromLocalClock();
  if (paid && currency < UNLOCK_PRICE) {
    Log::MessageF("An unlock costs {} and the balance is {}: nothing is bought", UNLOCK_PRICE, currency);
    return {-1, 0};
  }
  Prefs::Transaction transaction;

  const InventoryManager* inventory = InventoryManager::Instance();
  // Without an inventory the sizes are zero, so nothing counts as locked and the method returns
  // before the pointer is used for an outfit.
  const std::size_t hatCount = inventory != nullptr ? inventory->hats.size() : 0;
  const std::size_t bodyCount = inventory != nullptr ? inventory->bodies.size() : 0;
  const std::size_t gearCount = inventory != nullptr ? inventory->gear.size() : 0;
  const int lockedHats = CountLocked(hatsUnlockedArray, hatCount);
  const int lockedBodies = CountLocked(bodiesUnlockedArray, bodyCount);
  const int lockedGear = CountLocked(gearUnlockedArray, gearCount);
  const int locked = lockedHats + lockedBodies + lockedGear;
  // Derived from the catalogue rather than from the flags, so flags beyond the catalogue's end do
  // not shift the outfit steps below.
  const int owned = GearNumTotal() - locked;
  if (locked == 0) {
    // Nothing to unlock: nothing is given and nothing is paid.
    Log::Message("Unlocking Too many items");
    return {-1, 0};
  }
  // Payment waits until an item is known to be available, and shares the transaction with the
  // item, so the price and the unlock are committed together.
  if (paid) {
    currency -= UNLOCK_PRICE;
    Prefs::SetInt("currency", currency);
  }

  // A new player's first three unlocks dress them in one preset outfit, hat first.
  const std::size_t setCount = inventory != nullptr ? inventory->gearSetArray.size() : 0;
  if (setCount > 0 && owned >= 3 && owned <= 5) {
    // The set is chosen at the first of the three unlocks and stored, so the next two read the
    // same one and complete the outfit. ClearInventory does not remove this key, so a cleared
    // inventory leads to the same set again. The clamp below covers a stored number beyond the
    // present list of sets.
    int set = Prefs::HasKey("StartingGearSet") ? Prefs::GetInt("StartingGearSet")
                                               : Random::Range(0, static_cast<int>(setCount));
    set = std::clamp(set, 0, static_cast<int>(setCount) - 1);
    if (owned == 3) Prefs::SetInt("StartingGearSet", set);
    const glm::ivec3 outfit = inventory->gearSetArray[static_cast<std::size_t>(set)];
    // Three owned items are the starting ones, so counts of 3, 4 and 5 map to hat, body and gear.
    const int category = owned - 3;
    const int index = outfit[category];
    std::vector<bool>& ownedArray = category == 0   ? hatsUnlockedArray
                                    : category == 1 ? bodiesUnlockedArray
                                                    : gearUnlockedArray;
    const std::size_t size = category == 0 ? hatCount : category == 1 ? bodyCount : gearCount;
    // A set naming an item already owned, or one outside the catalogue, would unlock nothing and
    // stall every unlock after it; such a part is drawn at random like any later unlock instead.
    if (index >= 0 && static_cast<std::size_t>(index) < size && !At(ownedArray, index)) {
      Set(ownedArray, index);
      PrefsX::SetBoolArray(category == 0   ? "hatsUnlockedArray"
                           : category == 1 ? "bodiesUnlockedArray"
                                           : "gearUnlockedArray",
                           ownedArray);
      transaction.Commit();
      return {category, index};
    }
  }

  // One draw over all locked items gives each the same chance, whatever its kind. With 2 hats, 3
  // bodies and 4 gear locked, a draw of 6 falls past the first 5 and becomes 1 within gear: the
  // second locked gear item.
  int e = Random::Range(0, locked);
  int category = 0;
  std::vector<bool>* ownedArray = &hatsUnlockedArray;
  std::size_t size = hatCount;
  if (e >= lockedHats + lockedBodies) {
    category = 2;
    e -= lockedHats + lockedBodies;
    ownedArray = &gearUnlockedArray;
    size = gearCount;
  } else if (e >= lockedHats) {
    category = 1;
    e -= lockedHats;
    ownedArray = &bodiesUnlockedArray;
    size = bodyCount;
  }
  int index = -1;
  // Owned entries are skipped without counting, so `e` counts down over locked ones only and the
  // entry met at zero is the one drawn.
  for (std::size_t i = 0; i < size && index < 0; ++i) {
    if (At(*ownedArray, static_cast<int>(i))) continue;
    if (e == 0) index = static_cast<int>(i);
    --e;
  }
  Set(*ownedArray, index);
  WriteOwnedArrays();
  transaction.Commit();
  return {category, index};
}

// Records a finished run and reports through the two flags what was reached for the first time.
// The result is false only when something changed and the store did not accept it.
bool ProgressManager::FinishLevel(int levelNumber, bool APlus, float timeDiff, bool& firstComplete,
                                  bool& firstGold) {
  const bool endless = OnEndlessMountain();
  const bool hard = IsHard(levelNumber);
  if (!endless) {
    if (GameStats* stats = GameStats::Instance()) {
      // Called before the gold flag is set further down, so IsAPlus still gives the state from
      // before this finish.
      stats->LevelCompleted(levelNumber, APlus, IsAPlus(levelNumber), timeDiff);
    }
  }
  Prefs::Transaction transaction;
  bool changed = false;
  // A run below the frontier has been finished before: it pays no completion reward, though it can
  // still earn its first gold.
  if (levelNumber < currentHighestLevel) {
    firstComplete = false;
  } else {
    changed = true;
    // The frontier moves by one whatever run was finished: runs are opened in order.
    currentHighestLevel += 1;
    Prefs::SetInt("currentHighestLevel", currentHighestLevel);
    // The tutorial's runs pay nothing, its last one pays the first outfit's worth at once.
    if (levelNumber >= FIRST_REWARD_LEVEL) {
      GetMoney(hard ? 5 : 1);
    } else if (levelNumber == FIRST_REWARD_LEVEL - 1) {
      GetMoney(100);
    }
    firstComplete = true;
    if (hard) ++diamondsCompleteCount;
  }
  firstGold = false;
  if (!endless && APlus && levelNumber >= 0 && levelNumber < static_cast<int>(APlusArray.size()) &&
      !APlusArray[static_cast<std::size_t>(levelNumber)]) {
    APlusArray[static_cast<std::size_t>(levelNumber)] = true;
    PrefsX::SetBoolArray("APlusArray", APlusArray);
    // The frontier has already moved by now, so the new search includes the run that was just
    // opened.
    if (levelNumber == firstAPlus) ComputeFirstAPlus();
    if (hard) {
      ++aPlusDiamondCount;
    } else {
      ++aPlusCount;
    }
    // Comes on top of the completion reward. From FIRST_REWARD_LEVEL on, a first finish with gold
    // pays 1 + 5 = 6 on an ordinary run and 5 + 25 = 30 on a hard one.
    if (levelNumber >= FIRST_REWARD_LEVEL) GetMoney(hard ? 25 : 5);
    firstGold = true;
    changed = true;
  }
  // A finish that changed nothing has nothing to lose, even when the store refused the group.
  return transaction.Commit() || !changed;
}

bool ProgressManager::FinishChallengeLevel(int levelNumber, float time, bool& firstComplete,
                                           bool& firstGold) {
  float goldTime = 0.0f;
  float easyTime = 0.0f;
  if (const GM* gm = GM::Instance()) {
    goldTime = gm->timeRequired;
    easyTime = gm->easyTimeRequired;
  }
  // Read before the new time is stored, because the statistics and both "first" checks compare
  // against the old best.
  const float previous = StoredChallengeTime(levelNumber);
  if (GameStats* stats = GameStats::Instance()) {
    stats->ChallengeLevelCompleted(levelNumber, time, previous, easyTime, goldTime);
  }
  const bool neverFinished = previous <= 0.0f;
  // First gold means the old best was still slower than the limit. With limits of 30 and 45, an
  // old best of 40 and a new time of 28 give first gold but not first completion, as 40 was
  // already within 45.
  firstGold = time <= goldTime && (neverFinished || goldTime < previous);
  if (firstGold) ++challengeGoldCount;
  firstComplete = time <= easyTime && (neverFinished || easyTime < previous);
  if (firstComplete) ++challengeEasyCount;
  // The neverFinished test is needed because the old value is then -1, which no real time beats;
  // without it a first finish would not be stored.
  if ((time < previous || neverFinished) && levelNumber >= 0 &&
      levelNumber < static_cast<int>(challengeTimesArray.size())) {
    challengeTimesArray[static_cast<std::size_t>(levelNumber)] = time;
    Prefs::Transaction transaction;
    PrefsX::SetFloatArray("challengeTimesArray", challengeTimesArray);
    return transaction.Commit();
  }
  return true;
}

bool ProgressManager::FinishEndlessLevel(int distance, bool hard, bool& firstGold, bool& firstRed,
                                         bool& newBest) {
  firstGold = false;
  firstRed = false;
  newBest = false;
  bool saved = true;
  // A reference to the chosen member, so the assignment below updates the right best distance for
  // either difficulty.
  int& best = hard ? endlessHardBestDistance : endlessBestDistance;
  // A run that does not beat the best leaves all three flags false, even when its distance passes
  // a mark.
  if (distance > best) {
    firstRed = distance >= (hard ? ENDLESS_HARD_RED : ENDLESS_RED);
    firstGold = distance >= (hard ? ENDLESS_HARD_GOLD : ENDLESS_GOLD);
    newBest = true;
    best = distance;
    Prefs::Transaction transaction;
    Prefs::SetInt(hard ? "endlessHardDistance" : "endlessDistance", best);
    saved = transaction.Commit();
  }
  Log::MessageF("FINISHED ENDLESS: {}, {}", BoolText(firstGold), BoolText(firstRed));
  return saved;
}

// Empties the balance and all ownership, the starting items included, in memory and in the store.
// Run progress, challenge times and endless distances stay, and so does the XP computed from them.
void ProgressManager::ClearInventory() {
  Prefs::Transaction transaction;
  currency = 0;
  Prefs::SetInt("currency", currency);
  hatsUnlockedArray.assign(ITEMS_PER_KIND, false);
  bodiesUnlockedArray.assign(ITEMS_PER_KIND, false);
  gearUnlockedArray.assign(ITEMS_PER_KIND, false);
  WriteOwnedArrays();
  transaction.Commit();
}

int ProgressManager::GetNumUnlockedHats() const {
  return CountTrue(hatsUnlockedArray);
}
int ProgressManager::GetNumUnlockedBodies() const {
  return CountTrue(bodiesUnlockedArray);
}
int ProgressManager::GetNumUnlockedGear() const {
  return CountTrue(gearUnlockedArray);
}
// Counts every set flag, including ones past the end of the catalogue, unlike CountLocked, which
// looks at catalogue entries only.
int ProgressManager::GearNumUnlocked() const {
  return GetNumUnlockedHats() + GetNumUnlockedBodies() + GetNumUnlockedGear();
}

int ProgressManager::GearNumTotal() const {
  const InventoryManager* inventory = InventoryManager::Instance();
  if (inventory == nullptr) return 0;
  return static_cast<int>(inventory->hats.size() + inventory->bodies.size() + inventory->gear.size());
}

bool ProgressManager::IsAllGearUnlocked() const {
  const InventoryManager* inventory = InventoryManager::Instance();
  // With no inventory the answer is false, so CanAffordUnlock may be true; Unlock then finds
  // nothing locked and takes no money.
  if (inventory == nullptr) return false;
  return CountLocked(hatsUnlockedArray, inventory->hats.size()) == 0 &&
         CountLocked(bodiesUnlockedArray, inventory->bodies.size()) == 0 &&
         CountLocked(gearUnlockedArray, inventory->gear.size()) == 0;
}

// Marks an event as seen and writes that character's whole array. An event number outside the
// array changes no flag, and characters without an array are ignored.
void ProgressManager::SaveEventData(const CharacterEvent* e) {
  if (e == nullptr) return;
  switch (e->charEnum) {
    case CharacterEnum::Yeti:
      Set(EYetiArray, e->eventNumber);
      PrefsX::SetBoolArray("EYetiArray", EYetiArray);
      break;
    // Developer events are filed under Orrin.
    case CharacterEnum::Orrin:
      Set(EDeveloperArray, e->eventNumber);
      PrefsX::SetBoolArray("EDeveloperArray", EDeveloperArray);
      break;
    case CharacterEnum::PathMaker:
      Set(EPathMakerArray, e->eventNumber);
      PrefsX::SetBoolArray("EPathMakerArray", EPathMakerArray);
      break;
    default:
      break;
  }
}

int ProgressManager::GetXP() const {
  // A gold challenge run is worth 150, as it also counts among the easy ones. The 75 taken off
  // equals the first 15 story runs at 5 each, so a player with only those has 0 XP and the lower
  // clamp hides anything below.
  const std::int64_t xp = 10 * std::int64_t{aPlusCount} +
                          50 * (std::int64_t{aPlusDiamondCount} + challengeEasyCount) +
                          100 * std::int64_t{challengeGoldCount} + 5 * std::int64_t{currentHighestLevel} +
                          20 * std::int64_t{diamondsCompleteCount} - 75;
  return HeldInt(xp, 0, INT32_MAX);
}

// The rank is the number of running totals reached: with totals of 10, 30 and 60, 35 XP is rank 2.
// It cannot exceed the length of the table.
int ProgressManager::GetRank() const {
  const int xp = GetXP();
  const int n = static_cast<int>(totalXpToRank.size());
  int rank = 0;
  while (rank < n && xp >= totalXpToRank[static_cast<std::size_t>(rank)]) ++rank;
  return rank;
}

float ProgressManager::GetRankBarFill() const {
  const int rank = GetRank();
  // Past the last step there is nothing left to fill, and xpToRank has no entry to divide by.
  if (rank >= static_cast<int>(xpToRank.size())) return 1.0f;
  const auto r = static_cast<std::size_t>(rank);
  const int xp = GetXP();
  // Rank 0 has no earlier total to subtract, and r - 1 would wrap around.
  if (rank == 0) return static_cast<float>(xp) / static_cast<float>(xpToRank[0]);
  if (r - 1 >= totalXpToRank.size()) return 0.0f;
  // Progress within the current step: with steps of 10, 20 and 30, 35 XP is 5 past the total of
  // 30, so the bar shows 5 / 30.
  return static_cast<float>(xp - totalXpToRank[r - 1]) / static_cast<float>(xpToRank[r]);
}

int ProgressManager::GetChallengeHighest() const {
  const int rank = GetRank();
  // Rounds down to a multiple of six, as each sixth rank opens four more runs. Rank 14 becomes 12
  // and gives 12 / 6 * 4 - 1 = 7, the last index of eight runs. From rank 60 the result stays at
  // 39.
  const int r = rank - rank % 6;
  if (r < 6) return 0;
  if (r < 60) return r / 6 * 4 - 1;
  return 39;
}

bool ProgressManager::ChallengeMountainUnlocked() const {
  // Rank 6 is also where GetChallengeHighest takes its first step, so the two must change
  // together.
  return GetRank() > 5;
}

float ProgressManager::StoredChallengeTime(int run) const {
  if (run < 0 || run >= static_cast<int>(challengeTimesArray.size())) return -1.0f;
  return challengeTimesArray[static_cast<std::size_t>(run)];
}

bool ProgressManager::IsChallengeEasyComplete(int run) const {
  const float time = StoredChallengeTime(run);
  const LevelLoader* levels = LevelLoader::Instance();
  // The test against zero keeps out -1, which would otherwise pass as a time under the limit.
  return time > 0.0f && levels != nullptr && time <= levels->ChallengeTimeEasy(run);
}

bool ProgressManager::IsChallengeHardComplete(int run) const {
  const float time = StoredChallengeTime(run);
  const LevelLoader* levels = LevelLoader::Instance();
  return time > 0.0f && levels != nullptr && time <= levels->ChallengeTimeGold(run);
}

bool ProgressManager::IsEndlessMountainUnlocked() const {
  return currentHighestLevel >= 144;
}
bool ProgressManager::IsEndlessHardUnlocked() const {
  return endingCompleted;
}
bool ProgressManager::IsLarryAdviceUnlocked() const {
  return currentHighestLevel > 64;
}
bool ProgressManager::IsEndlessGoldComplete(bool /*hard*/) const {
  return false;
}
bool ProgressManager::IsEndlessRedComplete(bool /*hard*/) const {
  return false;
}

bool ProgressManager::IsAPlus(int run) const {
  return At(APlusArray, run);
}

}  // namespace fl
