#include "world/CliffTile.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

namespace fl {

namespace {

// The highest stored code: a dark tile of the tallest rank and last variant.
constexpr int LAST_DARK_CODE = 2 * CliffTile::TILE_CODES - 1;

}  // namespace

void CliffTile::Awake() {
  if (spriteRenderer == nullptr) spriteRenderer = gameObject().GetComponent<SpriteRenderer>();
}

void CliffTile::RemapReferences(const CloneMap& map) {
  map.Remap(spriteRenderer);
}

void CliffTile::InitFromLoad(int code, bool dark) {
  isDark = dark;
  spriteNum = code;
  if (code < 0 || code > LAST_DARK_CODE) {
    // A broken map record must not read past the sprite lists; the tile keeps the picture it had.
    Log::ErrorF("Cliff tile code {} is not a tile (0 to {})", code, LAST_DARK_CODE);
    return;
  }
  // Codes of 88 and over are stored dark tiles, whatever the caller asks for.
  if (code >= TILE_CODES) {
    Show(darkCliffSprites, code - TILE_CODES);
  } else {
    Show(dark ? darkCliffSprites : cliffSprites, code);
  }
}

void CliffTile::Init(int num, bool dark, bool changeLighting) {
  if (num < 0 || num > MAX_RANK) {
    Log::WarningF("Cliff tile rank {} is outside 0 to {}; the nearest rank is used", num, MAX_RANK);
    num = std::clamp(num, 0, MAX_RANK);
  }
  size = num;
  // The variant is drawn even when it is not wanted, so the course's later draws never shift.
  spriteNum = num * 8 + Random::Range(0, VARIANTS);
  if (changeLighting) isDark = dark;
  InitFromLoad(spriteNum, isDark);
}

void CliffTile::ChangeColour(bool changeToDark) {
  isDark = changeToDark;
  // A tile read from the map may still carry the dark mark in its code; its picture is the same.
  const int code = spriteNum >= TILE_CODES ? spriteNum - TILE_CODES : spriteNum;
  if (code < 0 || code >= TILE_CODES) {
    Log::ErrorF("Cliff tile code {} is not a tile (0 to {})", spriteNum, LAST_DARK_CODE);
    return;
  }
  Show(changeToDark ? darkCliffSprites : cliffSprites, code);
}

void CliffTile::Show(const std::array<SpriteRef, TILE_CODES>& sprites, int code) {
  // The lists run from the tallest rank down.
  if (spriteRenderer != nullptr) spriteRenderer->sprite = sprites[TILE_CODES - 1 - code];
}

}  // namespace fl
