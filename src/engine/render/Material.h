#pragma once
// What a renderer draws with: a shader and named texture slots, each with an
// offset and a scale in texture coordinates. The skier's body picks its facing
// by sliding the "_MainTex" offset along a strip of poses; the hat's shader
// shows front and back detail textures through masks at their own offsets.
//
// A material is a value: each renderer owns its own, so changing one skier's
// body never changes another's.

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Sprite.h"

namespace fl {

enum class ShaderKind {
  Sprite,    // texture × tint, premultiplied alpha blending
  Additive,  // texture × tint added to what is behind (sparks, glints)
  Hat,       // "_MainTex" with "_DetailTex" through "_Mask" and "_DetailBackTex" through "_MaskBack"
};

class Material {
 public:
  static constexpr std::string_view MAIN_TEX = "_MainTex";
  static constexpr std::string_view DETAIL_TEX = "_DetailTex";
  static constexpr std::string_view DETAIL_BACK_TEX = "_DetailBackTex";
  static constexpr std::string_view MASK = "_Mask";
  static constexpr std::string_view MASK_BACK = "_MaskBack";

  struct Slot {
    std::string name;
    SpriteRef sprite;
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
  };

  Material() = default;
  explicit Material(ShaderKind shader) : shader_(shader) {}

  ShaderKind shader() const { return shader_; }
  void SetShader(ShaderKind shader) { shader_ = shader; }

  void SetTexture(std::string_view name, SpriteRef sprite);
  void SetTexture(std::string_view name, TexturePtr texture);
  // Null when the slot holds nothing.
  SpriteRef GetTexture(std::string_view name) const;
  bool HasTexture(std::string_view name) const { return GetTexture(name) != nullptr; }

  void SetTextureOffset(std::string_view name, glm::vec2 offset);
  glm::vec2 GetTextureOffset(std::string_view name) const;
  void SetTextureScale(std::string_view name, glm::vec2 scale);
  glm::vec2 GetTextureScale(std::string_view name) const;

  glm::vec2 mainTextureOffset() const { return GetTextureOffset(MAIN_TEX); }
  void SetMainTextureOffset(glm::vec2 o) { SetTextureOffset(MAIN_TEX, o); }
  glm::vec2 mainTextureScale() const { return GetTextureScale(MAIN_TEX); }
  void SetMainTextureScale(glm::vec2 s) { SetTextureScale(MAIN_TEX, s); }

  const std::vector<Slot>& slots() const { return slots_; }
  // A slot by name, or null.
  const Slot* Find(std::string_view name) const;

 private:
  Slot& Get(std::string_view name);

  ShaderKind shader_ = ShaderKind::Sprite;
  std::vector<Slot> slots_;
};

}  // namespace fl
