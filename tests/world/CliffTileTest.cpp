/*
 * Checks how a cliff tile turns a stored code or a rank into a picture and a shade. The fixture
 * fills the tile's two lists with pictures named after their place, so a test reads the name on
 * the renderer and knows which list and entry were picked. Codes run from 0 to 175: within a shade
 * the code is rank x 8 + variant, the entry shown is 87 minus that, and 88 is added for dark.
 * InitFromLoad takes such a code, Init draws a variant for a rank from the seeded random sequence,
 * and ChangeColour swaps the list afterwards.
 */
#include "world/CliffTile.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace fl {
namespace {

// One tile with its two lists of pictures, each picture named after its list and entry ("light 75").
class CliffTileTest : public ::testing::Test {
 protected:
  CliffTileTest() {
    SceneObject& o = engine.scene().CreateObject("tile");
    renderer = &o.AddComponent<SpriteRenderer>();
    tile = &o.AddComponent<CliffTile>();
    for (int e = 0; e < CliffTile::TILE_CODES; ++e) {
      tile->cliffSprites[e] = Named("light " + std::to_string(e));
      tile->darkCliffSprites[e] = Named("dark " + std::to_string(e));
    }
    // Init draws from the shared random sequence, so a fixed seed makes the variants repeat from
    // run to run.
    Random::InitState(11);
  }

  // The texture is null because the tests read just the name.
  static CliffTile::SpriteRef Named(const std::string& name) {
    return std::make_shared<const Sprite>(name, nullptr, glm::ivec4(0, 0, 4, 4), glm::vec2(0.5f), 100.0f);
  }
  std::string Shown() const { return renderer->sprite == nullptr ? "nothing" : renderer->sprite->name(); }

  Engine engine;
  // Both pointers refer to components made in the engine's scene, so they are valid only while
  // engine lives.
  SpriteRenderer* renderer = nullptr;
  CliffTile* tile = nullptr;
};

TEST_F(CliffTileTest, AStoredCodeShowsItsEntryCountedFromTheTallestRank) {
  struct Row {
    int code;
    bool dark;
    const char* shown;
  };
  const std::vector<Row> rows = {
      {100, false, "dark 75"},  // 88 and over: a dark tile whatever the caller asks
      {12, true, "dark 75"},   {12, false, "light 75"}, {0, false, "light 87"}, {87, false, "light 0"},
      {87, true, "dark 0"},    {88, false, "dark 87"},  {175, true, "dark 0"},  {175, false, "dark 0"},
  };
  for (const Row& r : rows) {
    // 100 is 88 + 12, so entry 87 - 12 = 75 comes from the dark list even with the flag false,
    // while isDark keeps the flag and spriteNum the full 100.
    tile->InitFromLoad(r.code, r.dark);
    EXPECT_EQ(Shown(), r.shown) << r.code << (r.dark ? " dark" : " light");
    EXPECT_EQ(tile->spriteNum, r.code);
    EXPECT_EQ(tile->isDark, r.dark);
  }
}

TEST_F(CliffTileTest, ACodeOutsideTheListsIsRefusedAndTheTileKeepsItsPicture) {
  // A valid picture goes in first so that a refusal is seen to leave it; -1 and 176 lie just
  // outside the range.
  tile->InitFromLoad(12, false);
  for (int code : {-1, 176, 1000}) {
    LogCapture capture;
    tile->InitFromLoad(code, true);
    EXPECT_EQ(Shown(), "light 75") << code;
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Cliff tile code " + std::to_string(code))) << code;
  }
}

TEST_F(CliffTileTest, InitGivesTheRankAFreshVariantFromTheSharedSequence) {
  // Every variant comes up, and none beyond the seventh.
  std::set<int> variants;
  // Ranks 0 to 10 come round about 27 times each. Rank 4 with variant 2, for example, is code 34
  // and shows entry 53.
  for (int n = 0; n < 300; ++n) {
    const int rank = n % (CliffTile::MAX_RANK + 1);
    tile->Init(rank, false, false);
    EXPECT_EQ(tile->size, rank);
    EXPECT_EQ(tile->spriteNum / 8, rank);
    variants.insert(tile->spriteNum % 8);
    EXPECT_EQ(Shown(), "light " + std::to_string(87 - tile->spriteNum));
  }
  EXPECT_EQ(variants, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));

