#pragma once
// A texture: the pixels in memory and, once the renderer has drawn with it, a
// copy on the GPU. Keeping the pixels lets a headless run use the same art and
// lets a new GL context upload it again; a texture that never changes can let
// go of them once uploaded (SetReleasePixelsAfterUpload).
//
// A texture has one or more layers of the same size (a GL array texture).
// The pages of an atlas are the layers of one texture, so sprites from every
// page batch into one draw call however their depths interleave.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace fl {

enum class TextureWrap { Clamp, Repeat };
enum class TextureFilter { Linear, Nearest };

class Texture {
 public:
  Texture(std::string name, Image image, TextureWrap wrap = TextureWrap::Clamp,
          TextureFilter filter = TextureFilter::Linear);
  // Layers of unequal size are padded to the largest (transparent).
  Texture(std::string name, std::vector<Image> layers, TextureWrap wrap = TextureWrap::Clamp,
          TextureFilter filter = TextureFilter::Linear);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> Create(std::string name, Image image, TextureWrap wrap = TextureWrap::Clamp,
                                         TextureFilter filter = TextureFilter::Linear);
  // A 1x1 opaque white texture shared by untextured trails and particles.
  static const std::shared_ptr<Texture>& White();

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int layerCount() const { return static_cast<int>(layers_.size()); }
  // The pixels of a layer; an empty image once they were released after upload.
  const Image& image(int layer = 0) const { return layers_[static_cast<size_t>(layer)]; }
  TextureWrap wrap() const { return wrap_; }
  TextureFilter filter() const { return filter_; }
  // Unique per texture for the life of the program; the batcher keys on it.
  uint64_t id() const { return id_; }

  // Replaces the pixels of a layer (procedural art redrawn); uploaded again on
  // next use. An image of another size is cut or padded to the texture's size.
  void SetImage(Image image, int layer = 0);

  // Binds it as a GL_TEXTURE_2D_ARRAY on the active unit, uploading first if
  // needed; returns the GL name (0 without a context).
  unsigned Bind();
  bool uploaded() const;
  // Frees the pixels in memory as soon as they are on the GPU. A texture that
  // is then needed in a new GL context has nothing to upload and is
  // transparent there (logged).
  void SetReleasePixelsAfterUpload(bool release) { releaseAfterUpload_ = release; }
  bool pixelsReleased() const { return released_; }

 private:
  void Normalise();

  std::string name_;
  std::vector<Image> layers_;
  int width_ = 0;
  int height_ = 0;
  TextureWrap wrap_;
  TextureFilter filter_;
  uint64_t id_;
  unsigned glName_ = 0;
  uint32_t glGeneration_ = 0;
  bool dirty_ = true;
  bool releaseAfterUpload_ = false;
  bool released_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace fl
