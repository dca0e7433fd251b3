/*
 * Rasterises glyphs on demand, packs them in rows onto square pages and offers the pages as one
 * texture. Get returns a stored glyph, or renders it, has Place find room and copies its pixels
 * in, marking the page dirty. The next call to texture uploads the dirty pages, or builds a new
 * texture if a page was added.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace fl {
namespace {

uint64_t Key(const FontFace& font, char32_t code, int pixelSize) {
  // 16 bits of font, 16 of size, 32 of character.
  return (static_cast<uint64_t>(font.id() & 0xFFFF) << 48) |
         (static_cast<uint64_t>(pixelSize & 0xFFFF) << 32) | static_cast<uint64_t>(code);
}

}  // namespace

GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(pageSize) {
  NewPage();
}

GlyphAtlas& GlyphAtlas::Shared() {
  static GlyphAtlas atlas;
  return atlas;
}

void GlyphAtlas::NewPage() {
  pages_.emplace_back(pageSize_, pageSize_);
  dirty_.push_back(true);
  pagesAdded_ = true;
  shelfX_ = PADDING;
  shelfY_ = PADDING;
  shelfHeight_ = 0;
}

bool GlyphAtlas::Place(int width, int height, AtlasGlyph& out) {
  // Tested first, since a glyph too big for an empty page would start a new one in vain. A 512
  // page with padding 1 takes up to 510 pixels each way.
  if (width + 2 * PADDING > pageSize_ || height + 2 * PADDING > pageSize_) return false;
  // With the shelf at x 500, a glyph 12 wide needs 513 of 512 pixels and starts a new shelf below
  // the tallest glyph of this one.
  if (shelfX_ + width + PADDING > pageSize_) {
    shelfY_ += shelfHeight_ + PADDING;
    shelfX_ = PADDING;
    shelfHeight_ = 0;
  }
  // NewPage resets the shelf, so the position is read only after this.
  if (shelfY_ + height + PADDING > pageSize_) NewPage();
  out.page = pageCount() - 1;
  out.rect = {shelfX_, shelfY_, width, height};
  shelfX_ += width + PADDING;
  shelfHeight_ = std::max(shelfHeight_, height);
  return true;
}

const AtlasGlyph& GlyphAtlas::Get(FontFace& font, char32_t code, int pixelSize) {
  uint64_t key = Key(font, code, pixelSize);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;

  AtlasGlyph g;
  GlyphBitmap bitmap;
  if (font.Render(code, pixelSize, bitmap) && bitmap.width > 0 && bitmap.height > 0) {
    if (Place(bitmap.width, bitmap.height, g)) {
      Image& page = pages_[static_cast<size_t>(g.page)];
      for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
          uint8_t a = bitmap.coverage[static_cast<size_t>(y * bitmap.width + x)];
          // White ink, premultiplied: the label's colour tints it.
          page.Set(g.rect.x + x, g.rect.y + y, glm::u8vec4(a, a, a, a));
        }
      }
      dirty_[static_cast<size_t>(g.page)] = true;
      g.empty = false;
    } else {
      Log::WarningF("Fonts: a glyph of {} pixels is too large for the glyph atlas", pixelSize);
    }
  }
  // Blank and failed glyphs are stored too, marked empty, so they are not rendered again.
  // References into the map stay valid as it grows.
  return glyphs_.emplace(key, g).first->second;
}

const TexturePtr& GlyphAtlas::texture() {
  const int64_t frame = Time::frameCount();
  // Textures replaced in an earlier frame are let go at the first call in a later one.
  if (retiredFrame_ != frame) retired_.clear();
  if (!texture_ || pagesAdded_) {
    if (texture_) {
      retired_.push_back(texture_);
      retiredFrame_ = frame;
    }
    texture_ = std::make_shared<Texture>("glyphs", pages_, TextureWrap::Clamp, TextureFilter::Linear);
    pagesAdded_ = false;
    std::fill(dirty_.begin(), dirty_.end(), false);
  } else {
    for (size_t i = 0; i < dirty_.size(); ++i) {
      if (!dirty_[i]) continue;
      texture_->SetImage(pages_[i], static_cast<int>(i));
      dirty_[i] = false;
    }
  }
  return texture_;
}

glm::vec4 GlyphAtlas::UvRect(const AtlasGlyph& g) const {
  // As sprites do: (u, v) of the bottom-left corner and the step to the
  // top-right, v running down the page.
  auto s = static_cast<float>(pageSize_);
  // On a 512 page, x 128, y 64, width 32 and height 64 give (0.25, 0.25, 0.0625, -0.125).
  return {static_cast<float>(g.rect.x) / s, static_cast<float>(g.rect.y + g.rect.w) / s,
          static_cast<float>(g.rect.z) / s, -static_cast<float>(g.rect.w) / s};
}

}  // namespace fl
