#pragma once
// An interface image: a sprite drawn into its rectangle, tinted by a colour.
// Tweens fade and tint it by writing `color` directly.
//
// It lives in fl::ui because fl::Image is the renderer's picture in memory;
// game code names it fl::ui::Image.

#include <memory>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

namespace fl {

class Sprite;
using SpriteRef = std::shared_ptr<const Sprite>;

namespace ui {

class Image : public Graphic {
 public:
  Image() = default;
  explicit Image(SpriteRef sprite, glm::vec4 tint = glm::vec4(1.0f)) : sprite(std::move(sprite)) {
    color = tint;
  }

  // No sprite draws a plain rectangle in the colour (panel backings, bars).
  SpriteRef sprite;
  // Filled from the left, 0..1 (rank bars); 1 draws the whole sprite.
  float fillAmount = 1.0f;

  // The sprite's size in pixels, or zero without one, to size an image to its art.
  glm::vec2 NativeSize() const;
  void SetNativeSize();

  void Populate(UiDrawContext& context) override;
};

}  // namespace ui
}  // namespace fl
