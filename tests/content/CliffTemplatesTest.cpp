// The cliff as the course generator gets it: a controller template whose bands are grown from the pooled
// tile template, with the tile pictures drawn for every rank, variant and shade.
#include "content/CliffTemplates.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ObjectPool.h"
#include "race/RaceScene.h"
#include "skier/Player.h"
#include "world/CliffController.h"
#include "world/CliffTile.h"
#include "world/GameLayers.h"
#include "world/Obstacle.h"

namespace fl {
namespace {

constexpr float TILE = 0.33f;

std::string NameOf(bool dark, int code) {
  return std::string(dark ? "cliff_dark_" : "cliff_light_") + std::to_string(code);
}

// The random sequence just before and just after the pictures were drawn.
struct ArtDraws {
  Random::State before, after;
};

// The art is drawn once for the whole suite; each test builds its own scene.
const ArtLibrary& Art(ArtDraws* draws = nullptr) {
  static ArtDraws seen;
  static const std::unique_ptr<ArtLibrary> art = [] {
    auto library = std::make_unique<ArtLibrary>(ArtLibrary::DefaultArtDirectory());
    Random::InitState(99);
    seen.before = Random::GetState();
    CliffTemplates::AddArt(*library);
    seen.after = Random::GetState();
    library->Build();
    return library;
  }();
  if (draws != nullptr) *draws = seen;
  return *art;
}

class CliffTemplatesTest : public ::testing::Test {
 protected:
  CliffTemplatesTest() { templates = CliffTemplates::Build(engine.scene(), Art()); }

  // The picture's pixels, and where its rows lie above the tile's own place in world units.
  struct Picture {
    const Image* image;
    glm::ivec4 rect;
    float pivotRows;  // rows from the top of the picture down to the tile's place
    float pixelsPerUnit;
    glm::u8vec4 At(int x, int y) const { return image->At(rect.x + x, rect.y + y); }
    float WorldY(int row) const { return (pivotRows - static_cast<float>(row)) / pixelsPerUnit; }
    static bool Rock(glm::u8vec4 p) { return p.w == 255 && (p.x + p.y + p.z) < 3 * 190; }
    int RockPixels() const {
      int n = 0;
      for (int y = 0; y < rect.w; ++y)
        for (int x = 0; x < rect.z; ++x) n += Rock(At(x, y)) ? 1 : 0;
      return n;
    }
    // The first and last rows holding rock, -1 when there is none.
    glm::ivec2 RockRows() const {
      glm::ivec2 rows{-1, -1};
      for (int y = 0; y < rect.w; ++y)
        for (int x = 0; x < rect.z; ++x)
          if (Rock(At(x, y))) {
            if (rows.x < 0) rows.x = y;
            rows.y = y;
          }
      return rows;
    }
    int FirstOpaqueRow() const {
      for (int y = 0; y < rect.w; ++y)
        for (int x = 0; x < rect.z; ++x)
          if (At(x, y).w > 128) return y;
      return -1;
    }
  };
  static Picture PictureOf(bool dark, int code) {
    SpriteRef s = Art().Get(NameOf(dark, code));
    const glm::ivec4 r = s->rect();
    return {&s->texture()->image(s->layer()), r, (1.0f - s->pivot().y) * static_cast<float>(r.w),
            s->pixelsPerUnit()};
  }

