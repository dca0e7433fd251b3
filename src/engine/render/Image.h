#pragma once
// A picture in memory: 8-bit RGBA, premultiplied alpha, rows from the top.
// Everything the renderer shows starts as one of these — rasterised SVG art,
// procedural tiles, the placeholder for art that failed to load — and a
// screenshot reads the frame back into one.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace fl {

class Image {
 public:
  Image() = default;
  Image(int width, int height);
  Image(int width, int height, const glm::vec4& straightColour);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& pixels() { return pixels_; }
  uint8_t* data() { return pixels_.data(); }
  const uint8_t* data() const { return pixels_.data(); }

  // Premultiplied bytes of one pixel.
  glm::u8vec4 At(int x, int y) const;
  void Set(int x, int y, glm::u8vec4 premultiplied);
  // Takes a straight (not premultiplied) colour in 0..1 and stores it premultiplied.
  void SetStraight(int x, int y, const glm::vec4& colour);
  void Fill(const glm::vec4& straightColour);

  // Copies `source` into this image with its top-left corner at (x, y); parts
  // outside are cut off.
  void Blit(const Image& source, int x, int y);
  void FlipVertically();

  // The visible stand-in for art that could not be loaded: a magenta square
  // with a dark cross, so a missing file is obvious on screen.
  static Image Placeholder(int size = 32);

  static glm::u8vec4 Premultiply(const glm::vec4& straightColour);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace fl
