/*
 * Finds texture slots by name with a linear search. Setters create a missing slot with no sprite,
 * zero offset and unit scale; getters never create one and answer with those same defaults.
 */
#include "engine/render/Material.h"

namespace fl {

const Material::Slot* Material::Find(std::string_view name) const {
  for (const Slot& s : slots_)
    if (s.name == name) return &s;
  return nullptr;
}

Material::Slot& Material::Get(std::string_view name) {
  for (Slot& s : slots_)
    if (s.name == name) return s;
  slots_.push_back(Slot{std::string(name), nullptr, {0.0f, 0.0f}, {1.0f, 1.0f}});
  // The reference holds only until another slot is added, so the setters use it at once.
  return slots_.back();
}

void Material::SetTexture(std::string_view name, SpriteRef sprite) {
  Get(name).sprite = std::move(sprite);
}

void Material::SetTexture(std::string_view name, TexturePtr texture) {
  // A bare texture is wrapped in a sprite, as slots hold only sprites. Null empties the slot but
  // keeps its offset and scale.
  Get(name).sprite = texture ? Sprite::FromTexture(std::move(texture)) : nullptr;
}

SpriteRef Material::GetTexture(std::string_view name) const {
  const Slot* s = Find(name);
  return s ? s->sprite : nullptr;
}

void Material::SetTextureOffset(std::string_view name, glm::vec2 offset) {
  Get(name).offset = offset;
}

glm::vec2 Material::GetTextureOffset(std::string_view name) const {
  const Slot* s = Find(name);
  return s ? s->offset : glm::vec2(0.0f);
}

void Material::SetTextureScale(std::string_view name, glm::vec2 scale) {
  Get(name).scale = scale;
}

glm::vec2 Material::GetTextureScale(std::string_view name) const {
  const Slot* s = Find(name);
  return s ? s->scale : glm::vec2(1.0f);
}

}  // namespace fl
