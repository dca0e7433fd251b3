#pragma once
// A TrueType font read through SDL2_ttf. The file is opened once per pixel
// size in use (SDL2_ttf measures at one size per handle), and measures are
// cached, since a label is laid out again whenever its text changes.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/text/FontFace.h"

struct _TTF_Font;

namespace fl {

class TtfFont : public FontFace {
 public:
  // Null (with an error in the log) when the file cannot be read as a font.
  static std::unique_ptr<TtfFont> Open(const std::string& path, std::string name);
  ~TtfFont() override;

  const std::string& name() const override { return name_; }
  const std::string& path() const { return path_; }
  bool HasGlyph(char32_t c) const override;
  GlyphMetrics Glyph(char32_t c, int pixelSize) override;
  LineMetrics Line(int pixelSize) override;
  float Kerning(char32_t left, char32_t right, int pixelSize) override;
  bool Render(char32_t c, int pixelSize, GlyphBitmap& out) override;

 private:
  struct Closer {
    void operator()(_TTF_Font* f) const;
  };
  using Handle = std::unique_ptr<_TTF_Font, Closer>;

  TtfFont(std::string path, std::string name, Handle probe);
  _TTF_Font* AtSize(int pixelSize);

  std::string path_;
  std::string name_;
  Handle probe_;  // opened at one size to answer which glyphs exist
  std::map<int, Handle> sizes_;
  // Lookups only, never iterated.
  std::unordered_map<uint64_t, GlyphMetrics> metrics_;
  std::unordered_map<uint64_t, float> kerning_;
  mutable std::unordered_map<char32_t, bool> provided_;
};

}  // namespace fl
