/*
 * Turns a pixel rectangle of a texture into the world size and texture coordinates used for
 * drawing, working both out once in the constructor. Create and FromTexture end in that
 * constructor and hand out shared, read-only sprites.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace fl {

// The layer clamp reads texture_, not the moved-from parameter, so texture_ has to stay declared
// before layer_. A null texture becomes the white one, and a pixelsPerUnit of zero or less becomes
// 100.
Sprite::Sprite(std::string name, TexturePtr texture, glm::ivec4 rect, glm::vec2 pivot, float pixelsPerUnit,
               int layer)
    : name_(std::move(name)),
      texture_(texture ? std::move(texture) : Texture::White()),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f),
      layer_(std::clamp(layer, 0, texture_->layerCount() - 1)) {
  size_ = glm::vec2(static_cast<float>(rect_.z), static_cast<float>(rect_.w)) / pixelsPerUnit_;
  float tw = static_cast<float>(std::max(texture_->width(), 1));
  float th = static_cast<float>(std::max(texture_->height(), 1));
  // Starts at the rectangle's bottom edge and steps up: y 32 and height 64 in a 128-pixel texture
  // give v 0.75 and step -0.5.
  uvRect_ = {static_cast<float>(rect_.x) / tw, static_cast<float>(rect_.y + rect_.w) / th,
             static_cast<float>(rect_.z) / tw, -static_cast<float>(rect_.w) / th};
}

SpriteRef Sprite::Create(std::string name, TexturePtr texture, glm::ivec4 rect, glm::vec2 pivot,
                         float pixelsPerUnit, int layer) {
  return std::make_shared<const Sprite>(std::move(name), std::move(texture), rect, pivot, pixelsPerUnit,
                                        layer);
}

SpriteRef Sprite::FromTexture(TexturePtr texture, glm::vec2 pivot, float pixelsPerUnit) {
  if (!texture) texture = Texture::White();
  // The name is copied out first because the texture is moved away in the call below.
  std::string name = texture->name();
  glm::ivec4 rect{0, 0, texture->width(), texture->height()};
  return Create(std::move(name), std::move(texture), rect, pivot, pixelsPerUnit);
}

}  // namespace fl
