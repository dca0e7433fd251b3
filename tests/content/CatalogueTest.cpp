// The wardrobe as authored: every item has a name and art that loads, the first item of each kind is
// the look a new skier has, the preset outfits name real items, and a new player's first three unlocks
// give one of them.
#include "content/Catalogue.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "content/GameArt.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "progress/InventoryManager.h"
#include "progress/PrefsX.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"
#include "race/GameStats.h"
#include "race/LevelLoader.h"
#include "world/MapSpawner.h"

namespace fl {
namespace {

// The art is loaded once for the whole suite: rasterising it is the slow part.
class CatalogueTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    LogCapture capture;
    art = std::make_unique<ArtLibrary>(GameArt::Load(960));
    for (const LogLine& line : capture.lines()) {
      if (line.level != LogLevel::Message) artProblems.push_back(line.text);
    }
  }
  static void TearDownTestSuite() { art.reset(); }

  void SetUp() override { Prefs::DeleteAll(); }
  void TearDown() override { Prefs::DeleteAll(); }

  // A start of the game: the saved progress, then the inventory with the authored catalogue.
  InventoryManager& Start() {
    engine.reset();
    engine = std::make_unique<Engine>();
    SceneObject& managers = engine->scene().CreateObject("managers");
    managers.SetActive(false);
    managers.AddComponent<LevelLoader>();
    managers.AddComponent<GameStats>();
    managers.AddComponent<MapSpawner>();
    managers.AddComponent<GM>();
    progress = &managers.AddComponent<ProgressManager>();
    InventoryManager& inventory = managers.AddComponent<InventoryManager>();
    Catalogue::Fill(inventory, *art);
    managers.SetActive(true);
    engine->RunFrames(1);
    return inventory;
  }

