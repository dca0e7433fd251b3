/*
 * Fills images by calling a painter for each pixel, row by row from the top, and wraps the result
 * in a texture or a sprite.
 */
#include "engine/render/ProceduralTexture.h"

namespace fl {

Image ProceduralTexture::Paint(int width, int height, const Painter& painter) {
  Image image(width, height);
  // Calling an empty std::function throws, so the image is returned as constructed.
  if (!painter) return image;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.SetStraight(x, y, painter(x, y));
  return image;
}

SpriteRef ProceduralTexture::CreateSprite(std::string name, int width, int height, const Painter& painter,
                                          float pixelsPerUnit, glm::vec2 pivot, bool repeat) {
  TexturePtr texture =
      Texture::Create(name, Paint(width, height, painter), repeat ? TextureWrap::Repeat : TextureWrap::Clamp);
  return Sprite::FromTexture(std::move(texture), pivot, pixelsPerUnit);
}

void ProceduralTexture::Repaint(Texture& texture, const Painter& painter, int layer) {
  // Painting at the texture's own size makes the new pixels fit the layer.
  texture.SetImage(Paint(texture.width(), texture.height(), painter), layer);
}

}  // namespace fl
