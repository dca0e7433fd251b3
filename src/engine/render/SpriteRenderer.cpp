/*
 * Places a sprite's quad in the world, then writes it to a draw list. Prepare has to run first: it
 * works out the four corners and picks the picture, and Draw reads both back from the object. The
 * sprite and the material's main texture each stand in for the other when one is missing.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace fl {

// Falls back to the main texture's sprite just as Prepare does for the quad's shape. The absolute
// value keeps the size positive under a negative scale.
glm::vec2 SpriteRenderer::worldSize() const {
  const Sprite* s = sprite.get();
  if (s == nullptr) {
    if (const Material::Slot* main = material_.Find(Material::MAIN_TEX)) s = main->sprite.get();
  }
  if (s == nullptr) return glm::vec2(0.0f);
  glm::vec3 scale = transform().lossyScale();
  return s->size() * glm::abs(glm::vec2(scale.x, scale.y));
}

bool SpriteRenderer::Prepare(WorldRect& bounds) {
  const Material::Slot* main = material_.Find(Material::MAIN_TEX);
  const Sprite* shape = sprite ? sprite.get() : (main ? main->sprite.get() : nullptr);
  // A borrowed pointer, kept for Draw: the sprite or material slot that owns it must not be
  // replaced in between.
  shown_ = (main && main->sprite) ? main->sprite.get() : sprite.get();
  if (shape == nullptr || shown_ == nullptr || color.w <= 0.0f) return false;

  glm::vec2 size = shape->size();
  // The pivot lands on the local origin: size (2, 4) with pivot (0.5, 0) gives corners (-1, 0) and
  // (1, 4).
  glm::vec2 lo = -shape->pivot() * size;
  glm::vec2 hi = lo + size;
  // Mirroring turns the quad about the object's origin, as the skier's parts expect.
  if (flipX) {
    // Negating both ends swaps left and right, so -0.5 and 1.5 become 0.5 and -1.5. The corner
    // order is kept, which is what mirrors the picture in Draw.
    lo.x = -lo.x;
    hi.x = -hi.x;
  }
  if (flipY) {
    lo.y = -lo.y;
    hi.y = -hi.y;
  }
  const glm::mat4& m = transform().localToWorldMatrix();
  const glm::vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  for (int i = 0; i < 4; ++i) {
    glm::vec4 w = m * glm::vec4(local[i], 0.0f, 1.0f);
    corners_[i] = glm::vec2(w);
  }
  // All four corners are compared, since rotation or mirroring can make any of them the extreme
  // one.
  bounds.min = glm::min(glm::min(corners_[0], corners_[1]), glm::min(corners_[2], corners_[3]));
  bounds.max = glm::max(glm::max(corners_[0], corners_[1]), glm::max(corners_[2], corners_[3]));
  return true;
}

void SpriteRenderer::Draw(DrawList& list) {
  if (shown_ == nullptr) return;
  ShaderKind shader = material_.shader();
  // The material's address joins the key just for Hat, so hats with different materials get
  // different keys, while other quads match on shader and texture alone.
  BatchKey key{shader, shown_->texture().get(), shader == ShaderKind::Hat ? &material_ : nullptr};
  DrawVertex* v = list.AddQuad(key);
  glm::vec2 offset(0.0f), scale(1.0f);
  if (shader != ShaderKind::Hat) {
    // The hat's shader applies each slot's own offset; others take the main texture's here.
    offset = material_.GetTextureOffset(Material::MAIN_TEX);
    scale = material_.GetTextureScale(Material::MAIN_TEX);
  }
  // Same corner order as corners_. With scale 2 and offset 0.5 a side runs from 0.5 to 2.5, which
  // is two repeats of the picture.
  static const glm::vec2 UNIT[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  glm::u8vec4 c = DrawList::PackColour(color);
  glm::vec4 rect = shown_->uvRect();
  auto layer = static_cast<float>(shown_->layer());
  for (int i = 0; i < 4; ++i) {
    // The corners were mirrored already, so the picture mirrors with them.
    v[i] = DrawVertex{corners_[i], UNIT[i] * scale + offset, rect, layer, c};
  }
}

}  // namespace fl
