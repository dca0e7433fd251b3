#pragma once
// An interface image: a sprite drawn into its rectangle, tinted by a colour.
// Tweens fade and tint it by writing `color` directly.
//
// It lives in fl::ui because fl::Image is the renderer's picture in memory;
// game code names it fl::ui::Image.

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace fl {

class Sprite;
using SpriteRef = std::shared_ptr<const Sprite>;

namespace ui {

class Image : public Component {
 public:
  Image() = default;
  explicit Image(SpriteRef sprite, glm::vec4 color = glm::vec4(1.0f))
      : sprite(std::move(sprite)), color(color) {}

  // No sprite draws a plain rectangle in the colour (panel backings, bars).
  SpriteRef sprite;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  // Whether a touch on it is caught (a purely decorative image lets touches through).
  bool raycastTarget = true;
  // Horizontal fill from the left, 0..1 (rank bars); 1 draws the whole sprite.
  float fillAmount = 1.0f;
};

}  // namespace ui
}  // namespace fl
