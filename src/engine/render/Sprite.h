#pragma once
// A sprite: a rectangle of a texture (often an atlas page), the pivot it turns
// about and how many texture pixels make one world unit.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace fl {

class Sprite {
 public:
  // rect: x, y from the top-left of the texture, width, height, in pixels.
  // pivot: 0..1 across the rectangle from its bottom-left corner.
  Sprite(std::string name, TexturePtr texture, glm::ivec4 rect, glm::vec2 pivot, float pixelsPerUnit,
         int layer = 0);

  static std::shared_ptr<const Sprite> Create(std::string name, TexturePtr texture, glm::ivec4 rect,
                                              glm::vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                              int layer = 0);
  // The whole texture as one sprite.
  static std::shared_ptr<const Sprite> FromTexture(TexturePtr texture, glm::vec2 pivot = {0.5f, 0.5f},
                                                   float pixelsPerUnit = 100.0f);

  const std::string& name() const { return name_; }
  const TexturePtr& texture() const { return texture_; }
  glm::ivec4 rect() const { return rect_; }
  // Which layer (atlas page) of the texture holds the rectangle.
  int layer() const { return layer_; }
  glm::vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Size in world units.
  glm::vec2 size() const { return size_; }
  // Where the rectangle lies in texture coordinates: (u, v) of its bottom-left
  // corner and the step to its top-right (v runs down the image, so the step
  // in v is negative).
  glm::vec4 uvRect() const { return uvRect_; }

 private:
  std::string name_;
  TexturePtr texture_;
  glm::ivec4 rect_;
  glm::vec2 pivot_;
  float pixelsPerUnit_;
  int layer_;
  glm::vec2 size_;
  glm::vec4 uvRect_;
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace fl
