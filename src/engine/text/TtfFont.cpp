/*
 * Opens a font file through SDL2_ttf and answers questions about its glyphs, lines and kerning,
 * and copies single glyphs out as coverage bitmaps. Open makes a probe handle that tells which
 * characters exist, while measuring and rendering go through AtSize, which keeps one handle per
 * pixel size. Glyph metrics, glyph presence and kerning are looked up in caches first and stored
 * there on a miss. Kerning has its own hash table, whose growth rule keeps free slots for its
 * searches to end on.
 */
#include "engine/text/TtfFont.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"

namespace fl {
namespace {

// Initialises the library on first use; later calls find it running and do not raise its init
// count again.
bool EnsureTtf() {
  if (TTF_WasInit() > 0) return true;
  if (TTF_Init() != 0) {
    Log::ErrorF("Fonts: SDL2_ttf could not start: {}", TTF_GetError());
    return false;
  }
  return true;
}

constexpr int PROBE_SIZE = 16;

}  // namespace

void TtfFont::Closer::operator()(_TTF_Font* f) const {
  if (f != nullptr && TTF_WasInit() > 0) TTF_CloseFont(f);
}

std::unique_ptr<TtfFont> TtfFont::Open(const std::string& path, std::string name) {
  if (!EnsureTtf()) return nullptr;
  // A failed open leaves the handle empty, so a TtfFont is built only around a file that opened
  // once.
  Handle probe(TTF_OpenFont(path.c_str(), PROBE_SIZE));
  if (!probe) {
    Log::ErrorF("Fonts: could not open \"{}\": {}", path, TTF_GetError());
    return nullptr;
  }
  return std::unique_ptr<TtfFont>(new TtfFont(path, std::move(name), std::move(probe)));
}

TtfFont::TtfFont(std::string path, std::string name, Handle probe)
    : path_(std::move(path)), name_(std::move(name)), probe_(std::move(probe)) {}

TtfFont::~TtfFont() = default;

// Returns the handle for a size, opening it on first request. The pointer stays owned by sizes_,
// so callers must not close it. A size of 0 is opened as 1.
_TTF_Font* TtfFont::AtSize(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 2000);
  auto it = sizes_.find(pixelSize);
  if (it != sizes_.end()) return it->second.get();
  Handle f(TTF_OpenFont(path_.c_str(), pixelSize));
  if (f) TTF_SetFontHinting(f.get(), TTF_HINTING_LIGHT);
  _TTF_Font* raw = f.get();
  // A failed open is stored as null too, so the file is not tried again for that size.
  sizes_.emplace(pixelSize, std::move(f));
  return raw;
}

bool TtfFont::HasGlyph(char32_t c) const {
  auto it = provided_.find(c);
  if (it != provided_.end()) return it->second;
  // Space and newline count as present without asking the font, since they need no drawn glyph.
  bool has = c == U' ' || c == U'\n' || TTF_GlyphIsProvided32(probe_.get(), static_cast<Uint32>(c)) != 0;
  provided_.emplace(c, has);
  return has;
}

GlyphMetrics TtfFont::Glyph(char32_t c, int pixelSize) {
  // The size sits in the upper 32 bits and the character in the lower 32, so one character at two
  // sizes gets two entries.
  uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | static_cast<uint64_t>(c);
  auto it = metrics_.find(key);
  if (it != metrics_.end()) return it->second;
  GlyphMetrics m;
  if (_TTF_Font* f = AtSize(pixelSize)) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(f, static_cast<Uint32>(c), &minX, &maxX, &minY, &maxY, &advance) == 0) {
      m.advance = static_cast<float>(advance);
      m.minX = minX;
      m.maxX = maxX;
      m.minY = minY;
      m.maxY = maxY;
    }
  }
  // Stored even when the font gave no measures; the default metrics then stand for that character
  // from now on.
  metrics_.emplace(key, m);
  return m;
}

LineMetrics TtfFont::Line(int pixelSize) {
  LineMetrics l;
  if (_TTF_Font* f = AtSize(pixelSize)) {
    l.ascent = static_cast<float>(TTF_FontAscent(f));
    l.descent = static_cast<float>(TTF_FontDescent(f));
    l.lineSkip = static_cast<float>(TTF_FontLineSkip(f));
  }
  return l;
}

