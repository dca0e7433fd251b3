/*
 * Fills an art library with the game's SVG pictures and cuts special quads from the result. Load
 * sets the resolution, cache and picture mode, has AddTo register each piece, then builds the
 * library. StripCell and UnitQuad look up a sprite by name and make a new sprite over the same
 * texture and layer, changing only its rectangle or scale.
 */
#include "content/GameArt.h"

#include <string>

#include "content/AdviceScreen.h"
#include "content/Catalogue.h"
#include "content/CharacterTemplates.h"
#include "content/CliffTemplates.h"
#include "content/DeerTemplates.h"
#include "content/ObstacleTemplates.h"
#include "content/SlopeArt.h"
#include "content/SlopeLife.h"
#include "content/StoryScene.h"

#include "engine/core/Log.h"
#include "engine/render/ArtCache.h"
#include "engine/render/Sprite.h"

namespace fl {

namespace {

// Used only to work out the raster resolution; the world sizes given in AddTo do not depend on it.
constexpr float ZOOM = 14.0f;

}  // namespace

void GameArt::AddTo(ArtLibrary& art) {
  // The name is both the lookup key and the SVG's file stem, so a renamed constant needs its file
  // renamed too.
  auto add = [&art](std::string_view name, float height, glm::vec2 pivot = {0.5f, 0.5f}) {
    art.AddSvg(std::string(name), std::string(name) + ".svg", height, pivot);
  };
  // The skier, about 1.4 units from ski tip to tail.
  add(SKI, 1.55f);
  add(BOOT, 0.32f);
  add(TORSO, 0.48f);
  add(BODY_STRIP, 0.48f);
  add(HEAD, 0.34f);
  add(HAT, 0.34f);
  // Hung from the shoulder: the sleeve, the pole from its grip.
  add(ARM, 0.46f, {0.5f, 0.92f});
  add(GLOVE, 0.18f);
  add(SKI_POLE, 1.05f, {0.5f, 0.97f});
  add(SHADOW, 0.62f);
  add(BLOOD_POOL, 1.3f);
  add(SPRAY, 0.25f);
  add(SKI_TRACKS, 0.4f);
  // Gates stand on the foot of their pole, the middle of the bottom of the picture.
  const glm::vec2 foot{0.5f, 4.0f / 96.0f};
  for (std::string_view name : {GATE_NORM_RED, GATE_NORM_RED_DOWN, GATE_NORM_BLUE, GATE_NORM_BLUE_DOWN,
                                GATE_TUT_RED, GATE_TUT_RED_DOWN, GATE_TUT_BLUE, GATE_TUT_BLUE_DOWN}) {
    add(name, 1.7f, foot);
  }
  // The pivot sits 8/120 of the way up: 1.5 * 8 / 120 = 0.1 units above the picture's bottom edge.
  add(FINISH_BANNER, 1.5f, {0.5f, 8.0f / 120.0f});
  add(FINISH_LINE_REGULAR, FINISH_TILE_UNITS * 0.5f);
  add(FINISH_LINE_ENDLESS, FINISH_TILE_UNITS * 0.5f);
  add(GATE_ARROW, 1.0f);
  add(GATE_SHAPE, 0.55f);
  add(SNOW_TILE, SNOW_TILE_UNITS);
  for (std::string_view name :
       {UI_PAUSE,    UI_BACK,      UI_PLAY,    UI_RETRY, UI_NEXT,  UI_MAP,       UI_SKIP, UI_ROUND, UI_PANEL,
        UI_HAND,     UI_THUMB,     UI_DIAMOND, UI_MEDAL, UI_SKULL, UI_STOPWATCH, UI_COIN, UI_STAR,  UI_COG,
        UI_SOUND_ON, UI_SOUND_OFF, UI_SUN,     UI_MOON,  UI_CLOSE, UI_LOCK,      UI_UP,   UI_DOWN}) {
    add(name, UI_ICON_UNITS);
  }
  // The course's objects and the wardrobe bring their own art.
  ObstacleTemplates::AddArt(art);
  CliffTemplates::AddArt(art);
  DeerTemplates::AddArt(art);
  CharacterTemplates::AddArt(art);
  Catalogue::AddArt(art);
  SlopeLife::AddArt(art);
  StoryScene::AddArt(art);
  SlopeArt::AddArt(art);
  AdviceScreen::AddArt(art);
}

ArtLibrary GameArt::Load(int screenHeight, bool pictures) {
  ArtLibrary art(ArtLibrary::DefaultArtDirectory());
  art.SetPixelsPerUnit(ArtLibrary::PixelsPerUnitFor(screenHeight, ZOOM));
  art.SetCache(ArtCache::DefaultDirectory(), "game-art");
  art.SetPicturesWanted(pictures);
  AddTo(art);
  // Rasterising happens here, so the settings and every added piece must come before it.
  art.Build();
  if (pictures)
    Log::MessageF("Game art: {} sprites on {} atlas page(s) at {:.1f} pixels per unit",
                  art.atlas().sprites().size(), art.atlas().pageCount(), art.pixelsPerUnit());
  return art;
}

SpriteRef GameArt::StripCell(const ArtLibrary& art, std::string_view strip, int cells) {
  SpriteRef whole = art.Get(strip);
  glm::ivec4 r = whole->rect();
  // Keeps the strip's pixels per unit, so a pose keeps its size. The division drops any remainder:
  // 1100 pixels over 11 cells gives 100 each, but 1105 also gives 100. `cells` must not be zero.
  return Sprite::Create(std::string(strip) + "_cell", whole->texture(), {r.x, r.y, r.z / cells, r.w},
                        {0.5f, 0.5f}, whole->pixelsPerUnit(), whole->layer());
}

SpriteRef GameArt::UnitQuad(const ArtLibrary& art, std::string_view sprite) {
  SpriteRef whole = art.Get(sprite);
  glm::ivec4 r = whole->rect();
  // Taking the width in pixels as the pixels per unit makes the quad one unit wide; it is one unit
  // high only if the picture is square.
  return Sprite::Create(std::string(sprite) + "_unit", whole->texture(), r, {0.5f, 0.5f},
                        static_cast<float>(r.z), whole->layer());
}

}  // namespace fl
