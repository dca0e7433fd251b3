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

// Clears the buffer but keeps its memory, so Key can read many files in turn through one vector.
// An empty file is a success with no bytes; one that cannot be opened or fails part way gives
// false.
bool ReadFile(const std::string& path, std::vector<char>& bytes) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return false;
  bytes.clear();
  char buffer[16384];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0)
    bytes.insert(bytes.end(), buffer, buffer + n);
  // fread returns 0 both at the end of the file and on an error, so the loop's end alone does not
  // prove that the whole file was read.
  return std::ferror(f.get()) == 0;
}

}  // namespace

ArtLibrary::ArtLibrary(std::string artDirectory, int pageSize)
    : directory_(std::move(artDirectory)), atlas_("art", pageSize) {}

std::string ArtLibrary::DefaultArtDirectory() {
  return Assets::Path("art").string();
}

float ArtLibrary::PixelsPerUnitFor(int screenHeight, float orthographicSize) {
  // Example: 960 pixels with an orthographic size of 7 show 14 units, so 960 / 14 = 68.57 pixels
  // per unit. Without a positive height and size the answer is a fixed 100, which also avoids
  // dividing by zero.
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

// Build hands this same prefix to Prune, so the names CacheFile makes and the files Prune looks
// for have to keep to one pattern.
std::string ArtLibrary::CachePrefix() const {
  return (cacheName_.empty() ? std::string("art") : cacheName_) + "-";
}

std::filesystem::path ArtLibrary::CacheFile() const {
  if (cacheDirectory_.empty()) return {};
  // With no name set, a scale of 68.57 gives "art-68.570.cache". Scales that agree to three
  // decimals share a file, but Key hashes the exact scale, so one does not pass for the other.
  return cacheDirectory_ / fmt::format("{}{:.3f}.cache", CachePrefix(), static_cast<double>(pixelsPerUnit_));
}

void ArtLibrary::AddSvg(std::string name, std::string file, float worldHeight, glm::vec2 pivot) {
  Entry e;
  e.kind = Kind::SvgToHeight;
  e.name = std::move(name);
  e.file = std::move(file);
  e.world = {0.0f, worldHeight};
  // At 68.57 pixels per unit, 1.75 units come to 119.9975 and round to 120. Very small art still
  // gets one pixel. Changing the scale later does not resize entries already added.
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
  // Each side is rounded by itself, while Pack takes the scale from the height alone. At 68.57, a
  // sprite of 0.5 by 1 unit becomes 34 by 69 pixels and so shows 34 / 69 = 0.493 units wide.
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

// The function is called in Pack, so what it captures has to live until Build. It is not called at
// all when the cache supplies the pages.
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

// Hashes the entries in the order they were added, so the same art in another order gets another
// key, as matching the table by index requires. `key` is written only on success.
bool ArtLibrary::Key(uint64_t& key) const {
  ArtCache::Hasher h;
  h.Add(RASTER_VERSION);
  h.Add(SvgRasterizer::Version());
  // Floats are hashed by their bit patterns, so even the smallest change of scale or pivot gives a
  // new key.
  auto bits = [](float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return uint64_t{b};
  };
  h.Add(bits(pixelsPerUnit_));
  h.Add(static_cast<uint64_t>(atlas_.pageSize()));
  std::vector<char> bytes;
  bool drawn = false;
  for (const Entry& e : entries_) {
    h.Add(static_cast<uint64_t>(e.kind));
    h.Add(e.name);
    h.Add(bits(e.pivot.x) << 32 | bits(e.pivot.y));
    switch (e.kind) {
      case Kind::Svg:
      case Kind::SvgToHeight:
        // A file that cannot be read is named when it is rasterised, and nothing is cached.
        if (!ReadFile(PathOf(e.file), bytes)) return false;
        h.Add(e.file);
        // Width goes in the upper 32 bits and height in the lower, so 100 by 50 and 50 by 100 hash
        // as different values.
        h.Add(static_cast<uint64_t>(static_cast<uint32_t>(e.pixels.x)) << 32 |
              static_cast<uint32_t>(e.pixels.y));
        h.Add(bits(e.world.y));
        h.Add(static_cast<uint64_t>(bytes.size()));
        h.Add(bytes.data(), bytes.size());
        break;
      case Kind::Image:
        h.Add(bits(e.pixelsPerUnit));
        h.Add(static_cast<uint64_t>(static_cast<uint32_t>(e.image.width())) << 32 |
              static_cast<uint32_t>(e.image.height()));
        h.Add(e.image.data(), e.image.pixels().size());
        break;
      case Kind::Drawn:
        h.Add(bits(e.pixelsPerUnit));
        drawn = true;
        break;
    }
  }
  if (drawn) {
    // What code draws changes with the code: the program's build stands for it. A program without a
    // build id cannot tell, so nothing is cached.
    const std::string build = ArtCache::ProgramBuildId();
    if (build.empty()) return false;
    h.Add(build);
  }
  key = h.value();
  return true;
}

bool ArtLibrary::RestoreFromCache(const std::filesystem::path& file, uint64_t key) {
  std::optional<ArtCache::Contents> cached = ArtCache::Load(file, key);
  if (!cached) return false;
  const std::vector<int32_t>& t = cached->table;
  const auto damaged = [&] {
    Log::WarningF("The art cache \"{}\" is damaged (its sprites do not fit its pages); drawing the art again",
                  file.string());
    return false;
  };
  // A row is five numbers: page, x, y, width and height. Three entries therefore need exactly 15.
  if (t.size() != entries_.size() * 5 || cached->images.empty()) return damaged();
  std::vector<TextureAtlas::PackedSprite> sprites;
  sprites.reserve(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    const int page = t[i * 5];
    const glm::ivec4 rect{t[i * 5 + 1], t[i * 5 + 2], t[i * 5 + 3], t[i * 5 + 4]};
    if (page < 0 || static_cast<size_t>(page) >= cached->images.size()) return damaged();
    const Image& p = cached->images[static_cast<size_t>(page)];
    // A rectangle may reach its page's far edge but not pass it: on a page 2048 wide, x 2000 with
    // width 48 fits and width 49 does not. Empty rectangles are refused too.
    if (rect.x < 0 || rect.y < 0 || rect.z <= 0 || rect.w <= 0 || rect.x + rect.z > p.width() ||
        rect.y + rect.w > p.height())
      return damaged();
    // SVGs are as many pixels per unit as they came out high, as when they are rasterised.
    const bool svg = e.kind == Kind::Svg || e.kind == Kind::SvgToHeight;
    const float ppu = svg ? static_cast<float>(rect.w) / std::max(e.world.y, 1e-6f) : e.pixelsPerUnit;
    sprites.push_back({std::move(e.name), rect, page, e.pivot, ppu});
  }
  // The atlas receives its pages and sprites together, after every row has passed the checks, so
  // it is never handed part of a set.
  atlas_.Restore(std::move(cached->images), std::move(sprites));
  return true;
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
      // The rectangle may be far larger than the 1 by 1 texture: it is there to carry the sprite's
      // size, not to be drawn.
      standIns_.push_back(Sprite::Create(e.name, blank, {0, 0, size.x, size.y}, e.pivot, ppu));
    }
    entries_.clear();
    return;
  }

  const std::filesystem::path cacheFile = CacheFile();
  uint64_t key = 0;
  // Key comes last because it reads every SVG file; without a cache folder or any entries that
  // work is skipped.
  const bool keyed = !cacheFile.empty() && !entries_.empty() && Key(key);
  if (keyed && RestoreFromCache(cacheFile, key)) {
    ArtCache::Touch(cacheFile);
    entries_.clear();
    return;
  }
  // Pack empties entries_, so from here on the sprites' positions have to come from the atlas.
  const bool allDrawn = Pack();
  // Art that failed to load is not kept: the next launch tries the files again and names them again.
  if (keyed && allDrawn) {
    std::vector<int32_t> table;
    table.reserve(atlas_.sprites().size() * 5);
    for (const SpriteRef& sprite : atlas_.sprites()) {
      const glm::ivec4 r = sprite->rect();
      // RestoreFromCache reads row i as entry i, so this layout and the order of the atlas's
      // sprites have to match the order in which the entries were added.
      table.insert(table.end(), {sprite->layer(), r.x, r.y, r.z, r.w});
    }
    if (ArtCache::Store(cacheFile, key, atlas_.pages(), table)) {
      Log::MessageF("Art drawn and cached in \"{}\"", cacheFile.string());
      ArtCache::Prune(cacheDirectory_, CachePrefix(), cacheFile, MAX_CACHE_FILES);
    }
  }
}