float TtfFont::Kerning(char32_t left, char32_t right, int pixelSize) {
  // 12 bits of size and 26 of each character cover every size a tag allows
  // and every code point.
  uint64_t key = (static_cast<uint64_t>(pixelSize & 0xFFF) << 52) |
                 (static_cast<uint64_t>(left & 0x3FFFFFF) << 26) | static_cast<uint64_t>(right & 0x3FFFFFF);
  if (const float* known = kerning_.Find(key)) return *known;
  float k = 0.0f;
  if (_TTF_Font* f = AtSize(pixelSize))
    k = static_cast<float>(
        TTF_GetFontKerningSizeGlyphs32(f, static_cast<Uint32>(left), static_cast<Uint32>(right)));
  kerning_.Insert(key, k);
  return k;
}

// Picks a power of two with about a third more slots than pairs: 2048 pairs ask for 2730 slots and
// get 4096, which hold 3072 pairs before growing.
TtfFont::KerningTable::KerningTable(size_t capacity) {
  size_t slots = 16;
  while (slots < capacity + capacity / 3) slots *= 2;
  slots_.resize(slots);
}

// The mask works as a modulo only because the slot count is a power of two.
size_t TtfFont::KerningTable::SlotOf(uint64_t key) const {
  // Fibonacci hashing: the high bits of the product, as many as the table is wide.
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

// Probes onward from the key's home slot. An unused slot proves the key absent, because entries
// are not removed singly and Insert keeps a quarter of the slots free, which also ends the loop.
// The pointer is valid until the table grows.
const float* TtfFont::KerningTable::Find(uint64_t key) const {
  for (size_t i = SlotOf(key);; i = (i + 1) & (slots_.size() - 1)) {
    const Slot& slot = slots_[i];
    if (!slot.used) return nullptr;
    if (slot.key == key) return &slot.value;
  }
}

void TtfFont::KerningTable::Insert(uint64_t key, float value) {
  if (4 * (count_ + 1) > 3 * slots_.size()) {
    std::vector<Slot> old(slots_.size() * 2);
    // After the swap the table is empty and twice as large. The old entries fill at most three
    // eighths of it, so the nested Insert calls cannot grow it again.
    old.swap(slots_);
    count_ = 0;
    for (const Slot& slot : old)
      if (slot.used) Insert(slot.key, slot.value);
  }
  size_t i = SlotOf(key);
  while (slots_[i].used && slots_[i].key != key) i = (i + 1) & (slots_.size() - 1);
  // Replacing the value of a known key leaves the count alone.
  if (!slots_[i].used) ++count_;
  slots_[i] = {key, value, true};
}

bool TtfFont::Render(char32_t c, int pixelSize, GlyphBitmap& out) {
  _TTF_Font* f = AtSize(pixelSize);
  if (f == nullptr) return false;
  GlyphMetrics m = Glyph(c, pixelSize);
  // A glyph with an empty box, such as a space, has nothing to copy and reports false.
  if (m.width() <= 0 || m.height() <= 0) return false;
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(c), white);
  if (s == nullptr) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (rgba == nullptr) return false;
  // The rendered surface spans the font's whole line (ascent at the top row)
  // and starts at the pen, or at the glyph's left edge when that lies left
  // of the pen; cut the glyph's box out of it.
  int ascent = TTF_FontAscent(f);
  // With minX -2, left is -2 and column 0 of the box reads surface column 0; with minX 3, left is
  // 0 and it reads column 3.
  int left = std::min(0, m.minX);
  out.width = m.width();
  out.height = m.height();
  out.coverage.assign(static_cast<size_t>(out.width * out.height), 0);
  SDL_LockSurface(rgba);
  const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
  for (int y = 0; y < out.height; ++y) {
    // With ascent 12 and maxY 10, the box starts at surface row 2. Rows and columns outside the
    // surface keep their zero coverage.
    int sy = ascent - m.maxY + y;
    if (sy < 0 || sy >= rgba->h) continue;
    for (int x = 0; x < out.width; ++x) {
      int sx = m.minX - left + x;
      if (sx < 0 || sx >= rgba->w) continue;
      // Byte 3 of an RGBA32 pixel is alpha, which holds the antialiased coverage of the white
      // glyph. Rows are stepped by pitch, as they may be padded.
      out.coverage[static_cast<size_t>(y * out.width + x)] = pixels[sy * rgba->pitch + sx * 4 + 3];
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace fl
