#pragma once
// The mountain map's own art, drawn in SVG in assets/art/map and rasterised for the map's zoom: the run
// buttons (a story run, a hard story run, a challenge run), the path line, the map trees of the story
// and challenge mountains, the three summits with the ranges behind them and their skies, a cloud, the
// volcano's back lip and its smoke. Sizes are world units of the map (420 units across the mountain).

#include <string_view>

#include "engine/render/ArtLibrary.h"

namespace fl {

class MapArt {
 public:
  // The map camera's orthographic size: world units shown above and below the view's centre.
  static constexpr float ZOOM = 186.0f;
  // Pictures of the map tree, numbered from 1 as the tree file stores them.
  static constexpr int TREE_PICTURES = 4;

  static constexpr std::string_view BUTTON = "map_button";
  static constexpr std::string_view BUTTON_HARD = "map_button_hard";
  static constexpr std::string_view BUTTON_SKULL = "map_button_skull";
  static constexpr std::string_view LINE = "map_line";
  static constexpr std::string_view CLOUD = "map_cloud";
  static constexpr std::string_view VOLCANO_LIP = "map_volcano_lip";
  static constexpr std::string_view SMOKE = "map_smoke";
  static constexpr std::string_view PEAK_FAR = "map_peak_far";

  // "map_tree_1" .. "map_tree_4"; "map_tree_gnarly_1" .. for the challenge mountain.
  static std::string TreeName(int picture, bool challenge);
  // "map_peak_<mountain>_<layer>", layers 1 (the summit) to 3; "map_sky_<mountain>".
  static std::string PeakName(std::string_view mountain, int layer);
  static std::string SkyName(std::string_view mountain);
  // The mountain's name, written over its summit.
  static std::string NameArt(std::string_view mountain);

  static void AddTo(ArtLibrary& art);
  // A library for a screen `screenHeight` pixels high at the map's zoom, everything added and built.
  static ArtLibrary Load(int screenHeight);
};

}  // namespace fl
