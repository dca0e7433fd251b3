#pragma once
// An offscreen picture to draw into: a framebuffer with an RGBA colour
// texture. The game draws every frame into one and the window shows it
// letterboxed, which is also how a screenshot can be read back under a
// virtual X server.

#include <cstdint>

#include "engine/render/Image.h"

namespace fl {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)creates the GL objects when the size or the context changed. False without GL.
  bool Ensure(int width, int height);
  void Bind() const;
  void Release();

  int width() const { return width_; }
  int height() const { return height_; }
  unsigned framebuffer() const { return framebuffer_; }
  unsigned colourTexture() const { return texture_; }

  // The pixels, top row first (GL's bottom-up rows flipped).
  Image ReadPixels() const;

 private:
  int width_ = 0;
  int height_ = 0;
  unsigned framebuffer_ = 0;
  unsigned texture_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace fl
