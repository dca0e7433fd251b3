/*
 * Turns the current run and mountain into a tile and hands it to the renderer only when it differs
 * from the last one set.
 */
#include "world/SnowDetail.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "race/GM.h"
#include "world/MapSpawner.h"
#include "world/Mountain.h"

namespace fl {

SnowDetail::SpriteRef SnowDetail::TileFor(int mountain, int run) const {
  if (mountain == static_cast<int>(Mountain::challenge)) return challengeTile;
  if (mountain == static_cast<int>(Mountain::endless)) return endlessTile;
  SpriteRef tile;
  // The last match wins, so firstRun must rise: with looks from 0, 10 and 20, run 12 gets the
  // second.
  for (const Look& look : depthLooks)
    if (run >= look.firstRun) tile = look.tile;
  return tile;
}

void SnowDetail::LateUpdate() {
  const GM* gm = GM::Instance();
  const MapSpawner* map = MapSpawner::Instance();
  if (snowRenderer == nullptr || gm == nullptr) return;
  const int mountain = map != nullptr ? static_cast<int>(map->currentMountain) : 0;
  SpriteRef tile = TileFor(mountain, gm->currentLevel);
  if (tile == nullptr || tile == shown_) return;
  snowRenderer->SetTexture(Material::MAIN_TEX, tile);
  // Moved only now, since SetTexture above still needs the tile.
  shown_ = std::move(tile);
}

void SnowDetail::RemapReferences(const CloneMap& map) {
  map.Remap(snowRenderer);
}

}  // namespace fl
