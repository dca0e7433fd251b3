#pragma once
// Lays styled characters out in a rectangle: lines broken at "\n", wrapped at
// spaces when a word would pass the right edge (a word wider than the whole
// line is cut), aligned left, centred or right and top, middle or bottom.
//
// Coordinates are the label's own units with the origin at the bottom-left of
// its rectangle, y up. Measures come from the font at size × pixelScale, the
// size the glyphs will have on screen, and are divided back, so text on a
// scaled canvas is as sharp as the screen allows.
//
// Where a character goes depends on the characters and their sizes only,
// never on their colours: a line typed in behind a transparent tag keeps
// every character in place.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/text/FontFace.h"
#include "engine/text/RichText.h"

namespace fl {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct LayoutSettings {
  glm::vec2 size{0.0f};  // the rectangle
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  bool wrap = true;
  float lineSpacing = 1.0f;
  // The label's own size, for the height of empty lines.
  int baseSize = 14;
  float pixelScale = 1.0f;
};

struct LaidGlyph {
  char32_t code = 0;  // what is drawn (a character the font lacks is replaced)
  int pixelSize = 0;  // the size it is rasterised at
  glm::vec4 color{1.0f};
  bool tagged = false;   // its colour comes from a colour tag
  glm::vec2 pen{0.0f};   // on the baseline, label units
  GlyphMetrics metrics;  // in pixels at pixelSize
  int line = 0;
  size_t source = 0;  // index in the styled characters
};

struct LaidLine {
  float width = 0.0f;     // without the spaces it ends with
  float baseline = 0.0f;  // y
  float height = 0.0f;
  size_t firstGlyph = 0;
  size_t glyphCount = 0;
};

struct TextLayoutResult {
  std::vector<LaidGlyph> glyphs;  // visible characters only (no spaces or breaks)
  std::vector<LaidLine> lines;
  float width = 0.0f;   // widest line
  float height = 0.0f;  // all lines
  float pixelScale = 1.0f;

  // The box of a glyph in label units.
  glm::vec4 Box(const LaidGlyph& g) const;
};

class TextLayout {
 public:
  static TextLayoutResult Layout(const std::vector<StyledChar>& text, FontFace& font,
                                 const LayoutSettings& settings);
  // The same into `out`, which keeps the memory of its lists (a label laid out again allocates nothing
  // once they have grown).
  static void Layout(const std::vector<StyledChar>& text, FontFace& font, const LayoutSettings& settings,
                     TextLayoutResult& out);
  // The width the text needs to sit on lines broken only at "\n".
  static float PreferredWidth(const std::vector<StyledChar>& text, FontFace& font, int baseSize,
                              float pixelScale = 1.0f);
};

}  // namespace fl
