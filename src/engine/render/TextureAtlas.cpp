#include "engine/render/TextureAtlas.h"

#include <algorithm>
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
// `pad` pixels outward.
void PlaceWithBorder(Image& page, const Image& src, int x, int y, int pad) {
  page.Blit(src, x, y);
  int w = src.width();
  int h = src.height();
  for (int p = 1; p <= pad; ++p) {
    for (int i = 0; i < w; ++i) {
      page.Set(x + i, y - p, src.At(i, 0));
      page.Set(x + i, y + h - 1 + p, src.At(i, h - 1));
    }
    for (int j = -pad; j < h + pad; ++j) {
      int sj = std::clamp(j, 0, h - 1);
      page.Set(x - p, y + j, src.At(0, sj));
      page.Set(x + w - 1 + p, y + j, src.At(w - 1, sj));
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

  struct Placement {
    int page, x, y;
  };
  std::vector<Placement> placed(entries_.size());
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
  std::vector<Image> images;
  images.reserve(static_cast<size_t>(pages));
  for (int i = 0; i < pages; ++i) images.emplace_back(pageSize_, pageSize_);
  for (size_t i = 0; i < entries_.size(); ++i)
    PlaceWithBorder(images[static_cast<size_t>(placed[i].page)], entries_[i].image, placed[i].x, placed[i].y,
                    padding_);

  texture_ = std::make_shared<Texture>(name_, std::move(images));
  sprites_.clear();
  sprites_.reserve(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    sprites_.push_back(Sprite::Create(e.name, texture_,
                                      {placed[i].x, placed[i].y, e.image.width(), e.image.height()}, e.pivot,
                                      e.pixelsPerUnit, placed[i].page));
  }
}

SpriteRef TextureAtlas::Get(std::string_view name) const {
  for (const SpriteRef& s : sprites_)
    if (s->name() == name) return s;
  return nullptr;
}

}  // namespace fl
