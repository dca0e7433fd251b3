// The wardrobe as authored: every item has a name and art that loads, the first item of each kind is
// the look a new skier has, the preset outfits name real items, and a new player's first three unlocks
// give one of them.
#include "content/Catalogue.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "content/GameArt.h"
#include "content/GameScene.h"
#include "content/SkierBuilder.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "progress/InventoryManager.h"
#include "progress/PrefsX.h"
#include "progress/ProgressManager.h"
#include "progress/RankRewardController.h"
#include "race/GM.h"
#include "race/GameStats.h"
#include "race/LevelLoader.h"
#include "session/RaceSession.h"
#include "skier/HatRenderer.h"
#include "skier/Player.h"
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
    rewards = &managers.AddComponent<RankRewardController>();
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
  RankRewardController* rewards = nullptr;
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
    const glm::ivec2 hat = progress->UnlockRandomItem();
    const glm::ivec2 body = progress->UnlockRandomItem();
    const glm::ivec2 gear = progress->UnlockRandomItem();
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
  // Rank rewards cost nothing.
  EXPECT_EQ(progress->currency, 5000);
  // The next start owes nothing more and charges nothing.
  Start();
  EXPECT_EQ(progress->currency, 5000);
}

// Story runs 0 to 40 played in order into a fresh store, the game started afresh for each run (as each
// headless launch is, with its start-up catch-up of rank rewards), the rank-up reward given whenever a run
// raises the rank, and in some plays the shop used whenever it can be paid for. The money never goes
// below zero and is always exactly what the runs paid less the unlocks bought. (Rewards once cost 50
// each: the balance was -78 after run 12 and -388 after run 40.)
TEST_F(CatalogueTest, PlayingTheStoryInOrderNeverTakesTheMoneyBelowZeroAndItAddsUp) {
  struct Play {
    const char* name;
    int goldEvery;  // a gold time on every n-th run; 0: none
    bool shop;
  } plays[] = {{"no gold, no shop", 0, false},
               {"gold on all, no shop", 1, false},
               {"gold on every other run, shopping", 2, true},
               {"gold on all, shopping", 1, true}};
  for (const Play& play : plays) {
    Prefs::DeleteAll();
    int paid = 0;
    int bought = 0;
    for (int run = 0; run <= 40; ++run) {
      Start();
      ProgressManager& p = *progress;
      ASSERT_EQ(p.currentHighestLevel, run) << play.name;
      EXPECT_GE(p.currency, 0) << play.name << ", start before run " << run;
      EXPECT_EQ(p.currency, paid - 50 * bought) << play.name << ", start before run " << run;
      const bool hard = LevelLoader::Instance()->IsHardLevel(run);
      const bool gold = play.goldEvery > 0 && run % play.goldEvery == 0;
      const int rankBefore = p.GetRank();
      bool firstComplete = false;
      bool firstGold = false;
      p.FinishLevel(run, gold, -1.0f, firstComplete, firstGold);
      ASSERT_TRUE(firstComplete);
      paid += run < 4 ? 0 : run == 4 ? 100 : hard ? 5 : 1;
      if (gold && run >= 5) paid += hard ? 25 : 5;
      if (p.GetRank() > rankBefore) rewards->RankUp(p.GetRank());
      EXPECT_EQ(p.currency, paid - 50 * bought) << play.name << ", run " << run;
      if (play.shop && p.CanAffordUnlock()) {
        const int items = p.GearNumUnlocked();
        ASSERT_GE(p.MakePurchase().x, 0) << play.name << ", run " << run;
        EXPECT_EQ(p.GearNumUnlocked(), items + 1);
        ++bought;
      }
      EXPECT_GE(p.currency, 0) << play.name << ", run " << run;
      EXPECT_EQ(p.currency, paid - 50 * bought) << play.name << ", run " << run;
      EXPECT_EQ(Prefs::GetInt("currency", 0), p.currency) << play.name << ", run " << run;
    }
    Start();
    EXPECT_EQ(progress->currency, paid - 50 * bought) << play.name << " after the last start";
    // The ranks reached were rewarded with items, beyond the three every player has and those bought.
    EXPECT_GT(progress->GetRank(), 0) << play.name;
    EXPECT_GE(progress->GearNumUnlocked(),
              3 + progress->GetRank() - (progress->GetChallengeHighest() + 1) / 4)
        << play.name;
    if (play.shop) {
      EXPECT_GT(bought, 0) << play.name;
    }
  }
}

// What the skier of a run has on, read from its parts.
struct Outfit {
  SpriteRef hat, hatDetail, hatDetailBack, hatMask, hatMaskBack, body, leftSki, rightSki;
  glm::vec4 boots[2], gloves[2], poles[2], skis[2];
};

