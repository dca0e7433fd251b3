#include "engine/render/ArtLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/SvgRasterizer.h"

namespace fl {

ArtLibrary::ArtLibrary(std::string artDirectory, int pageSize)
    : directory_(std::move(artDirectory)), atlas_("art", pageSize) {}

std::string ArtLibrary::DefaultArtDirectory() { return Assets::Path("art").string(); }

float ArtLibrary::PixelsPerUnitFor(int screenHeight, float orthographicSize) {
  if (screenHeight <= 0 || orthographicSize <= 0.0f) return 100.0f;
  return static_cast<float>(screenHeight) / (2.0f * orthographicSize);
}

std::string ArtLibrary::PathOf(const std::string& file) const {
  std::filesystem::path p(file);
  if (p.is_absolute()) return file;
  return (std::filesystem::path(directory_) / p).string();
}

void ArtLibrary::AddSvg(std::string name, std::string file, float worldHeight, glm::vec2 pivot) {
  std::string path = PathOf(file);
  int h = std::max(1, static_cast<int>(std::lround(worldHeight * pixelsPerUnit_)));
  Image image = SvgRasterizer::RasterizeToHeight(path, h);
  // Derived from the image actually made, so a placeholder still comes out
  // the size the art would have had.
  float ppu = static_cast<float>(image.height()) / std::max(worldHeight, 1e-6f);
  atlas_.Add(std::move(name), std::move(image), pivot, ppu);
}

void ArtLibrary::AddSvg(std::string name, std::string file, glm::vec2 worldSize, glm::vec2 pivot) {
  std::string path = PathOf(file);
  int w = std::max(1, static_cast<int>(std::lround(worldSize.x * pixelsPerUnit_)));
  int h = std::max(1, static_cast<int>(std::lround(worldSize.y * pixelsPerUnit_)));
  Image image = SvgRasterizer::Rasterize(path, w, h);
  float ppu = static_cast<float>(image.height()) / std::max(worldSize.y, 1e-6f);
  atlas_.Add(std::move(name), std::move(image), pivot, ppu);
}

void ArtLibrary::AddImage(std::string name, Image image, float pixelsPerUnit, glm::vec2 pivot) {
  atlas_.Add(std::move(name), std::move(image), pivot, pixelsPerUnit);
}

void ArtLibrary::Build() {
  atlas_.Build();
}

SpriteRef ArtLibrary::Get(std::string_view name) const {
  if (SpriteRef s = atlas_.Get(name)) return s;
  Log::ErrorF("No sprite named \"{}\" in the art library", name);
  if (!placeholder_)
    placeholder_ =
        Sprite::FromTexture(Texture::Create("placeholder", Image::Placeholder()), {0.5f, 0.5f}, 32.0f);
  return placeholder_;
}

}  // namespace fl
