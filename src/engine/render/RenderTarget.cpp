/*
 * Owns one framebuffer and its colour texture, made on demand by Ensure for a given size and GL
 * context. generation_ records which context the names belong to, with 0 for none, and both Ensure
 * and Release decide by it. Ensure has to succeed before Bind or ReadPixels has a picture to work
 * on.
 */
#include "engine/render/RenderTarget.h"

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace fl {

RenderTarget::~RenderTarget() {
  Release();
}

void RenderTarget::Release() {
  // Names from an earlier context are only forgotten: in the current one the same numbers may
  // belong to other objects.
  if (generation_ == Gl::generation() && generation_ != 0) {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
  }
  framebuffer_ = texture_ = 0;
  width_ = height_ = 0;
  generation_ = 0;
}

bool RenderTarget::Ensure(int width, int height) {
  if (!Gl::available()) return false;
  if (generation_ == Gl::generation() && width == width_ && height == height_ && framebuffer_ != 0)
    return true;
  Release();
  generation_ = Gl::generation();
  width_ = width;
  height_ = height;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // No mipmaps are made, and GL's default minifying filter would need them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &framebuffer_);
  // Left bound after creation but not on the early return above, so callers Bind before drawing.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::ErrorF("Offscreen target {}x{} is incomplete (0x{:04x})", width, height,
                static_cast<unsigned>(status));
    // This also zeroes the size and generation, so the next Ensure tries again.
    Release();
    return false;
  }
  return true;
}

void RenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
}

Image RenderTarget::ReadPixels() const {
  Image img(width_, height_);
  if (framebuffer_ == 0 || !Gl::available()) return img;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, img.data());
  img.FlipVertically();
  return img;
}

}  // namespace fl
