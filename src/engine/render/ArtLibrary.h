#pragma once
// The game's sprites by name. SVG files from the art folder are rasterised at
// the resolution the window needs (so a sprite is as sharp on a big screen as
// on a small one), procedural images join them, and everything is packed into
// one atlas.
//
// A missing or broken file logs an error naming it and gets the magenta
// placeholder; a name that was never added logs an error and gets the
// placeholder too. Art never stops the game.

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureAtlas.h"

namespace fl {

class ArtLibrary {
 public:
  explicit ArtLibrary(std::string artDirectory, int pageSize = 2048);

  // The art folder of the game's assets (see Assets::Root).
  static std::string DefaultArtDirectory();
  // Pixels per world unit that fill a screen `screenHeight` pixels high showing
  // 2 × orthographicSize units.
  static float PixelsPerUnitFor(int screenHeight, float orthographicSize);

  void SetPixelsPerUnit(float pixelsPerUnit) { pixelsPerUnit_ = pixelsPerUnit; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }

  // An SVG of the art folder drawn `worldHeight` units high.
  void AddSvg(std::string name, std::string file, float worldHeight, glm::vec2 pivot = {0.5f, 0.5f});
  // As AddSvg, with its width and height both given in world units.
  void AddSvg(std::string name, std::string file, glm::vec2 worldSize, glm::vec2 pivot = {0.5f, 0.5f});
  // A ready image, shown at its own pixels per unit.
  void AddImage(std::string name, Image image, float pixelsPerUnit, glm::vec2 pivot = {0.5f, 0.5f});

  // Rasterises and packs everything added.
  void Build();

  SpriteRef Get(std::string_view name) const;
  bool Has(std::string_view name) const { return atlas_.Get(name) != nullptr; }
  const TextureAtlas& atlas() const { return atlas_; }
  std::string PathOf(const std::string& file) const;

 private:
  std::string directory_;
  float pixelsPerUnit_ = 68.57f;  // 960 pixels showing 14 units either side
  TextureAtlas atlas_;
  mutable SpriteRef placeholder_;
};

}  // namespace fl