  static inline std::unique_ptr<ArtLibrary> art;
  static inline std::vector<std::string> artProblems;
  FakeClock clock{1'700'000'000};
  std::unique_ptr<Engine> engine;
  ProgressManager* progress = nullptr;
};

bool Drawn(const SpriteRef& sprite, const std::string& name) {
  return sprite != nullptr && sprite->name() == name && sprite->size().x > 0.0f && sprite->size().y > 0.0f;
}

TEST_F(CatalogueTest, EveryItemHasItsOwnNameAndArtThatLoads) {
  EXPECT_TRUE(artProblems.empty()) << artProblems.front();
  InventoryManager inventory;
  LogCapture capture;
  Catalogue::Fill(inventory, *art);
  EXPECT_FALSE(capture.Contains(LogLevel::Error, "")) << "a sprite the catalogue names is missing";

  ASSERT_GE(inventory.hats.size(), 12u);
  ASSERT_GE(inventory.bodies.size(), 12u);
  ASSERT_GE(inventory.gear.size(), 12u);
  // Ids index the saved owned-item arrays.
  EXPECT_LE(inventory.hats.size(), static_cast<std::size_t>(ProgressManager::ITEMS_PER_KIND));
  EXPECT_LE(inventory.bodies.size(), static_cast<std::size_t>(ProgressManager::ITEMS_PER_KIND));
  EXPECT_LE(inventory.gear.size(), static_cast<std::size_t>(ProgressManager::ITEMS_PER_KIND));

  std::set<std::string> names;
  auto named = [&names](const std::string& name) { return !name.empty() && names.insert(name).second; };
  for (std::size_t i = 0; i < inventory.hats.size(); ++i) {
    const HatDefinition& h = inventory.hats[i];
    EXPECT_TRUE(named(h.itemName)) << "hat " << i << " '" << h.itemName << "'";
    EXPECT_NE(h.hatMain, nullptr) << h.itemName;
    EXPECT_NE(h.shopSprite, nullptr) << h.itemName;
    EXPECT_NE(h.shopSprite, h.hatMain) << h.itemName;
    if (i == 0) continue;
    // The details and their masks turn the hat's shading with the skier.
    for (const SpriteRef& s : {h.hatDetail, h.hatDetailBack, h.detailMask, h.detailBackMask})
      EXPECT_NE(s, nullptr) << h.itemName;
    EXPECT_NE(h.hatDetail, h.hatDetailBack) << h.itemName;
  }
  std::set<const Sprite*> strips;
  for (const BodyDefinition& b : inventory.bodies) {
    EXPECT_TRUE(named(b.itemName)) << "body '" << b.itemName << "'";
    ASSERT_NE(b.tex, nullptr) << b.itemName;
    EXPECT_TRUE(strips.insert(b.tex.get()).second) << b.itemName << " shares its strip";
    // Cut into the same eleven poses as the first strip.
    EXPECT_EQ(b.tex->rect().z, inventory.bodies[0].tex->rect().z) << b.itemName;
    EXPECT_EQ(b.tex->rect().w, inventory.bodies[0].tex->rect().w) << b.itemName;
  }
  for (const GearDefinition& g : inventory.gear) {
    EXPECT_TRUE(named(g.itemName)) << "gear '" << g.itemName << "'";
    ASSERT_NE(g.leftSki, nullptr) << g.itemName;
    ASSERT_NE(g.rightSki, nullptr) << g.itemName;
    EXPECT_EQ(g.leftSki->size(), inventory.gear[0].leftSki->size()) << g.itemName;
    EXPECT_EQ(g.rightSki->size(), inventory.gear[0].rightSki->size()) << g.itemName;
  }
}

TEST_F(CatalogueTest, TheFirstItemOfEachKindIsTheLookANewSkierHas) {
  InventoryManager inventory;
  Catalogue::Fill(inventory, *art);
  const HatDefinition& hat = inventory.hats[0];
  EXPECT_TRUE(Drawn(hat.hatMain, std::string(GameArt::HAT)));
  EXPECT_EQ(hat.hatDetail, nullptr);
  EXPECT_EQ(hat.hatDetailBack, nullptr);
  const BodyDefinition& body = inventory.bodies[0];
  EXPECT_TRUE(Drawn(body.tex, std::string(GameArt::BODY_STRIP)));
  const GearDefinition& gear = inventory.gear[0];
  EXPECT_TRUE(Drawn(gear.leftSki, std::string(GameArt::SKI)));
  EXPECT_TRUE(Drawn(gear.rightSki, std::string(GameArt::SKI)));
  // Untinted: the skis and poles keep their own paint.
  EXPECT_EQ(gear.leftSkiColour, glm::vec4(1.0f));
  EXPECT_EQ(gear.rightSkiColour, glm::vec4(1.0f));
  EXPECT_EQ(gear.poleColour, glm::vec4(1.0f));
}

TEST_F(CatalogueTest, PresetOutfitsNameItemsANewPlayerCanStillUnlock) {
  InventoryManager inventory;
  Catalogue::Fill(inventory, *art);
  ASSERT_GE(inventory.gearSetArray.size(), 4u);
  std::set<std::tuple<int, int, int>> outfits;
  for (const glm::ivec3& set : inventory.gearSetArray) {
    // Item 0 of each kind is owned from the start, so an outfit naming it would give nothing new.
    EXPECT_GE(set.x, 1);
    EXPECT_LT(set.x, static_cast<int>(inventory.hats.size()));
    EXPECT_GE(set.y, 1);
    EXPECT_LT(set.y, static_cast<int>(inventory.bodies.size()));
    EXPECT_GE(set.z, 1);
    EXPECT_LT(set.z, static_cast<int>(inventory.gear.size()));
    EXPECT_TRUE(outfits.insert({set.x, set.y, set.z}).second) << "an outfit is there twice";
  }
}

TEST_F(CatalogueTest, ANewPlayersFirstThreeUnlocksAreOneAuthoredOutfitReadyToWear) {
  std::set<int> outfitsSeen;
  std::size_t outfitCount = 0;
  for (int ms = 0; ms < 5000; ms += 29) {
    Prefs::DeleteAll();
    clock.SetMilliseconds(1'700'000'000'000 + ms);
    InventoryManager& inventory = Start();
    outfitCount = inventory.gearSetArray.size();
    const glm::ivec2 hat = progress->MakePurchase();
    const glm::ivec2 body = progress->MakePurchase();
    const glm::ivec2 gear = progress->MakePurchase();
    const int set = Prefs::GetInt("StartingGearSet", -1);
    ASSERT_GE(set, 0);
    ASSERT_LT(set, static_cast<int>(outfitCount));
    outfitsSeen.insert(set);
    const glm::ivec3 outfit = inventory.gearSetArray[static_cast<std::size_t>(set)];
    ASSERT_EQ(hat, glm::ivec2(InventoryManager::HAT, outfit.x));
    ASSERT_EQ(body, glm::ivec2(InventoryManager::BODY, outfit.y));
    ASSERT_EQ(gear, glm::ivec2(InventoryManager::GEAR, outfit.z));
    inventory.currHat = outfit.x;
    inventory.currBody = outfit.y;
    inventory.currGear = outfit.z;
    inventory.SaveSelection();
    const std::string hatName = inventory.hats[static_cast<std::size_t>(outfit.x)].itemName;
    const InventoryManager& again = Start();
    EXPECT_EQ(again.CurrentHat()->itemName, hatName);
    EXPECT_EQ(glm::ivec3(again.currHat, again.currBody, again.currGear), outfit);
    if (outfitsSeen.size() == outfitCount) break;
  }
  EXPECT_EQ(outfitsSeen.size(), outfitCount);
}

TEST_F(CatalogueTest, RankRewardsOwedAtStartStopOnceTheWholeWardrobeIsOwned) {
  // A player far up the ranks who never collected: more rewards owed than there are items.
  Prefs::SetInt("currentHighestLevel", 841);
  PrefsX::SetBoolArray("APlusArray", std::vector<bool>(841, true));
  Prefs::SetInt("currency", 5000);
  const InventoryManager& inventory = Start();
  const int total = static_cast<int>(inventory.hats.size() + inventory.bodies.size() + inventory.gear.size());
  ASSERT_GT(progress->GetRank() - (progress->GetChallengeHighest() + 1) / 4 + 3, total);
  EXPECT_TRUE(progress->IsAllGearUnlocked());
  EXPECT_EQ(progress->GearNumUnlocked(), total);
  // Only the items given were paid for.
  EXPECT_EQ(progress->currency, 5000 - 50 * (total - 3));
  // The next start owes nothing more and charges nothing.
  Start();
  EXPECT_EQ(progress->currency, 5000 - 50 * (total - 3));
}

}  // namespace
}  // namespace fl
