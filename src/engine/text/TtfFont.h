#pragma once
// A TrueType font read through SDL2_ttf. The file is opened once per pixel
// size in use (SDL2_ttf measures at one size per handle), and measures are
// cached, since a label is laid out again whenever its text changes.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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
  // Pairs asked for so far, and the room the kerning table has (tests).
  size_t kerningPairs() const { return kerning_.size(); }
  size_t kerningCapacity() const { return kerning_.capacity(); }
  bool Render(char32_t c, int pixelSize, GlyphBitmap& out) override;

 private:
  struct Closer {
    void operator()(_TTF_Font* f) const;
  };
  using Handle = std::unique_ptr<_TTF_Font, Closer>;

  // Room for this many pairs before the table grows: every pair of digits and a hundred more, at ten sizes.
  static constexpr size_t KERNING_PAIRS = 2048;

  TtfFont(std::string path, std::string name, Handle probe);
  _TTF_Font* AtSize(int pixelSize);

  std::string path_;
  std::string name_;
  Handle probe_;  // opened at one size to answer which glyphs exist
  std::map<int, Handle> sizes_;
  // Lookups only, never iterated.
  std::unordered_map<uint64_t, GlyphMetrics> metrics_;
  // Kerning by pair and size, in one block of memory made when the font opens: the race clock meets a new
  // pair of digits every few seconds, and asking for it must not touch the heap. Open addressing with
  // linear probing; it doubles (the one time it allocates) only once three quarters full.
  class KerningTable {
   public:
    explicit KerningTable(size_t capacity);
    const float* Find(uint64_t key) const;
    void Insert(uint64_t key, float value);
    size_t size() const { return count_; }
    size_t capacity() const { return slots_.size(); }

   private:
    struct Slot {
      uint64_t key = 0;
      float value = 0.0f;
      bool used = false;
    };
    size_t SlotOf(uint64_t key) const;
    std::vector<Slot> slots_;
    size_t count_ = 0;
  };
  KerningTable kerning_{KERNING_PAIRS};
  mutable std::unordered_map<char32_t, bool> provided_;
};

}  // namespace fl