Outfit Wearing(const Player& p) {
  auto colourOf = [](const Transform* part) {
    const SpriteRenderer* r = part != nullptr ? part->gameObject().GetComponent<SpriteRenderer>() : nullptr;
    return r != nullptr ? r->color : glm::vec4(-1.0f);
  };
  const Material& hat = p.hatRenderer->hatRenderer->sharedMaterial();
  Outfit o;
  o.hat = hat.GetTexture(Material::MAIN_TEX);
  o.hatDetail = hat.GetTexture(Material::DETAIL_TEX);
  o.hatDetailBack = hat.GetTexture(Material::DETAIL_BACK_TEX);
  o.hatMask = hat.GetTexture(Material::MASK);
  o.hatMaskBack = hat.GetTexture(Material::MASK_BACK);
  o.body = p.bodyRenderer->sharedMaterial().GetTexture(Material::MAIN_TEX);
  o.leftSki = p.leftSkiSprite->sprite;
  o.rightSki = p.rightSkiSprite->sprite;
  o.boots[0] = p.leftFoot->color;
  o.boots[1] = p.rightFoot->color;
  o.gloves[0] = colourOf(p.leftArmHand);
  o.gloves[1] = colourOf(p.rightArmHand);
  o.poles[0] = colourOf(p.leftArmPole);
  o.poles[1] = colourOf(p.rightArmPole);
  o.skis[0] = p.leftSkiSprite->color;
  o.skis[1] = p.rightSkiSprite->color;
  return o;
}

void ExpectWearing(const Player& p, const InventoryManager& inventory, const std::string& name) {
  const HatDefinition& h = *inventory.CurrentHat();
  const BodyDefinition& b = *inventory.CurrentBody();
  const GearDefinition& g = *inventory.CurrentGear();
  const Outfit o = Wearing(p);
  EXPECT_EQ(p.hatRenderer->hatRenderer->sharedMaterial().shader(), ShaderKind::Hat) << name;
  EXPECT_EQ(o.hat, h.hatMain) << name;
  EXPECT_EQ(p.hatRenderer->hatRenderer->sprite, h.hatMain) << name;
  EXPECT_EQ(o.hatDetail, h.hatDetail) << name;
  EXPECT_EQ(o.hatDetailBack, h.hatDetailBack) << name;
  EXPECT_EQ(o.hatMask, h.detailMask) << name;
  EXPECT_EQ(o.hatMaskBack, h.detailBackMask) << name;
  EXPECT_EQ(o.body, b.tex) << name;
  EXPECT_EQ(o.leftSki, g.leftSki) << name;
  EXPECT_EQ(o.rightSki, g.rightSki) << name;
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(o.boots[side], b.bootColour) << name << " side " << side;
    EXPECT_EQ(o.gloves[side], b.gloveColour) << name << " side " << side;
    EXPECT_EQ(o.poles[side], g.poleColour) << name << " side " << side;
  }
  EXPECT_EQ(o.skis[0], g.leftSkiColour) << name;
  EXPECT_EQ(o.skis[1], g.rightSkiColour) << name;
}

// The whole game, built headless, with a saved outfit: the skier of the run wears it, and changes into
// a new one when the next run is set up.
TEST(CatalogueDressingTest, TheSkierOfARunWearsTheSavedOutfitAndChangesAtTheNextRun) {
  Prefs::DeleteAll();
  Screen::Set(540, 960);
  std::vector<bool> owned(100, false);
  for (int id : {0, 3, 5, 8, 12}) owned[static_cast<std::size_t>(id)] = true;
  for (const char* key : {"hatsUnlockedArray", "bodiesUnlockedArray", "gearUnlockedArray"})
    PrefsX::SetBoolArray(key, owned);
  Prefs::SetInt("currHat", 8);
  Prefs::SetInt("currBody", 12);
  Prefs::SetInt("currGear", 5);
  Renderer renderer{Renderer::Mode::Headless};
  RaceSession session(RaceSessionOptions{}, &renderer);
  ASSERT_TRUE(session.ok());
  session.Frame(RaceSession::FRAME_SECONDS);
  const Player& player = *session.game().player;
  const InventoryManager& inventory = *InventoryManager::Instance();
  ASSERT_EQ(glm::ivec3(inventory.currHat, inventory.currBody, inventory.currGear), glm::ivec3(8, 12, 5));
  ExpectWearing(player, inventory, "the saved outfit");
  // The facing strip of the new body is cut as the old one was.
  EXPECT_FLOAT_EQ(player.bodyRenderer->sharedMaterial().GetTextureScale(Material::MAIN_TEX).x,
                  1.0f / GameArt::BODY_STRIP_CELLS);

  InventoryManager::Instance()->currHat = 3;
  InventoryManager::Instance()->currBody = 0;
  InventoryManager::Instance()->currGear = 0;
  session.game().gm->StartGM(session.game().gm->currentLevel, false);
  ExpectWearing(player, inventory, "the first suit and skis with another hat");
  // The first suit and skis are the look every skier starts in.
  const Outfit o = Wearing(player);
  EXPECT_EQ(o.body->name(), GameArt::BODY_STRIP);
  EXPECT_EQ(o.leftSki->name(), GameArt::SKI);
  EXPECT_EQ(o.boots[0], SkierBuilder::BOOT_COLOUR);
  EXPECT_EQ(o.gloves[1], SkierBuilder::GLOVE_COLOUR);
  EXPECT_EQ(o.poles[0], glm::vec4(1.0f));
  Prefs::DeleteAll();
}

}  // namespace
}  // namespace fl