  CliffController& Spawn(glm::vec3 at) {
    ObjectPool::CreatePool(&templates.cliffController->gameObject(), 0);
    SceneObject* o = ObjectPool::Spawn(&templates.cliffController->gameObject(), nullptr, at,
                                       glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return *o->GetComponent<CliffController>();
  }

  Engine engine;
  CliffTemplates templates;
};

TEST_F(CliffTemplatesTest, EveryTileCodeHasALightAndADarkPictureDrawnWithoutTheGamesDraws) {
  ArtDraws draws;
  const ArtLibrary& art = Art(&draws);
  for (int code = 0; code < CliffTile::TILE_CODES; ++code) {
    for (bool dark : {false, true}) EXPECT_TRUE(art.Has(NameOf(dark, code))) << NameOf(dark, code);
  }
  // Drawing the art must not move the sequence courses are laid from.
  EXPECT_EQ(draws.before, draws.after);

  const CliffTile* tile = templates.cliffTile->GetComponent<CliffTile>();
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->spriteRenderer, templates.cliffTile->GetComponent<SpriteRenderer>());
  for (int e = 0; e < CliffTile::TILE_CODES; ++e) {
    EXPECT_EQ(tile->cliffSprites[e]->name(), NameOf(false, 87 - e)) << e;
    EXPECT_EQ(tile->darkCliffSprites[e]->name(), NameOf(true, 87 - e)) << e;
  }
}

TEST_F(CliffTemplatesTest, TallerRanksShowMoreRockFromTheLipToTheFootOfTheFace) {
  for (int variant = 0; variant < CliffTile::VARIANTS; ++variant) {
    int rockBefore = -1;
    for (int rank = 0; rank <= CliffTile::MAX_RANK; ++rank) {
      SCOPED_TRACE("rank " + std::to_string(rank) + " variant " + std::to_string(variant));
      for (bool dark : {false, true}) {
        const Picture p = PictureOf(dark, rank * 8 + variant);
        // The snow of the edge starts at the lip, 4 tiles above the tile, as the lip collider does.
        EXPECT_NEAR(p.WorldY(p.FirstOpaqueRow()), 4.0f * TILE, 0.1f);
        const glm::ivec2 rows = p.RockRows();
        if (rank == 0) {
          EXPECT_LT(p.RockPixels(), 8);  // a lip with no face
          continue;
        }
        ASSERT_GE(rows.x, 0);
        // The face ends `rank` tiles below the lip: the skier's fall and the body's foot.
        EXPECT_NEAR(p.WorldY(rows.y + 1), (4.0f - static_cast<float>(rank)) * TILE, 0.08f);
        EXPECT_NEAR(p.WorldY(rows.x), 4.0f * TILE, 0.12f);
      }
      const int rock = PictureOf(false, rank * 8 + variant).RockPixels();
      EXPECT_GT(rock, rockBefore);
      rockBefore = rock;
    }
  }
}

TEST_F(CliffTemplatesTest, ShadeAndVariantChangeThePicture) {
  auto brightness = [](const Picture& p) {
    double sum = 0.0;
    int n = 0;
    for (int y = 0; y < p.rect.w; ++y)
      for (int x = 0; x < p.rect.z; ++x)
        if (Picture::Rock(p.At(x, y))) {
          const glm::u8vec4 c = p.At(x, y);
          sum += c.x + c.y + c.z;
          ++n;
        }
    return n == 0 ? 0.0 : sum / n;
  };
  for (int code = 8; code < CliffTile::TILE_CODES; ++code) {
    EXPECT_LT(brightness(PictureOf(true, code)), brightness(PictureOf(false, code)) * 0.75) << code;
  }
  // The seven variants of a rank are seven different pictures.
  for (int rank : {1, 5, 10}) {
    std::set<std::vector<uint8_t>> pictures;
    for (int variant = 0; variant < CliffTile::VARIANTS; ++variant) {
      const Picture p = PictureOf(false, rank * 8 + variant);
      std::vector<uint8_t> pixels;
      for (int y = 0; y < p.rect.w; ++y)
        for (int x = 0; x < p.rect.z; ++x) pixels.push_back(p.At(x, y).w == 0 ? 0 : p.At(x, y).x);
      pictures.insert(pixels);
    }
    EXPECT_EQ(pictures.size(), static_cast<size_t>(CliffTile::VARIANTS)) << rank;
  }
}

TEST_F(CliffTemplatesTest, TheControllerTemplateGrowsABandOfPooledTilesInTheirShades) {
  CliffController& cliff = Spawn({4.0f, -30.0f, 0.0f});
  Random::InitState(1234);
  cliff.Init(-1);
  ASSERT_GE(cliff.cliffList.size(), static_cast<size_t>(CliffController::MIN_TILES));
  std::set<bool> shades;
  for (const CliffTile* t : cliff.cliffList) {
    EXPECT_TRUE(ObjectPool::IsSpawned(t->gameObject()));
    const SpriteRenderer* r = t->gameObject().GetComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sprite->name(), NameOf(t->isDark, t->spriteNum));
    // Drawn under whatever stands at the same depth, so a skier flying off the edge shows in front.
    EXPECT_LT(r->sortingOrder, 0);
    shades.insert(t->isDark);
  }
  EXPECT_EQ(shades.size(), 2u) << "a wandering band has lit and shaded faces";

