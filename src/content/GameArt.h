#pragma once
// The game's own art, drawn in SVG in assets/art and rasterised for the window's resolution: the skier's
// parts, the gate flags in their tutorial and normal looks (upright and knocked over, red and blue), the
// finish arch and its two lines, the next-gate arrow, the snow tile and the race interface's icons.
//
// Sizes are world units at the race's zoom; the interface icons are rasterised as if they were
// `UI_ICON_UNITS` high so they stay sharp at the size the interface draws them.

#include <string_view>

#include "engine/render/ArtLibrary.h"

namespace fl {

class GameArt {
 public:
  // Poses along the body's facing strip; the skier shows one at a time.
  static constexpr int BODY_STRIP_CELLS = 11;
  // World units of one tile of snow on the slope.
  static constexpr float SNOW_TILE_UNITS = 12.0f;
  // World size of one tile of a finish line (its width; the height is half of it).
  static constexpr float FINISH_TILE_UNITS = 1.0f;
  static constexpr float UI_ICON_UNITS = 2.0f;

  // Sprite names.
  static constexpr std::string_view SKI = "ski";
  static constexpr std::string_view BOOT = "boot";
  static constexpr std::string_view TORSO = "torso";
  static constexpr std::string_view BODY_STRIP = "body_strip";
  static constexpr std::string_view HEAD = "head";
  static constexpr std::string_view HAT = "hat_beanie";
  static constexpr std::string_view ARM = "arm";
  static constexpr std::string_view GLOVE = "glove";
  static constexpr std::string_view SKI_POLE = "ski_pole";
  static constexpr std::string_view SHADOW = "skier_shadow";
  static constexpr std::string_view BLOOD_POOL = "blood_pool";
  static constexpr std::string_view SPRAY = "spray";
  static constexpr std::string_view SKI_TRACKS = "ski_tracks";
  static constexpr std::string_view GATE_NORM_RED = "gate_norm_red";
  static constexpr std::string_view GATE_NORM_RED_DOWN = "gate_norm_red_down";
  static constexpr std::string_view GATE_NORM_BLUE = "gate_norm_blue";
  static constexpr std::string_view GATE_NORM_BLUE_DOWN = "gate_norm_blue_down";
  static constexpr std::string_view GATE_TUT_RED = "gate_tut_red";
  static constexpr std::string_view GATE_TUT_RED_DOWN = "gate_tut_red_down";
  static constexpr std::string_view GATE_TUT_BLUE = "gate_tut_blue";
  static constexpr std::string_view GATE_TUT_BLUE_DOWN = "gate_tut_blue_down";
  static constexpr std::string_view FINISH_BANNER = "finish_banner";
  static constexpr std::string_view FINISH_LINE_REGULAR = "finish_line_regular";
  static constexpr std::string_view FINISH_LINE_ENDLESS = "finish_line_endless";
  static constexpr std::string_view GATE_ARROW = "gate_arrow";
  static constexpr std::string_view GATE_SHAPE = "gate_shape";
  static constexpr std::string_view SNOW_TILE = "snow_tile";
  static constexpr std::string_view UI_PAUSE = "ui_pause";
  static constexpr std::string_view UI_BACK = "ui_back";
  static constexpr std::string_view UI_PLAY = "ui_play";
  static constexpr std::string_view UI_RETRY = "ui_retry";
  static constexpr std::string_view UI_NEXT = "ui_next";
  static constexpr std::string_view UI_MAP = "ui_map";
  static constexpr std::string_view UI_SKIP = "ui_skip";
  static constexpr std::string_view UI_ROUND = "ui_round";
  static constexpr std::string_view UI_PANEL = "ui_panel";
  static constexpr std::string_view UI_HAND = "ui_hand";
  static constexpr std::string_view UI_THUMB = "ui_thumb";
  static constexpr std::string_view UI_DIAMOND = "ui_diamond";
  static constexpr std::string_view UI_MEDAL = "ui_medal";
  static constexpr std::string_view UI_SKULL = "ui_skull";
  static constexpr std::string_view UI_STOPWATCH = "ui_stopwatch";
  static constexpr std::string_view UI_COIN = "ui_coin";
  static constexpr std::string_view UI_STAR = "ui_star";
  static constexpr std::string_view UI_COG = "ui_cog";
  static constexpr std::string_view UI_SOUND_ON = "ui_sound_on";
  static constexpr std::string_view UI_SOUND_OFF = "ui_sound_off";
  static constexpr std::string_view UI_SUN = "ui_sun";
  static constexpr std::string_view UI_MOON = "ui_moon";
  static constexpr std::string_view UI_CLOSE = "ui_close";
  static constexpr std::string_view UI_LOCK = "ui_lock";
  static constexpr std::string_view UI_UP = "ui_up";
  static constexpr std::string_view UI_DOWN = "ui_down";

  // Adds every piece of art to the library (rasterised when the library is built).
  static void AddTo(ArtLibrary& art);
  // A library for a screen `screenHeight` pixels high at the race's zoom, with everything added and built;
  // the rasterised SVGs are kept in the user's cache folder between launches (see ArtCache). Without
  // `pictures` nothing is drawn or read: the sprites are blank stand-ins of their size, for runs that
  // only lay a course.
  static ArtLibrary Load(int screenHeight, bool pictures = true);

  // The quad of one cell of a strip of `cells` poses, as big as one pose: a renderer shows the strip
  // through it, and the strip's "_MainTex" offset picks the pose.
  static SpriteRef StripCell(const ArtLibrary& art, std::string_view strip, int cells);
  // A quad one world unit square over the sprite's picture: the shape a tiled background is stretched
  // from, so its scale is its size in world units.
  static SpriteRef UnitQuad(const ArtLibrary& art, std::string_view sprite);
};

}  // namespace fl
