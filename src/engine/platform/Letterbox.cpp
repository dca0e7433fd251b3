/*
 * Fits the largest 9:16 rectangle into a drawable area, then uses it to turn window points into
 * picture points, flipping y on the way.
 */
#include "engine/platform/Letterbox.h"

#include <algorithm>

namespace fl {

Letterbox::Letterbox(glm::ivec2 window, glm::ivec2 drawable)
    : window_(glm::max(window, glm::ivec2(1))),
      drawable_(glm::max(drawable, glm::ivec2(1))),
      viewport_(Fit(drawable_)) {}

glm::ivec4 Letterbox::Fit(glm::ivec2 area) {
  // Sides below 1 count as 1. An area of 1920 x 1080 gives w = 1080 * 9 / 16 = 607 (truncated), h
  // = 1080 and x = (1920 - 607) / 2 = 656.
  area = glm::max(area, glm::ivec2(1));
  // Widest picture the height allows, else tallest the width allows.
  int w = area.y * ASPECT_WIDTH / ASPECT_HEIGHT;
  int h = area.y;
  if (w > area.x) {
    w = area.x;
    h = area.x * ASPECT_HEIGHT / ASPECT_WIDTH;
  }
  w = std::max(w, 1);
  h = std::max(h, 1);
  return {(area.x - w) / 2, (area.y - h) / 2, w, h};
}

glm::vec2 Letterbox::WindowToScreen(glm::vec2 p) const {
  glm::vec2 scale = glm::vec2(drawable_) / glm::vec2(window_);
  glm::vec2 d = p * scale;  // drawable pixels, top-left origin
  float fromBottom = static_cast<float>(drawable_.y) - d.y;
  glm::vec2 s(d.x - static_cast<float>(viewport_.x), fromBottom - static_cast<float>(viewport_.y));
  return glm::clamp(s, glm::vec2(0.0f),
                    glm::vec2(static_cast<float>(viewport_.z), static_cast<float>(viewport_.w)));
}

}  // namespace fl
