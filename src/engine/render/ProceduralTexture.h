#pragma once
// Art made in code, for things that come in many variants (cliff tiles, snow
// speckle): a painter function gives the colour of each pixel and the result
// becomes an image for an atlas, or a sprite of its own.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace fl {

class ProceduralTexture {
 public:
  // Straight (not premultiplied) RGBA in 0..1 for pixel (x, y), y from the top.
  using Painter = std::function<glm::vec4(int x, int y)>;

  static Image Paint(int width, int height, const Painter& painter);
  // A sprite on a texture of its own. With `repeat` the texture tiles at its edges.
  static SpriteRef CreateSprite(std::string name, int width, int height, const Painter& painter,
                                float pixelsPerUnit = 100.0f, glm::vec2 pivot = {0.5f, 0.5f},
                                bool repeat = false);
  // Redraws the pixels of a texture made here (or any texture) in place.
  static void Repaint(Texture& texture, const Painter& painter, int layer = 0);
};

}  // namespace fl