  // The lip drops the skier; the body under the face is a solid rock for a skier meeting it side-on.
  SceneObject& o = cliff.gameObject();
  EXPECT_EQ(cliff.topLip, o.GetComponent<EdgeCollider2D>());
  EXPECT_TRUE(cliff.topLip->isTrigger);
  ASSERT_NE(cliff.obstacleObject, nullptr);
  const SceneObject& body = cliff.obstacleObject->gameObject();
  EXPECT_EQ(body.transform().parent(), &o.transform());
  const Obstacle* rock = body.GetComponent<Obstacle>();
  ASSERT_NE(rock, nullptr);
  EXPECT_TRUE(rock->isSolid);
  EXPECT_TRUE(rock->isCliff);
  EXPECT_EQ(o.GetComponent<Obstacle>(), nullptr) << "the lip itself crashes nobody";
  EXPECT_EQ(cliff.obstacleObject->points.size(), 2 * (cliff.cliffList.size() - 6));

  const int grown = static_cast<int>(cliff.cliffList.size());
  cliff.RecycleCliff();
  EXPECT_EQ(ObjectPool::CountPooled(*templates.cliffTile), grown);
  EXPECT_EQ(ObjectPool::CountSpawned(*templates.cliffTile), 0);
}

// The cliff on a race slope with the skier meeting it: over the lip, or into the face from the side.
class CliffOnTheSlopeTest : public ::testing::Test {
 protected:
  CliffOnTheSlopeTest() {
    race.engine.SetPhysics(&physics);
    SceneObject& skier = *race.skier;
    skier.layer = GameLayers::Player();
    skier.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    auto& collider = skier.AddComponent<CircleCollider2D>();
    collider.radius = 0.3f;
    collider.isTrigger = true;
    race.player->skiCollider = &collider;
    templates = CliffTemplates::Build(race.engine.scene(), Art());
    ObjectPool::CreatePool(&templates.cliffController->gameObject(), 0);
    cliff = ObjectPool::Spawn(&templates.cliffController->gameObject(), nullptr, {-3.0f, -20.0f, 0.0f},
                              glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
                ->GetComponent<CliffController>();
    Random::InitState(2024);
    cliff->Init(1);
    // A tall tile standing alone in its column, so it alone is under the skier.
    for (int k = 3; k < static_cast<int>(cliff->cliffList.size()) - 3 && tall < 0; ++k) {
      const float x = cliff->cliffList[k]->transform().position().x;
      bool alone = cliff->cliffList[k]->size >= 4;
      for (const CliffTile* t : cliff->cliffList)
        if (t != cliff->cliffList[k] && std::abs(t->transform().position().x - x) < 0.1f) alone = false;
      if (alone) tall = k;
    }
  }
  void PutSkier(float x, float y) {
    race.PutSkier(x, y);
    race.Step();
  }

  RaceScene race;
  PhysicsWorld physics{race.engine.scene()};
  CliffTemplates templates;
  CliffController* cliff = nullptr;
  int tall = -1;
};

TEST_F(CliffOnTheSlopeTest, ASkierOverTheLipFallsClearOfTheFaceButOneMeetingTheFaceCrashes) {
  ASSERT_GE(tall, 0);
  const glm::vec3 tile = cliff->cliffList[tall]->transform().position();
  const float x = tile.x + 0.05f;
  const float lip = tile.y + 4.0f * TILE;
  const float rank = static_cast<float>(cliff->cliffList[tall]->size);

  // Over the lip: the skier is in the air, and passing down over the face touches nothing.
  PutSkier(x, lip + 2.0f);
  PutSkier(x, lip);
  EXPECT_TRUE(race.player->falling);
  EXPECT_FLOAT_EQ(race.player->fallHeight, rank * TILE);
  for (float y = lip - 0.2f; y > lip - (rank + 2.0f) * TILE; y -= 0.2f) PutSkier(x, y);
  EXPECT_FALSE(race.player->hitObstacle);

  // Landed well below the band, then skiing into the face: a crash into rock.
  float lowest = tile.y;
  for (const CliffTile* t : cliff->cliffList) lowest = std::min(lowest, t->transform().position().y);
  PutSkier(x, lowest - 3.0f);
  race.player->falling = false;
  race.player->skiCollider->SetEnabled(true);
  race.Step();
  EXPECT_FALSE(race.player->hitObstacle);
  PutSkier(x, lip - 0.5f * rank * TILE);
  EXPECT_TRUE(race.player->hitObstacle);
}

}  // namespace
}  // namespace fl
