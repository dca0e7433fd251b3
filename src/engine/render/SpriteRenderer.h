#pragma once
// Shows a sprite on its scene object: tinted, optionally mirrored, sorted with
// everything else by depth and sorting order.
//
// What is drawn is the material's "_MainTex" when one is set (the skier's body
// strip, a tiled background), else `sprite`. The quad's size and pivot come
// from `sprite`, or from the main texture when there is no sprite. The main
// texture's scale and offset tile and slide the picture inside the quad; the
// hat's shader reads its other slots.

#include <glm/glm.hpp>

#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace fl {

class SpriteRenderer : public Drawable {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(SpriteRef s) : sprite(std::move(s)) {}

  SpriteRef sprite;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  bool flipX = false;
  bool flipY = false;

  void SetTexture(std::string_view name, SpriteRef s) { material_.SetTexture(name, std::move(s)); }
  void SetTexture(std::string_view name, TexturePtr t) { material_.SetTexture(name, std::move(t)); }
  void SetTextureOffset(std::string_view name, glm::vec2 o) { material_.SetTextureOffset(name, o); }
  glm::vec2 GetTextureOffset(std::string_view name) const { return material_.GetTextureOffset(name); }

  // The sprite's size in world units times the object's scale (zero with no sprite).
  glm::vec2 worldSize() const;

  bool Prepare(WorldRect& bounds) override;
  void Draw(DrawList& list) override;

  // The four corners of the last Prepare, bottom-left first, counter-clockwise.
  const glm::vec2* corners() const { return corners_; }

 private:
  glm::vec2 corners_[4];
  const Sprite* shown_ = nullptr;
};

}  // namespace fl
