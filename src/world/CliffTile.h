#pragma once
// One square tile of a cliff band. Its sprite comes from its height rank and a random variant (the tile
// code = rank x 8 + variant) and from its shade: light where the face falls away to the right, dark where
// it rises. The two sprite lists run from the tallest rank down: code k shows entry 87 - k.

#include <array>
#include <memory>

#include "engine/core/Component.h"

namespace fl {

class Sprite;
class SpriteRenderer;

class CliffTile : public Component {
 public:
  using SpriteRef = std::shared_ptr<const Sprite>;

  static constexpr int TILE_CODES = 88;
  static constexpr int MAX_RANK = 10;
  static constexpr int VARIANTS = 7;

  std::array<SpriteRef, TILE_CODES> cliffSprites{};
  std::array<SpriteRef, TILE_CODES> darkCliffSprites{};
  int size = MAX_RANK;
  int spriteNum = 0;
  bool isDark = false;
  SpriteRenderer* spriteRenderer = nullptr;

  // A tile as stored on the map: a code of 88 or more is a dark tile of code - 88.
  void InitFromLoad(int spriteNum, bool isDark);
  // A tile of rank num with a fresh variant; the shade changes only when changeLighting is set.
  void Init(int num, bool isDark, bool changeLighting);
  void ChangeColour(bool changeToDark);

  void Awake() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  // Shows the list's picture for a code of 0 to 87.
  void Show(const std::array<SpriteRef, TILE_CODES>& sprites, int code);
};

}  // namespace fl
