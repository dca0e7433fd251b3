/*
 * Turns one rectangle of a graphic into four tinted, textured vertices in the draw list. The
 * corners go through toOutput, may be shifted onto whole pixels, and only then meet the clip
 * rectangle, so the cut works on the positions really drawn. A quad that is invisible, empty or
 * outside the mask returns before it touches the list or the quad count.
 */
#include "engine/ui/UiDrawContext.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace fl {

void UiDrawContext::AddQuad(Texture* texture, int layer, const glm::vec4& uvRect, const Rect& rect,
                            const glm::vec4& local, const glm::vec4& colour, bool snap) {
  glm::vec4 c = colour;
  c.w *= alpha;
  if (c.w <= 0.0f || rect.width == 0.0f || rect.height == 0.0f) return;
  auto at = [&](float x, float y) { return glm::vec2(toOutput * glm::vec4(x, y, 0.0f, 1.0f)); };
  glm::vec2 p[4] = {at(rect.x, rect.y), at(rect.x + rect.width, rect.y),
                    at(rect.x + rect.width, rect.y + rect.height), at(rect.x, rect.y + rect.height)};
  glm::vec2 uv[4] = {{local.x, local.y}, {local.z, local.y}, {local.z, local.w}, {local.x, local.w}};
  // Strict comparisons also rule out mirrored and collapsed quads, so p[0] is the low corner and
  // p[2] the high one, as the cut below assumes.
  const bool upright = p[0].y == p[1].y && p[1].x == p[2].x && p[0].x < p[1].x && p[1].y < p[2].y;
  if (snap && pixelSpace && upright) {
    // One shift serves all four corners, which keeps the size: a corner at (10.4, 20.7) moves
    // everything by (-0.4, +0.3).
    glm::vec2 shift = glm::round(p[0]) - p[0];
    for (glm::vec2& corner : p) corner += shift;
  }

  if (clip) {
    glm::vec2 lo = glm::min(glm::min(p[0], p[1]), glm::min(p[2], p[3]));
    glm::vec2 hi = glm::max(glm::max(p[0], p[1]), glm::max(p[2], p[3]));
    glm::vec2 cmin = clip->min();
    glm::vec2 cmax = clip->max();
    if (hi.x <= cmin.x || lo.x >= cmax.x || hi.y <= cmin.y || lo.y >= cmax.y) return;
    if (upright) {
      // Cut the rectangle and move the texture coordinates with it.
      glm::vec2 nlo = glm::max(lo, cmin);
      glm::vec2 nhi = glm::min(hi, cmax);
      glm::vec2 size = hi - lo;
      // Fractions of the quad left after the cut: x from 0 to 100 with a mask starting at 25 gives
      // t0.x = 0.25, so u starts a quarter of the way along.
      glm::vec2 t0 = (nlo - lo) / size;
      glm::vec2 t1 = (nhi - lo) / size;
      glm::vec2 u0{glm::mix(local.x, local.z, t0.x), glm::mix(local.y, local.w, t0.y)};
      glm::vec2 u1{glm::mix(local.x, local.z, t1.x), glm::mix(local.y, local.w, t1.y)};
      p[0] = nlo;
      p[1] = {nhi.x, nlo.y};
      p[2] = nhi;
      p[3] = {nlo.x, nhi.y};
      uv[0] = u0;
      uv[1] = {u1.x, u0.y};
      uv[2] = u1;
      uv[3] = {u0.x, u1.y};
    }
  }

  DrawVertex* v = list_.AddQuad(BatchKey{ShaderKind::Sprite, texture, nullptr});
  glm::u8vec4 packed = DrawList::PackColour(c);
  auto l = static_cast<float>(layer);
  for (int i = 0; i < 4; ++i) v[i] = DrawVertex{p[i], uv[i], uvRect, l, packed};
  ++quads_;
}

}  // namespace fl
