#include "content/MapArt.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/ArtCache.h"

namespace fl {

namespace {

constexpr float TREE_HEIGHT = 15.0f;
constexpr float BUTTON_UNITS = 24.0f;
// The backdrop is soft: drawn at half the map's resolution and shown twice as large.
constexpr glm::vec2 PEAK_SIZE{240.0f, 70.0f};
constexpr glm::vec2 FAR_PEAK_SIZE{240.0f, 55.0f};
constexpr glm::vec2 SKY_SIZE{48.0f, 70.0f};
// A name is six times as wide as it is high.
constexpr glm::vec2 NAME_SIZE{120.0f, 20.0f};

}  // namespace

std::string MapArt::TreeName(int picture, bool challenge) {
  return std::string(challenge ? "map_tree_gnarly_" : "map_tree_") + std::to_string(picture);
}

std::string MapArt::PeakName(std::string_view mountain, int layer) {
  return "map_peak_" + std::string(mountain) + "_" + std::to_string(layer);
}

std::string MapArt::SkyName(std::string_view mountain) {
  return "map_sky_" + std::string(mountain);
}

std::string MapArt::NameArt(std::string_view mountain) {
  return "map_name_" + std::string(mountain);
}

void MapArt::AddTo(ArtLibrary& art) {
  auto file = [](const std::string& name) { return "map/" + name + ".svg"; };
  for (std::string_view name : {BUTTON, BUTTON_HARD, BUTTON_SKULL})
    art.AddSvg(std::string(name), file(std::string(name)), BUTTON_UNITS);
  art.AddSvg(std::string(LINE), file(std::string(LINE)), glm::vec2(1.0f, 1.0f));
  // A tree stands on the foot of its trunk.
  for (bool challenge : {false, true})
    for (int i = 1; i <= TREE_PICTURES; ++i)
      art.AddSvg(TreeName(i, challenge), file(TreeName(i, challenge)), TREE_HEIGHT, {0.5f, 4.0f / 64.0f});
  // The summits and ranges stand on their bottom edge; the summit's snow runs 40 of its 140 units below.
  for (std::string_view m : {"story", "challenge", "endless"}) {
    art.AddSvg(PeakName(m, 1), file(PeakName(m, 1)), PEAK_SIZE, {0.5f, 0.0f});
    art.AddSvg(PeakName(m, 2), file(PeakName(m, 2)), PEAK_SIZE * glm::vec2(1.0f, 120.0f / 140.0f),
               {0.5f, 0.0f});
    art.AddSvg(PeakName(m, 3), file(PeakName(m, 3)), PEAK_SIZE * glm::vec2(1.0f, 120.0f / 140.0f),
               {0.5f, 0.0f});
    art.AddSvg(SkyName(m), file(SkyName(m)), SKY_SIZE, {0.5f, 0.0f});
    art.AddSvg(NameArt(m), file(NameArt(m)), NAME_SIZE);
  }
  art.AddSvg(std::string(PEAK_FAR), file(std::string(PEAK_FAR)), FAR_PEAK_SIZE, {0.5f, 0.0f});
  art.AddSvg(std::string(CLOUD), file(std::string(CLOUD)), 16.0f);
  art.AddSvg(std::string(VOLCANO_LIP), file(std::string(VOLCANO_LIP)), 5.0f);
  art.AddSvg(std::string(SMOKE), file(std::string(SMOKE)), 4.0f);
}

ArtLibrary MapArt::Load(int screenHeight) {
  ArtLibrary art(ArtLibrary::DefaultArtDirectory());
  art.SetPixelsPerUnit(ArtLibrary::PixelsPerUnitFor(screenHeight, ZOOM));
  // Kept rasterised in the cache folder beside the game's art, so a launch draws no SVG again.
  art.SetCache(ArtCache::DefaultDirectory(), "map-art");
  AddTo(art);
  art.Build();
  Log::MessageF("Map art: {} sprites on {} atlas page(s) at {:.2f} pixels per unit",
                art.atlas().sprites().size(), art.atlas().pageCount(), art.pixelsPerUnit());
  return art;
}

}  // namespace fl
