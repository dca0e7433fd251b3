/*
 * Keeps a texture's layers at one common size and copies them to a GL array texture when it is
 * bound. Construction and SetImage touch memory alone; Bind creates the GL name and uploads
 * whenever dirty_ is set. The context generation stored with the name tells whether that name
 * still belongs to the current context. After an upload the pixels may be freed, and released_
 * records that for later calls.
 */
#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace fl {

namespace {
// Counts up from 1 and does not reuse an id when a texture is destroyed.
uint64_t NextTextureId() {
  static uint64_t next = 1;
  return next++;
}
}  // namespace

Texture::Texture(std::string name, Image image, TextureWrap wrap, TextureFilter filter)
    : name_(std::move(name)), wrap_(wrap), filter_(filter), id_(NextTextureId()) {
  layers_.push_back(std::move(image));
  Normalise();
}

Texture::Texture(std::string name, std::vector<Image> layers, TextureWrap wrap, TextureFilter filter)
    : name_(std::move(name)), layers_(std::move(layers)), wrap_(wrap), filter_(filter), id_(NextTextureId()) {
  Normalise();
}

Texture::~Texture() {
  // A name from an earlier context is left alone: in the current one the same number could belong
  // to another texture.
  if (glName_ != 0 && glGeneration_ == Gl::generation()) glDeleteTextures(1, &glName_);
}

// Makes every layer as wide as the widest and as high as the highest: 64x32 and 48x48 both become
// 64x48. GL needs this, since the layers of an array texture share one size.
void Texture::Normalise() {
  // Guarantees at least one layer, which Sprite relies on when it clamps its layer to layerCount()
  // - 1.
  if (layers_.empty()) layers_.emplace_back();
  width_ = 0;
  height_ = 0;
  for (const Image& l : layers_) {
    width_ = std::max(width_, l.width());
    height_ = std::max(height_, l.height());
  }
  // With nothing but empty images the size becomes 1x1, so later divisions and uploads have a
  // nonzero size.
  if (width_ == 0 || height_ == 0) {
    width_ = height_ = 1;
  }
  for (Image& l : layers_) {
    if (l.width() != width_ || l.height() != height_) {
      Image padded(width_, height_);
      padded.Blit(l, 0, 0);
      l = std::move(padded);
    }
  }
}

std::shared_ptr<Texture> Texture::Create(std::string name, Image image, TextureWrap wrap,
                                         TextureFilter filter) {
  return std::make_shared<Texture>(std::move(name), std::move(image), wrap, filter);
}

// Created on the first call; later calls return the same texture.
const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> white = Create("white", Image(1, 1, {1, 1, 1, 1}));
  return white;
}

// The texture's size stays fixed, because sprites have already worked out their coordinates from
// it. A layer out of range is ignored.
void Texture::SetImage(Image image, int layer) {
  if (layer < 0 || layer >= layerCount()) return;
  if (image.width() != width_ || image.height() != height_) {
    Image fitted(width_, height_);
    fitted.Blit(image, 0, 0);
    image = std::move(fitted);
  }
  if (released_) {
    // New pixels for one layer: the others are gone, so they start transparent.
    for (Image& l : layers_)
      if (l.empty()) l = Image(width_, height_);
    released_ = false;
  }
  layers_[static_cast<size_t>(layer)] = std::move(image);
  dirty_ = true;
}

// False again after SetImage or a change of context, until the next Bind.
bool Texture::uploaded() const {
  return glName_ != 0 && glGeneration_ == Gl::generation() && !dirty_;
}

// Needs a current GL context and leaves the texture bound. The order matters: a stale name is
// dropped first, then a name is made if there is none, and the upload goes to the bound texture.
unsigned Texture::Bind() {
  if (!Gl::available()) return 0;
  if (glGeneration_ != Gl::generation()) {
    // Made in a context that is gone: the old name means nothing now.
    glName_ = 0;
    dirty_ = true;
  }
  if (glName_ == 0) {
    glGenTextures(1, &glName_);
    glGeneration_ = Gl::generation();
    dirty_ = true;
  }
  glBindTexture(GL_TEXTURE_2D_ARRAY, glName_);
  if (dirty_) {
    GLint filter = filter_ == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
    // Tiling is done in the shader inside the sprite's rectangle (so tiled art
    // can live in an atlas); the GL wrap only matters at the texture's edge.
    GLint wrap = wrap_ == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Only level 0 is uploaded, so the minifying filter must be one without mipmaps, or GL would
    // treat the texture as incomplete.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, wrap);
    // Rows are tightly packed. This setting belongs to the context, not the texture, so it stays
    // in force after Bind returns.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (released_)
      Log::ErrorF(
          "Texture \"{}\" is needed again in a new GL context, but its pixels were freed after "
          "their first upload; it is transparent",
          name_);
    if (layerCount() == 1 && !layers_[0].empty()) {
      // One call, and no blank storage made first only to be overwritten.
      glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, width_, height_, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   layers_[0].data());
    } else {
      // The null pointer reserves storage for all layers at once; the loop then fills them one by
      // one.
      glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, width_, height_, layerCount(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);
      for (int i = 0; i < layerCount(); ++i) {
        const Image& l = layers_[static_cast<size_t>(i)];
        if (l.empty()) continue;
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, i, width_, height_, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        l.data());
      }
    }
    dirty_ = false;
    // Freed only after the upload calls, which have copied the data by the time they return. The
    // emptied images stay in the list, so layerCount() and the stored width and height do not
    // change.
    if (releaseAfterUpload_ && !released_) {
      for (Image& l : layers_) l = Image();
      released_ = true;
    }
  }
  return glName_;
}

}  // namespace fl
