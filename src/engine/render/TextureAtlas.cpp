#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "engine/core/Log.h"

namespace fl {

TextureAtlas::TextureAtlas(std::string name, int pageSize, int padding)
    : name_(std::move(name)), pageSize_(std::max(pageSize, 16)), padding_(std::max(padding, 0)) {}

void TextureAtlas::Add(std::string name, Image image, glm::vec2 pivot, float pixelsPerUnit) {
  if (image.empty()) image = Image::Placeholder();
  entries_.push_back(Entry{std::move(name), std::move(image), pivot, pixelsPerUnit});
}

namespace {

// Copies `src` into `page` at (x, y) and repeats its outer rows and columns
// `pad` pixels outward. The caller keeps the rectangle and its border inside
// the page.
void PlaceWithBorder(Image& page, const Image& src, int x, int y, int pad) {
  const int w = src.width();
  const int h = src.height();
  const size_t pageStride = static_cast<size_t>(page.width()) * 4u;
  const size_t srcStride = static_cast<size_t>(w) * 4u;
  for (int j = -pad; j < h + pad; ++j) {
    const uint8_t* from = src.data() + static_cast<size_t>(std::clamp(j, 0, h - 1)) * srcStride;
    uint8_t* row = page.data() + static_cast<size_t>(y + j) * pageStride + static_cast<size_t>(x) * 4u;
    std::memcpy(row, from, srcStride);
    for (int p = 1; p <= pad; ++p) {
      std::memcpy(row - static_cast<ptrdiff_t>(p) * 4, from, 4);
      std::memcpy(row + static_cast<ptrdiff_t>(w - 1 + p) * 4, from + srcStride - 4, 4);
    }
  }
}

}  // namespace

void TextureAtlas::Build() {
  // An image bigger than a page gets a bigger page size for the whole atlas.
  int needed = pageSize_;
  for (const Entry& e : entries_) {
    int side = std::max(e.image.width(), e.image.height()) + 2 * padding_;
    while (needed < side) needed *= 2;
  }
  if (needed != pageSize_) {
    Log::WarningF("Atlas \"{}\": pages grown from {} to {} pixels to fit its largest image", name_, pageSize_,
                  needed);
    pageSize_ = needed;
  }

  std::vector<size_t> order(entries_.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return entries_[a].image.height() > entries_[b].image.height();
  });

  std::vector<Placement>& placed = placements_;
  placed.assign(entries_.size(), Placement{});
  int page = 0, shelfX = 0, shelfY = 0, shelfH = 0;
  for (size_t idx : order) {
    const Image& img = entries_[idx].image;
    int w = img.width() + 2 * padding_;
    int h = img.height() + 2 * padding_;
    if (shelfX + w > pageSize_) {
      shelfY += shelfH;
      shelfX = 0;
      shelfH = 0;
    }
    if (shelfY + h > pageSize_) {
      ++page;
      shelfX = shelfY = shelfH = 0;
    }
    placed[idx] = {page, shelfX + padding_, shelfY + padding_};
    shelfX += w;
    shelfH = std::max(shelfH, h);
  }

  int pages = entries_.empty() ? 1 : page + 1;
  // One page is cut down to the shelves it holds: most of a whole page would be empty, in memory and on
  // the GPU alike. Pages of a bigger atlas are all as big as the first.
  int pageWidth = pageSize_, pageHeight = pageSize_;
  if (pages == 1) {
    pageWidth = 1;
    for (size_t i = 0; i < entries_.size(); ++i)
      pageWidth = std::max(pageWidth, placed[i].x + entries_[i].image.width() + padding_);
    pageHeight = std::max(1, shelfY + shelfH);
  }
  std::vector<Image> images;
  images.reserve(static_cast<size_t>(pages));
  for (int i = 0; i < pages; ++i) images.emplace_back(pageWidth, pageHeight);
  for (size_t i = 0; i < entries_.size(); ++i)
    PlaceWithBorder(images[static_cast<size_t>(placed[i].page)], entries_[i].image, placed[i].x, placed[i].y,
                    padding_);

  SetTexture(std::move(images));
  sprites_.clear();
  sprites_.reserve(entries_.size());
  byName_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    sprites_.push_back(Sprite::Create(e.name, texture_,
                                      {placed[i].x, placed[i].y, e.image.width(), e.image.height()}, e.pivot,
                                      e.pixelsPerUnit, placed[i].page));
    // The first of a name wins, as it did when sprites were looked up in order.
    byName_.emplace(e.name, sprites_.back());
  }
}

void TextureAtlas::SetTexture(std::vector<Image> pages) {
  texture_ = std::make_shared<Texture>(name_, std::move(pages));
  // Art stays the same for the life of the game: once on the GPU, the pages need not stay in memory too.
  texture_->SetReleasePixelsAfterUpload(true);
}

std::vector<const Image*> TextureAtlas::pages() const {
  std::vector<const Image*> out;
  for (int i = 0; i < pageCount(); ++i) out.push_back(&texture_->image(i));
  return out;
}

void TextureAtlas::Restore(std::vector<Image> pages, std::vector<PackedSprite> sprites) {
  entries_.clear();
  placements_.clear();
  SetTexture(std::move(pages));
  sprites_.clear();
  sprites_.reserve(sprites.size());
  byName_.clear();
  for (PackedSprite& s : sprites) {
    placements_.push_back({s.page, s.rect.x, s.rect.y});
    sprites_.push_back(Sprite::Create(std::move(s.name), texture_, s.rect, s.pivot, s.pixelsPerUnit, s.page));
    byName_.emplace(sprites_.back()->name(), sprites_.back());
  }
}

void TextureAtlas::ReleaseSources() {
  entries_.clear();
  entries_.shrink_to_fit();
}

SpriteRef TextureAtlas::Get(std::string_view name) const {
  auto it = byName_.find(name);
  return it != byName_.end() ? it->second : nullptr;
}

}  // namespace fl
