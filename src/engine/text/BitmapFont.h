#pragma once
// The game's own pixel font, drawn in code: capitals, digits and punctuation
// on a 5 × 7 grid, scaled up in whole pixels to the size asked for. Small
// letters are shown as capitals and anything else as a question mark. It
// keeps every label readable on a machine with no fonts installed.

#include <array>
#include <string>

#include "engine/text/FontFace.h"

namespace fl {

class BitmapFont : public FontFace {
 public:
  static constexpr int COLUMNS = 5;
  static constexpr int ROWS = 7;

  BitmapFont();

  const std::string& name() const override { return name_; }
  bool builtIn() const override { return true; }
  bool HasGlyph(char32_t c) const override;
  GlyphMetrics Glyph(char32_t c, int pixelSize) override;
  LineMetrics Line(int pixelSize) override;
  float Kerning(char32_t, char32_t, int) override { return 0.0f; }
  bool Render(char32_t c, int pixelSize, GlyphBitmap& out) override;

  // How many screen pixels one grid cell takes at this size.
  static int Scale(int pixelSize);

 private:
  // One row of five cells per byte, the leftmost cell in bit 4.
  using Rows = std::array<uint8_t, ROWS>;
  const Rows* Find(char32_t c) const;

  std::string name_ = "built-in pixel font";
  std::array<Rows, 96> glyphs_{};
  std::array<bool, 96> present_{};
};

}  // namespace fl
