#pragma once
// A typeface at any pixel size: the measures layout needs and the coverage
// bitmaps the glyph atlas stores. TtfFont reads a TrueType file through
// SDL2_ttf; BitmapFont is the small pixel font built into the game for when
// no font can be found.

#include <cstdint>
#include <string>
#include <vector>

namespace fl {

// Measures of one glyph in pixels, relative to the pen on the baseline (y up).
struct GlyphMetrics {
  float advance = 0.0f;
  int minX = 0;
  int maxX = 0;
  int minY = 0;
  int maxY = 0;
  int width() const { return maxX - minX; }
  int height() const { return maxY - minY; }
};

struct LineMetrics {
  float ascent = 0.0f;    // above the baseline
  float descent = 0.0f;   // below it, negative
  float lineSkip = 0.0f;  // from one baseline to the next
};

// Coverage of one glyph, one byte per pixel, rows from the top; its box is
// the glyph's metrics box.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;
};

class FontFace {
 public:
  virtual ~FontFace() = default;

  virtual const std::string& name() const = 0;
  // The font drawn in code, used when no font file could be found.
  virtual bool builtIn() const { return false; }
  virtual bool HasGlyph(char32_t c) const = 0;
  virtual GlyphMetrics Glyph(char32_t c, int pixelSize) = 0;
  virtual LineMetrics Line(int pixelSize) = 0;
  virtual float Kerning(char32_t left, char32_t right, int pixelSize) = 0;
  virtual bool Render(char32_t c, int pixelSize, GlyphBitmap& out) = 0;

  // What a character the font lacks is shown as.
  char32_t Displayable(char32_t c) const;
  // Unique for the life of the program; the glyph atlas keys on it.
  uint32_t id() const { return id_; }

 protected:
  FontFace();

 private:
  uint32_t id_;
};

}  // namespace fl
