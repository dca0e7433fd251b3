/*
 * Stores pixels as tightly packed rows of four bytes, so pixel (x, y) starts at byte (y * width +
 * x) * 4. Float colours are premultiplied on their way in, while Set and Blit store bytes as
 * given. Coordinates outside the picture are harmless: At reads transparent black, Set does
 * nothing and Blit clips.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fl {

namespace {
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

// Negative sizes become 0. The pixel count uses the clamped members, so width_ and height_ must
// stay declared before pixels_. The zero fill means transparent black.
Image::Image(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4u, 0) {}

Image::Image(int width, int height, const glm::vec4& straightColour) : Image(width, height) {
  Fill(straightColour);
}

glm::u8vec4 Image::Premultiply(const glm::vec4& c) {
  // Alpha is clamped before it scales the colour, so no channel ends up above it: (1, 0.5, 0, 0.5)
  // is stored as 128, 64, 0, 128.
  float a = std::clamp(c.w, 0.0f, 1.0f);
  return {ToByte(c.x * a), ToByte(c.y * a), ToByte(c.z * a), ToByte(a)};
}

glm::u8vec4 Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint8_t* p =
      &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u];
  return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, glm::u8vec4 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u];
  p[0] = c.x;
  p[1] = c.y;
  p[2] = c.z;
  p[3] = c.w;
}

void Image::SetStraight(int x, int y, const glm::vec4& colour) {
  Set(x, y, Premultiply(colour));
}

void Image::Fill(const glm::vec4& straightColour) {
  glm::u8vec4 c = Premultiply(straightColour);
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = c.x;
    pixels_[i + 1] = c.y;
    pixels_[i + 2] = c.z;
    pixels_[i + 3] = c.w;
  }
}

void Image::Blit(const Image& source, int x, int y) {
  // Clips the columns: a source 10 wide placed at x = -3 in a target 8 wide gives x0 = 0 and x1 =
  // 7, so seven pixels are copied from source column 3 on.
  int x0 = std::max(x, 0);
  int x1 = std::min(x + source.width_, width_);
  if (x1 <= x0) return;
  for (int row = std::max(y, 0); row < std::min(y + source.height_, height_); ++row) {
    const uint8_t* from = &source.pixels_[(static_cast<size_t>(row - y) * static_cast<size_t>(source.width_) +
                                           static_cast<size_t>(x0 - x)) *
                                          4u];
    uint8_t* to =
        &pixels_[(static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(x0)) * 4u];
    // Whole pixels are replaced, alpha included; nothing is blended.
    std::memcpy(to, from, static_cast<size_t>(x1 - x0) * 4u);
  }
}

void Image::FlipVertically() {
  size_t stride = static_cast<size_t>(width_) * 4u;
  std::vector<uint8_t> tmp(stride);
  // The middle row of an odd height stays put, and a height of 0 skips the loop.
  for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = &pixels_[static_cast<size_t>(top) * stride];
    uint8_t* b = &pixels_[static_cast<size_t>(bottom) * stride];
    std::memcpy(tmp.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, tmp.data(), stride);
  }
}

Image Image::Placeholder(int size) {
  size = std::max(size, 4);
  Image img(size, size, {1.0f, 0.0f, 1.0f, 1.0f});
  int thickness = std::max(1, size / 16);
  for (int i = 0; i < size; ++i) {
    // Strokes are 2 * thickness + 1 pixels wide, 5 at size 32. Near the edges they run past the
    // picture, and Set drops the excess.
    for (int t = -thickness; t <= thickness; ++t) {
      img.Set(i + t, i, {40, 0, 40, 255});
      img.Set(size - 1 - i + t, i, {40, 0, 40, 255});
    }
  }
  return img;
}

}  // namespace fl
