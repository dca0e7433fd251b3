/*
 * Lays timed points behind a moving object and turns them into a ribbon of vertices. LateUpdate
 * sets the clock, drops old points, lays a new one and records the head; Prepare and Draw read
 * that state and leave the points alone, so both work from the same trail. Prepare says whether
 * there is enough to draw and how far it reaches, and Draw writes two vertices for each point it
 * keeps.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace fl {

void TrailRenderer::OnEnable() {
  now_ = Time::timeAsDouble();
}

void TrailRenderer::Expire(double now) {
  if (time < 0.0f) {
    points_.clear();
    return;
  }
  // Points are laid in time order, so the expired ones are a run at the front. With time 1 and now
  // 10, a point from 8.5 goes and one from 9.0 stays.
  auto firstLive = std::find_if(points_.begin(), points_.end(),
                                [&](const Point& p) { return now - p.time <= static_cast<double>(time); });
  points_.erase(points_.begin(), firstLive);
}

void TrailRenderer::LateUpdate() {
  if (Engine::NothingDrawn()) return;
  // Kept for Draw, which measures ages from the same instant the points were expired at.
  now_ = Time::timeAsDouble();
  Expire(now_);
  glm::vec3 here = transform().position();
  if (emitting && time >= 0.0f) {
    if (points_.empty() ||
        glm::distance(glm::vec2(points_.back().position), glm::vec2(here)) >= minVertexDistance)
      points_.push_back(Point{here, now_});
  }
  // While laying, the ribbon reaches to where the object is now.
  headLive_ = emitting && time >= 0.0f && !points_.empty();
  head_ = here;
}

bool TrailRenderer::Prepare(WorldRect& bounds) {
  // The live head counts as a point, so one laid point and the head are enough for a ribbon.
  size_t count = points_.size() + (headLive_ ? 1 : 0);
  if (count < 2 || time <= 0.0f) return false;
  // Draw moves the vertices sideways by half the width, so the bounds grow by half the larger one.
  float pad = std::max(startWidth, endWidth) * 0.5f;
  glm::vec2 lo(points_.front().position), hi(points_.front().position);
  for (const Point& p : points_) {
    lo = glm::min(lo, glm::vec2(p.position));
    hi = glm::max(hi, glm::vec2(p.position));
  }
  if (headLive_) {
    lo = glm::min(lo, glm::vec2(head_ + headOffset_));
    hi = glm::max(hi, glm::vec2(head_ + headOffset_));
  }
  bounds.min = lo - pad;
  bounds.max = hi + pad;
  return true;
}

void TrailRenderer::Draw(DrawList& list) {
  // Newest first: the head is u = 0.
  std::vector<glm::vec2>& pos = scratchPositions_;
  std::vector<float>& age = scratchAges_;
  pos.clear();
  age.clear();
  if (headLive_) {
    pos.push_back(glm::vec2(head_ + headOffset_));
    age.push_back(0.0f);
  }
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
    glm::vec2 p(it->position);
    if (!pos.empty() && glm::distance(pos.back(), p) < 1e-5f) continue;
    // A point laid at the step pose lies ahead of a head drawn behind it: the drawn head stands for it.
    if (headLive_ && glm::distance(glm::vec2(head_), p) < 1e-5f) continue;
    pos.push_back(p);
    age.push_back(static_cast<float>(now_ - it->time));
  }
  int n = static_cast<int>(pos.size());
  // Merging can leave one point where Prepare counted two, as when the object still stands on its
  // first point. The division by n - 1 below needs at least two.
  if (n < 2) return;

  const Material::Slot* main = material_.Find(Material::MAIN_TEX);
  const Sprite* tex = main && main->sprite ? main->sprite.get() : nullptr;
  if (tex == nullptr) {
    static const SpriteRef WHITE = Sprite::FromTexture(Texture::White());
    tex = WHITE.get();
  }
  ShaderKind shader = material_.shader() == ShaderKind::Hat ? ShaderKind::Sprite : material_.shader();
  DrawVertex* v = list.AddRibbon(BatchKey{shader, tex->texture().get(), nullptr}, n);
  glm::vec4 rect = tex->uvRect();
  auto layer = static_cast<float>(tex->layer());
  for (int i = 0; i < n; ++i) {
    // The ends use their one neighbour; points between use the line from the previous to the next,
    // so both edges turn evenly at a bend.
    glm::vec2 dir = i == 0 ? pos[1] - pos[0] : (i == n - 1 ? pos[i] - pos[i - 1] : pos[i + 1] - pos[i - 1]);
    float len = glm::length(dir);
    // A path that doubles back (A, B, A) gives a zero direction at B, which cannot be normalised.
    glm::vec2 side = len > 1e-6f ? glm::vec2(-dir.y, dir.x) / len : glm::vec2(1.0f, 0.0f);
    // Width and colour follow age, while u follows the point's index. At age 0.5 with time 2, f is
    // 0.25, so widths 0.2 to 0.4 give 0.25 here.
    float f = time > 0.0f ? std::clamp(age[static_cast<size_t>(i)] / time, 0.0f, 1.0f) : 1.0f;
    float half = (startWidth + (endWidth - startWidth) * f) * 0.5f;
    glm::u8vec4 c = DrawList::PackColour(startColor + (endColor - startColor) * f);
    float u = static_cast<float>(i) / static_cast<float>(n - 1);
    v[i * 2] = DrawVertex{pos[static_cast<size_t>(i)] + side * half, {u, 1.0f}, rect, layer, c};
    v[i * 2 + 1] = DrawVertex{pos[static_cast<size_t>(i)] - side * half, {u, 0.0f}, rect, layer, c};
  }
}

}  // namespace fl
