#pragma once
// The game's sprites by name. SVG files from the art folder are rasterised at
// the resolution the window needs (so a sprite is as sharp on a big screen as
// on a small one), procedural images join them, and everything is packed into
// one atlas.
//
// Nothing is drawn until Build(). With a cache folder set, the packed pages are
// kept there (see ArtCache) and read back on the next launch as long as
// neither the files, the scale nor the program that draws the rest changed. A library that is told it needs
// no pictures (a run that only lays a course) draws and reads nothing: its sprites have their names, pivots
// and heights on a blank page.
//
// A missing or broken file logs an error naming it and gets the magenta
// placeholder; a name that was never added logs an error and gets the
// placeholder too. Art never stops the game.

#include <filesystem>
#include <functional>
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
  // Keep the packed art in `directory` under `name` (one file for each scale); an empty directory keeps
  // nothing (the default).
  void SetCache(std::filesystem::path directory, std::string name);
  // False: Build() draws nothing and reads no file; every sprite is a blank stand-in of its size.
  void SetPicturesWanted(bool wanted) { picturesWanted_ = wanted; }
  bool picturesWanted() const { return picturesWanted_; }

  // An SVG of the art folder drawn `worldHeight` units high.
  void AddSvg(std::string name, std::string file, float worldHeight, glm::vec2 pivot = {0.5f, 0.5f});
  // As AddSvg, with its width and height both given in world units.
  void AddSvg(std::string name, std::string file, glm::vec2 worldSize, glm::vec2 pivot = {0.5f, 0.5f});
  // A ready image, shown at its own pixels per unit.
  void AddImage(std::string name, Image image, float pixelsPerUnit, glm::vec2 pivot = {0.5f, 0.5f});
  // An image drawn by code when the library is built (never, when no pictures are wanted).
  void AddDrawn(std::string name, std::function<Image()> draw, float pixelsPerUnit,
                glm::vec2 pivot = {0.5f, 0.5f});

  // Rasterises (or reads from the cache) and packs everything added. The
  // images themselves are let go once packed.
  void Build();

  SpriteRef Get(std::string_view name) const;
  bool Has(std::string_view name) const;
  const TextureAtlas& atlas() const { return atlas_; }
  std::string PathOf(const std::string& file) const;
  // The cache file for the current scale; empty when no cache is set.
  std::filesystem::path CacheFile() const;
  // Caches kept in the folder for other scales (the window's size or the screen played on changed).
  static constexpr size_t MAX_CACHE_FILES = 4;

 private:
  enum class Kind { Svg, SvgToHeight, Image, Drawn };
  struct Entry {
    Kind kind = Kind::Image;
    std::string name;
    std::string file;     // SVGs: as given, relative to the art folder or absolute
    glm::vec2 world{};    // SVGs: the size asked for in world units (x unused when drawn to a height)
    glm::ivec2 pixels{};  // SVGs: the size asked for in pixels (x unused when drawn to a height)
    Image image;
    std::function<Image()> draw;
    float pixelsPerUnit = 0.0f;  // images and drawn images
    glm::vec2 pivot{};
  };

  // The hash of everything the pictures are drawn from: every SVG's bytes with the size asked for, the
  // ready images' pixels, the names and pivots, the scale, and the program's build when code draws some
  // of them. False when nothing can be cached (a file cannot be read, or there is no build id).
  bool Key(uint64_t& key) const;
  bool RestoreFromCache(const std::filesystem::path& file, uint64_t key);
  // Rasterises, draws and packs everything added; false when some art got the placeholder.
  bool Pack();
  SpriteRef Find(std::string_view name) const;
  std::string CachePrefix() const;

  std::string directory_;
  float pixelsPerUnit_ = 68.57f;  // 960 pixels showing 14 units either side
  std::filesystem::path cacheDirectory_;
  std::string cacheName_;
  bool picturesWanted_ = true;
  std::vector<Entry> entries_;
  TextureAtlas atlas_;
  std::vector<SpriteRef> standIns_;  // when no pictures are wanted
  mutable SpriteRef placeholder_;
};

}  // namespace fl
