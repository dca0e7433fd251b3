#pragma once
// The geometry of one camera's frame, built on the CPU before anything is
// handed to GL: vertices, indices and the runs of indices (batches) that share
// a shader and a texture. Drawables append to it back to front; consecutive
// pieces with the same key merge into one batch, so one draw call covers every
// sprite of an atlas in a row.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace fl {

struct DrawVertex {
  glm::vec2 position;  // world units (screen pixels for the overlay)
  glm::vec2 local;     // 0..1 across the sprite, after tiling and offset (may leave 0..1 to wrap)
  glm::vec4 rect;      // the sprite's rectangle in the texture (Sprite::uvRect)
  float layer;         // texture layer (atlas page)
  glm::u8vec4 colour;  // straight tint
};

struct BatchKey {
  ShaderKind shader = ShaderKind::Sprite;
  Texture* texture = nullptr;
  // Only for shaders that read more than the main texture (the hat): the
  // material whose slots become the draw's uniforms. Null otherwise.
  const Material* material = nullptr;
  friend bool operator==(const BatchKey&, const BatchKey&) = default;
};

struct DrawBatch {
  BatchKey key;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class DrawList {
 public:
  void Clear();

  // Appends a quad (corners in order bottom-left, bottom-right, top-right,
  // top-left) and returns its four vertices to fill.
  DrawVertex* AddQuad(const BatchKey& key);
  // Appends a ribbon of `points` pairs of vertices (left, right for each
  // point along it) and returns the 2 × points vertices to fill.
  DrawVertex* AddRibbon(const BatchKey& key, int points);
  // A sprite quad from four corners, tinted, with the sprite's full rectangle.
  void AddSprite(const Sprite& sprite, const glm::vec2 corners[4], const glm::vec4& colour,
                 ShaderKind shader = ShaderKind::Sprite);

  const std::vector<DrawVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<DrawBatch>& batches() const { return batches_; }
  int quadCount() const { return quads_; }
  bool empty() const { return indices_.empty(); }

  static glm::u8vec4 PackColour(const glm::vec4& c);

 private:
  void Extend(const BatchKey& key, uint32_t indexCount);

  std::vector<DrawVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<DrawBatch> batches_;
  int quads_ = 0;
};

}  // namespace fl
