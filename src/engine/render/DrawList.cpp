/*
 * Packs quads and ribbons into one vertex array and one index array, while the batch list marks
 * runs of those indices. Every append goes through Extend before it adds its own indices, then
 * hands back a pointer into the vertex array for the caller to fill. That pointer holds only until
 * the next append, which may move the array.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace fl {

void DrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  quads_ = 0;
}

glm::u8vec4 DrawList::PackColour(const glm::vec4& c) {
  auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {b(c.x), b(c.y), b(c.z), b(c.w)};
}

void DrawList::Extend(const BatchKey& key, uint32_t indexCount) {
  // Only the last batch is compared, which preserves the back-to-front order: keys A, B, A make
  // three batches. The new batch starts at the present index count, so this must run before the
  // indices are inserted.
  if (batches_.empty() || !(batches_.back().key == key))
    batches_.push_back(DrawBatch{key, static_cast<uint32_t>(indices_.size()), 0});
  batches_.back().indexCount += indexCount;
}

DrawVertex* DrawList::AddQuad(const BatchKey& key) {
  Extend(key, 6);
  auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.resize(vertices_.size() + 4);
  const uint32_t idx[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
  indices_.insert(indices_.end(), idx, idx + 6);
  ++quads_;
  return &vertices_[base];
}

DrawVertex* DrawList::AddRibbon(const BatchKey& key, int points) {
  // A single point has no segment; callers must expect null.
  if (points < 2) return nullptr;
  auto segments = static_cast<uint32_t>(points - 1);
  Extend(key, segments * 6);
  auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.resize(vertices_.size() + static_cast<size_t>(points) * 2);
  for (uint32_t s = 0; s < segments; ++s) {
    // Neighbouring segments share a pair of vertices: three points make 6 vertices and 12 indices,
    // the second segment using 2, 3, 5, 5, 4, 2.
    uint32_t a = base + s * 2;  // left, right of this point; a + 2, a + 3 of the next
    const uint32_t idx[6] = {a, a + 1, a + 3, a + 3, a + 2, a};
    indices_.insert(indices_.end(), idx, idx + 6);
  }
  return &vertices_[base];
}

void DrawList::AddSprite(const Sprite& sprite, const glm::vec2 corners[4], const glm::vec4& colour,
                         ShaderKind shader) {
  DrawVertex* v = AddQuad(BatchKey{shader, sprite.texture().get(), nullptr});
  static const glm::vec2 LOCAL[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  glm::u8vec4 c = PackColour(colour);
  // The layer travels in the vertices, not the key, so sprites on different layers of one texture
  // still merge.
  auto layer = static_cast<float>(sprite.layer());
  for (int i = 0; i < 4; ++i) v[i] = DrawVertex{corners[i], LOCAL[i], sprite.uvRect(), layer, c};
}

}  // namespace fl
