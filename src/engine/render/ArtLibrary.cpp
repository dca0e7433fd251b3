#include "engine/render/ArtLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include <fmt/format.h>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/ArtCache.h"
#include "engine/render/SvgRasterizer.h"

namespace fl {

namespace {

// Part of every cache key: changes whenever the pictures drawn from the same files would come out
// differently (how SVGs are rasterised or swizzled, or the cache's own layout).
constexpr uint64_t RASTER_VERSION = 1;

bool ReadFile(const std::string& path, std::vector<char>& bytes) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return false;
  bytes.clear();
  char buffer[16384];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0)
    bytes.insert(bytes.end(), buffer, buffer + n);
  return std::ferror(f.get()) == 0;
}

}  // namespace

ArtLibrary::ArtLibrary(std::string artDirectory, int pageSize)
    : directory_(std::move(artDirectory)), atlas_("art", pageSize) {}

std::string ArtLibrary::DefaultArtDirectory() {
  return Assets::Path("art").string();
}

float ArtLibrary::PixelsPerUnitFor(int screenHeight, float orthographicSize) {
  if (screenHeight <= 0 || orthographicSize <= 0.0f) return 100.0f;
  return static_cast<float>(screenHeight) / (2.0f * orthographicSize);
}

std::string ArtLibrary::PathOf(const std::string& file) const {
  std::filesystem::path p(file);
  if (p.is_absolute()) return file;
  return (std::filesystem::path(directory_) / p).string();
}

void ArtLibrary::SetCache(std::filesystem::path directory, std::string name) {
  cacheDirectory_ = std::move(directory);
  cacheName_ = std::move(name);
}

std::filesystem::path ArtLibrary::CacheFile() const {
  if (cacheDirectory_.empty()) return {};
  return cacheDirectory_ / fmt::format("{}-{:.3f}.cache", cacheName_.empty() ? "art" : cacheName_,
                                       static_cast<double>(pixelsPerUnit_));
}

void ArtLibrary::AddSvg(std::string name, std::string file, float worldHeight, glm::vec2 pivot) {
  Entry e;
  e.kind = Kind::SvgToHeight;
  e.name = std::move(name);
  e.file = std::move(file);
  e.world = {0.0f, worldHeight};
  e.pixels = {0, std::max(1, static_cast<int>(std::lround(worldHeight * pixelsPerUnit_)))};
  e.pivot = pivot;
  entries_.push_back(std::move(e));
}

void ArtLibrary::AddSvg(std::string name, std::string file, glm::vec2 worldSize, glm::vec2 pivot) {
  Entry e;
  e.kind = Kind::Svg;
  e.name = std::move(name);
  e.file = std::move(file);
  e.world = worldSize;
  e.pixels = {std::max(1, static_cast<int>(std::lround(worldSize.x * pixelsPerUnit_))),
              std::max(1, static_cast<int>(std::lround(worldSize.y * pixelsPerUnit_)))};
  e.pivot = pivot;
  entries_.push_back(std::move(e));
}

void ArtLibrary::AddImage(std::string name, Image image, float pixelsPerUnit, glm::vec2 pivot) {
  Entry e;
  e.kind = Kind::Image;
  e.name = std::move(name);
  e.image = std::move(image);
  e.pixelsPerUnit = pixelsPerUnit;
  e.pivot = pivot;
  entries_.push_back(std::move(e));
}

void ArtLibrary::AddDrawn(std::string name, std::function<Image()> draw, float pixelsPerUnit,
                          glm::vec2 pivot) {
  Entry e;
  e.kind = Kind::Drawn;
  e.name = std::move(name);
  e.draw = std::move(draw);
  e.pixelsPerUnit = pixelsPerUnit;
  e.pivot = pivot;
  entries_.push_back(std::move(e));
}

bool ArtLibrary::SvgKey(uint64_t& key) const {
  ArtCache::Hasher h;
  h.Add(RASTER_VERSION);
  h.Add(SvgRasterizer::Version());
  float ppu = pixelsPerUnit_;
  uint32_t ppuBits;
  std::memcpy(&ppuBits, &ppu, sizeof ppuBits);
  h.Add(uint64_t{ppuBits});
  std::vector<char> bytes;
  for (const Entry& e : entries_) {
    if (e.kind != Kind::Svg && e.kind != Kind::SvgToHeight) continue;
    if (!ReadFile(PathOf(e.file), bytes)) return false;
    h.Add(e.file);
    h.Add(uint64_t{e.kind == Kind::Svg ? 1u : 2u});
    h.Add(static_cast<uint64_t>(static_cast<uint32_t>(e.pixels.x)) << 32 | static_cast<uint32_t>(e.pixels.y));
    h.Add(static_cast<uint64_t>(bytes.size()));
    h.Add(bytes.data(), bytes.size());
  }
  key = h.value();
  return true;
}

