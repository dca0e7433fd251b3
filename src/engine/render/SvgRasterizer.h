#pragma once
// Turns the game's SVG art into images with librsvg. Art is drawn at the
// resolution the window needs rather than shipped as bitmaps.
//
// A file that is missing or does not parse logs an error naming it and gives
// the magenta placeholder: a broken piece of art is obvious on screen and
// never stops the game.

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/Image.h"

namespace fl {

class SvgRasterizer {
 public:
  // The document's own size in pixels (from its width/height or viewBox);
  // (0, 0) when the file cannot be read.
  static glm::vec2 IntrinsicSize(const std::string& path);

  // Rasterises the whole document stretched to width x height pixels. `ok`,
  // when given, says whether the picture is the art rather than the placeholder.
  static Image Rasterize(const std::string& path, int width, int height, bool* ok = nullptr);
  // Rasterises at `height` pixels high, the width following the document's
  // proportions.
  static Image RasterizeToHeight(const std::string& path, int height, bool* ok = nullptr);
  // As Rasterize, from SVG text held in memory; `label` names it in the log.
  static Image RasterizeData(std::string_view svg, int width, int height, std::string_view label);
  // The rasteriser's version (librsvg's): the same file can come out differently under another one.
  static std::string Version();
};

}  // namespace fl
