// The snow's look down the mountain: the story's looks by their first run, the other mountains' own, and
// the background's picture changed only when the look does.
#include "world/SnowDetail.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "race/GM.h"
#include "world/MapSpawner.h"

namespace fl {
namespace {

SpriteRef Tile(const std::string& name) {
  return Sprite::Create(name, nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}, 1.0f, 0);
}

class SnowDetailTest : public ::testing::Test {
 protected:
  SnowDetailTest() {
    Log::SetConsole(false);
    Scene& s = engine.scene();
    gm = &s.CreateObject("GM").AddComponent<GM>();
    map = &s.CreateObject("Map").AddComponent<MapSpawner>();
    SceneObject& snow = s.CreateObject("Snow");
    renderer = &snow.AddComponent<SpriteRenderer>(Tile("quad"));
    renderer->SetTexture(Material::MAIN_TEX, groomed);
    detail = &snow.AddComponent<SnowDetail>();
    detail->snowRenderer = renderer;
    detail->depthLooks = {{0, groomed}, {150, powder}, {300, wind}, {450, crust}};
    detail->challengeTile = wind;
    detail->endlessTile = powder;
  }
  SpriteRef Shown() const { return renderer->material()->GetTexture(Material::MAIN_TEX); }

  Engine engine;
  GM* gm = nullptr;
  MapSpawner* map = nullptr;
  SpriteRenderer* renderer = nullptr;
  SnowDetail* detail = nullptr;
  SpriteRef groomed = Tile("groomed"), powder = Tile("powder"), wind = Tile("wind"), crust = Tile("crust");
};

TEST_F(SnowDetailTest, EachStretchOfTheMountainHasItsOwnSnow) {
  struct Case {
    Mountain mountain;
    int run;
    const SpriteRef* look;
  } cases[] = {
      {Mountain::story, 0, &groomed},   {Mountain::story, 149, &groomed}, {Mountain::story, 150, &powder},
      {Mountain::story, 299, &powder},  {Mountain::story, 300, &wind},    {Mountain::story, 449, &wind},
      {Mountain::story, 450, &crust},   {Mountain::story, 840, &crust},   {Mountain::challenge, 0, &wind},
      {Mountain::challenge, 39, &wind}, {Mountain::endless, -1, &powder},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(detail->TileFor(static_cast<int>(c.mountain), c.run), *c.look)
        << "mountain " << static_cast<int>(c.mountain) << " run " << c.run;
    map->currentMountain = c.mountain;
    gm->currentLevel = c.run;
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(Shown(), *c.look) << "mountain " << static_cast<int>(c.mountain) << " run " << c.run;
  }
}

TEST_F(SnowDetailTest, ThePictureIsLeftAloneWhileTheLookStaysAndWithNoLookAuthored) {
  gm->currentLevel = 200;
  engine.Frame(1.0f / 60.0f);
  ASSERT_EQ(Shown(), powder);
  // Something else put a picture there (the map's own snow, say): the same look is not put back each frame.
  renderer->SetTexture(Material::MAIN_TEX, crust);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(Shown(), crust);
  // A mountain with no look of its own keeps what is shown.
  detail->challengeTile = nullptr;
  map->currentMountain = Mountain::challenge;
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(Shown(), crust);
}

}  // namespace
}  // namespace fl