  // The variant is one draw of the game's sequence: the same seed gives the same tiles.
  Random::InitState(5);
  std::vector<int> first;
  for (int rank = 0; rank <= CliffTile::MAX_RANK; ++rank) {
    tile->Init(rank, false, false);
    first.push_back(tile->spriteNum);
  }
  const Random::State after = Random::GetState();
  Random::InitState(5);
  for (int rank = 0; rank <= CliffTile::MAX_RANK; ++rank) {
    // Asking for dark must neither alter the variant nor use up another draw, which the comparison
    // of states below would show.
    tile->Init(rank, true, true);
    EXPECT_EQ(tile->spriteNum, first[rank]) << rank;
  }
  EXPECT_EQ(Random::GetState(), after);
}

TEST_F(CliffTileTest, InitChangesTheShadeOnlyWhenAsked) {
  tile->InitFromLoad(0, true);
  // The third argument decides whether the second is applied, so false here leaves the dark shade
  // from the load.
  tile->Init(4, false, false);
  EXPECT_TRUE(tile->isDark);
  EXPECT_EQ(Shown(), "dark " + std::to_string(87 - tile->spriteNum));
  tile->Init(4, false, true);
  EXPECT_FALSE(tile->isDark);
  EXPECT_EQ(Shown(), "light " + std::to_string(87 - tile->spriteNum));
}

TEST_F(CliffTileTest, ARankOutsideTheListsIsHeldToTheNearestOne) {
  struct Row {
    int asked, rank;
  };
  for (const Row& r : std::vector<Row>{{-3, 0}, {11, 10}, {40, 10}}) {
    LogCapture capture;
    // Rank 11 taken as it stands would give codes from 88 up, which read as dark.
    tile->Init(r.asked, false, true);
    EXPECT_EQ(tile->size, r.rank) << r.asked;
    EXPECT_EQ(tile->spriteNum / 8, r.rank) << r.asked;
    EXPECT_FALSE(tile->isDark) << r.asked;  // a light tile, not a dark code read back
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Cliff tile rank " + std::to_string(r.asked)));
  }
}

TEST_F(CliffTileTest, ChangeColourSwapsTheListAndKeepsThePicture) {
  tile->InitFromLoad(37, false);
  // The entry is 87 - 37 = 50 in either list, so the code can stay 37.
  tile->ChangeColour(true);
  EXPECT_TRUE(tile->isDark);
  EXPECT_EQ(Shown(), "dark 50");
  tile->ChangeColour(false);
  EXPECT_FALSE(tile->isDark);
  EXPECT_EQ(Shown(), "light 50");
  EXPECT_EQ(tile->spriteNum, 37);

  // A tile read from the map with the dark mark in its code lights up as the same picture.
  tile->InitFromLoad(88 + 37, false);
  EXPECT_EQ(Shown(), "dark 50");
  tile->ChangeColour(false);
  EXPECT_EQ(Shown(), "light 50");
}

TEST_F(CliffTileTest, ACopyShowsItsPicturesOnItsOwnRenderer) {
  SceneObject& tmpl = engine.scene().CreateTemplate("tile template");
  auto& r = tmpl.AddComponent<SpriteRenderer>();
  CliffTile& t = tmpl.AddComponent<CliffTile>();
  // The copy's tile must end up pointing at the copy's renderer; otherwise its picture would land
  // on r, which has to stay empty.
  t.spriteRenderer = &r;
  t.cliffSprites = tile->cliffSprites;
  t.darkCliffSprites = tile->darkCliffSprites;
  EXPECT_EQ(t.size, CliffTile::MAX_RANK);

  SceneObject& copy = engine.scene().Instantiate(tmpl);
  CliffTile* c = copy.GetComponent<CliffTile>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->spriteRenderer, copy.GetComponent<SpriteRenderer>());
  c->InitFromLoad(12, true);
  EXPECT_EQ(copy.GetComponent<SpriteRenderer>()->sprite->name(), "dark 75");
  EXPECT_EQ(r.sprite, nullptr);
}

}  // namespace
}  // namespace fl