bool ArtLibrary::Pack() {
  bool allDrawn = true;
  for (Entry& e : entries_) {
    switch (e.kind) {
      case Kind::Svg:
      case Kind::SvgToHeight: {
        bool ok = true;
        Image image = e.kind == Kind::Svg
                          ? SvgRasterizer::Rasterize(PathOf(e.file), e.pixels.x, e.pixels.y, &ok)
                          : SvgRasterizer::RasterizeToHeight(PathOf(e.file), e.pixels.y, &ok);
        // One failure keeps the whole set out of the cache, yet the remaining entries are still
        // drawn and packed.
        allDrawn = allDrawn && ok;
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
        // An entry with no function adds an empty image, so its name still reaches the atlas.
        atlas_.Add(std::move(e.name), e.draw ? e.draw() : Image(), e.pivot, e.pixelsPerUnit);
        break;
    }
  }
  entries_.clear();
  atlas_.Build();
  // The pictures live on the atlas's pages now.
  atlas_.ReleaseSources();
  return allDrawn;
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

// Each failed lookup logs again, but the placeholder is made on the first one and shared
// afterwards; it is mutable so that this const method can keep it.
SpriteRef ArtLibrary::Get(std::string_view name) const {
  if (SpriteRef s = Find(name)) return s;
  Log::ErrorF("No sprite named \"{}\" in the art library", name);
  if (!placeholder_)
    placeholder_ =
        Sprite::FromTexture(Texture::Create("placeholder", Image::Placeholder()), {0.5f, 0.5f}, 32.0f);
  return placeholder_;
}

}  // namespace fl
