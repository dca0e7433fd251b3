#pragma once
// Probes of a screenshot for the picture tests: how many pixels near a point or in a box are close to a
// colour, how much dark or white there is in a box (text and panels), where a camera draws a point or a
// sprite, and the script file a game plays.
// Points and boxes are pixels from the top-left; a box's end is exclusive.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/StepInterpolation.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"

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

// A box of pixels from the top-left, its end exclusive.
struct Box {
  int x0, y0, x1, y1;
};

// The box cut to a picture of `width` x `height`.
inline Box Clip(Box b, int width, int height) {
  return {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, width), std::min(b.y1, height)};
}

// The pixel (from the top-left of a screen `height` tall) where `camera` draws a world point: the camera
// is drawn between its steps.
inline glm::ivec2 DrawnPixel(const Camera& camera, glm::vec3 world, int height) {
  const StepInterpolation* i = camera.gameObject().GetComponentInParent<StepInterpolation>();
  const glm::vec3 shift = i != nullptr ? i->renderOffset() : glm::vec3(0.0f);
  const glm::vec3 s = camera.WorldToScreenPoint(world - shift);
  return {static_cast<int>(std::floor(s.x)), height - 1 - static_cast<int>(std::floor(s.y))};
}

// The screen box a sprite renderer's picture covers.
inline Box DrawnBox(const Camera& camera, const SpriteRenderer& r, int height) {
  const glm::vec3 p = r.transform().position();
  const glm::vec2 size = r.sprite->size() * glm::vec2(std::abs(r.transform().lossyScale().x),
                                                      std::abs(r.transform().lossyScale().y));
  const glm::vec2 pivot = r.sprite->pivot();
  const glm::ivec2 a =
      DrawnPixel(camera, p + glm::vec3(-pivot.x * size.x, (1.0f - pivot.y) * size.y, 0.0f), height);
  const glm::ivec2 b =
      DrawnPixel(camera, p + glm::vec3((1.0f - pivot.x) * size.x, -pivot.y * size.y, 0.0f), height);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

inline void WriteScript(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

}  // namespace fl::test
