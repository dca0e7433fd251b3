#pragma once
// Rasterised glyphs packed onto pages (CPU pictures that become the layers of
// one texture), so a screen of labels draws from one texture. A glyph is
// drawn once per font and pixel size and kept; when a page is full the next
// one is started.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/text/FontFace.h"

namespace fl {

struct AtlasGlyph {
  int page = 0;
  glm::ivec4 rect{0};  // x, y from the top-left of the page, width, height
  bool empty = true;   // nothing to draw (a space, or a glyph that failed)
};

class GlyphAtlas {
 public:
  // A race's labels take about fifty glyphs, a fifth of a page this size even on a tall screen; a full
  // page starts the next. Each page is held twice in memory (the atlas's and the texture's) and once on
  // the GPU, so a bigger one costs megabytes for nothing.
  static constexpr int PAGE_SIZE = 512;
  // Empty pixels around each glyph so filtering never bleeds a neighbour in.
  static constexpr int PADDING = 1;

  explicit GlyphAtlas(int pageSize = PAGE_SIZE);

  // The glyph's place, rasterising it on first use.
  const AtlasGlyph& Get(FontFace& font, char32_t code, int pixelSize);

  int pageCount() const { return static_cast<int>(pages_.size()); }
  const Image& page(int index) const { return pages_[static_cast<size_t>(index)]; }
  int glyphCount() const { return static_cast<int>(glyphs_.size()); }

  // The pages as one texture, up to date with every glyph added so far. A new
  // page makes a new texture; the one before is kept to the end of the frame,
  // since quads drawn earlier in the frame still name it.
  const TexturePtr& texture();
  // Where a rectangle of a page lies in the texture (see Sprite::uvRect).
  glm::vec4 UvRect(const AtlasGlyph& g) const;

  // The atlas shared by every label.
  static GlyphAtlas& Shared();

 private:
  bool Place(int width, int height, AtlasGlyph& out);
  void NewPage();

  int pageSize_;
  std::vector<Image> pages_;
  std::vector<bool> dirty_;
  bool pagesAdded_ = false;
  // The shelf being filled on the last page.
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  // Lookups only, never iterated.
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  TexturePtr texture_;
  std::vector<TexturePtr> retired_;
  int64_t retiredFrame_ = -1;
};

}  // namespace fl
