#pragma once
// Probes of a screenshot for the picture tests: how many pixels near a point or in a box are close to a
// colour, how much dark or white there is in a box (text and panels), and the script file a game plays.
// Points and boxes are pixels from the top-left; a box's end is exclusive.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/render/Image.h"

namespace fl::test {

inline bool Near(const glm::u8vec4& pixel, glm::ivec3 colour, int tolerance) {
  const glm::ivec3 c = glm::ivec3(glm::ivec4(pixel));
  return std::abs(c.x - colour.x) <= tolerance && std::abs(c.y - colour.y) <= tolerance &&
         std::abs(c.z - colour.z) <= tolerance;
}

// Pixels within `radius` of `at` (a square) close to `colour`; those off the picture do not count.
inline int CountNear(const Image& img, glm::ivec2 at, int radius, glm::ivec3 colour, int tolerance) {
  int n = 0;
  for (int y = at.y - radius; y <= at.y + radius; ++y)
    for (int x = at.x - radius; x <= at.x + radius; ++x) {
      if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) continue;
      n += Near(img.At(x, y), colour, tolerance) ? 1 : 0;
    }
  return n;
}

// Pixels in the box from `from` to `to` close to `colour`.
inline int CountIn(const Image& img, glm::ivec2 from, glm::ivec2 to, glm::ivec3 colour, int tolerance) {
  int n = 0;
  for (int y = from.y; y < to.y; ++y)
    for (int x = from.x; x < to.x; ++x) n += Near(img.At(x, y), colour, tolerance) ? 1 : 0;
  return n;
}

// Pixels darker than `level` on all three channels in a box: dark panels and text.
inline int Dark(const Image& img, glm::ivec2 from, glm::ivec2 to, int level = 60) {
  int n = 0;
  for (int y = from.y; y < to.y; ++y)
    for (int x = from.x; x < to.x; ++x) {
      const glm::u8vec4 c = img.At(x, y);
      n += c.x < level && c.y < level && c.z < level ? 1 : 0;
    }
  return n;
}

// Pixels brighter than `level` on all three channels in a box: white text.
inline int White(const Image& img, glm::ivec2 from, glm::ivec2 to, int level = 235) {
  int n = 0;
  for (int y = from.y; y < to.y; ++y)
    for (int x = from.x; x < to.x; ++x) {
      const glm::u8vec4 c = img.At(x, y);
      n += c.x > level && c.y > level && c.z > level ? 1 : 0;
    }
  return n;
}

inline void WriteScript(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

}  // namespace fl::test