std::vector<Image> ArtLibrary::RasterizeSvgs(bool& allDrawn) const {
  std::vector<Image> images;
  allDrawn = true;
  for (const Entry& e : entries_) {
    bool ok = true;
    if (e.kind == Kind::Svg)
      images.push_back(SvgRasterizer::Rasterize(PathOf(e.file), e.pixels.x, e.pixels.y, &ok));
    else if (e.kind == Kind::SvgToHeight)
      images.push_back(SvgRasterizer::RasterizeToHeight(PathOf(e.file), e.pixels.y, &ok));
    allDrawn = allDrawn && ok;
  }
  return images;
}

void ArtLibrary::Build() {
  if (!picturesWanted_) {
    // Names, pivots and sizes only, all on one blank texture nothing will draw from.
    const TexturePtr blank = Texture::Create("art stand-ins", Image(1, 1));
    for (Entry& e : entries_) {
      glm::ivec2 size{1, 1};
      float ppu = e.pixelsPerUnit;
      switch (e.kind) {
        case Kind::Svg:
          size = e.pixels;
          ppu = static_cast<float>(size.y) / std::max(e.world.y, 1e-6f);
          break;
        case Kind::SvgToHeight:
          // The document's proportions are in the file, which is not read: stand-ins are square.
          size = {e.pixels.y, e.pixels.y};
          ppu = static_cast<float>(size.y) / std::max(e.world.y, 1e-6f);
          break;
        case Kind::Image:
          if (!e.image.empty()) size = {e.image.width(), e.image.height()};
          break;
        case Kind::Drawn:
          break;
      }
      standIns_.push_back(Sprite::Create(e.name, blank, {0, 0, size.x, size.y}, e.pivot, ppu));
    }
    entries_.clear();
    return;
  }

  const std::filesystem::path cacheFile = CacheFile();
  size_t svgCount = 0;
  for (const Entry& e : entries_) svgCount += (e.kind == Kind::Svg || e.kind == Kind::SvgToHeight) ? 1 : 0;
  uint64_t key = 0;
  const bool keyed = !cacheFile.empty() && svgCount > 0 && SvgKey(key);
  std::optional<std::vector<Image>> svgImages;
  if (keyed) svgImages = ArtCache::Load(cacheFile, key, svgCount);
  if (!svgImages) {
    bool allDrawn = true;
    svgImages = RasterizeSvgs(allDrawn);
    // Art that failed to load is not kept: the next launch tries the files again and names them again.
    if (keyed && allDrawn) {
      std::vector<const Image*> stored;
      stored.reserve(svgImages->size());
      for (const Image& image : *svgImages) stored.push_back(&image);
      if (ArtCache::Store(cacheFile, key, stored))
        Log::MessageF("Art rasterised and cached in \"{}\"", cacheFile.string());
    }
  }
  Pack(std::move(*svgImages));
}

void ArtLibrary::Pack(std::vector<Image> svgImages) {
  size_t nextSvg = 0;
  for (Entry& e : entries_) {
    switch (e.kind) {
      case Kind::Svg:
      case Kind::SvgToHeight: {
        Image image = std::move(svgImages[nextSvg++]);
        // Derived from the image actually made, so a placeholder still comes out the size the art would
        // have had.
        const float ppu = static_cast<float>(image.height()) / std::max(e.world.y, 1e-6f);
        atlas_.Add(std::move(e.name), std::move(image), e.pivot, ppu);
        break;
      }
      case Kind::Image:
        atlas_.Add(std::move(e.name), std::move(e.image), e.pivot, e.pixelsPerUnit);
        break;
      case Kind::Drawn:
        atlas_.Add(std::move(e.name), e.draw ? e.draw() : Image(), e.pivot, e.pixelsPerUnit);
        break;
    }
  }
  entries_.clear();
  atlas_.Build();
  // The pictures live on the atlas's pages now.
  atlas_.ReleaseSources();
}

SpriteRef ArtLibrary::Find(std::string_view name) const {
  if (SpriteRef s = atlas_.Get(name)) return s;
  for (const SpriteRef& s : standIns_)
    if (s->name() == name) return s;
  return nullptr;
}

bool ArtLibrary::Has(std::string_view name) const {
  return Find(name) != nullptr;
}

SpriteRef ArtLibrary::Get(std::string_view name) const {
  if (SpriteRef s = Find(name)) return s;
  Log::ErrorF("No sprite named \"{}\" in the art library", name);
  if (!placeholder_)
    placeholder_ =
        Sprite::FromTexture(Texture::Create("placeholder", Image::Placeholder()), {0.5f, 0.5f}, 32.0f);
  return placeholder_;
}

}  // namespace fl
