#pragma once
// Where a canvas's graphics put their quads: the draw list, the matrix from
// the graphic's object to the canvas's drawing space (screen pixels for a
// screen canvas, world units for one in the world), the alpha of the canvas
// groups above it and the rectangle that masks it (a scroll view's window).

#include <optional>

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"
#include "engine/ui/Rect.h"

namespace fl {

class Texture;

class UiDrawContext {
 public:
  explicit UiDrawContext(DrawList& list) : list_(list) {}

  glm::mat4 toOutput{1.0f};
  float alpha = 1.0f;
  std::optional<Rect> clip;  // in the drawing space
  // Drawing space is screen pixels (a screen canvas): quads that ask for it
  // are moved onto whole pixels.
  bool pixelSpace = false;

  // A quad covering `rect` (in the graphic's local space) showing the part
  // `local` (u0, v0, u1, v1 in 0..1) of the texture rectangle `uvRect`.
  // Cut to the mask when the quad is upright; dropped when wholly outside it.
  // With `snap` an upright quad in screen pixels is moved (never resized) so
  // its corner lands on a whole pixel: glyphs rasterised at their screen size
  // then map texel to pixel and stay sharp, and no edge falls on a pixel's
  // centre, where sampling could pick up the far edge of the glyph.
  void AddQuad(Texture* texture, int layer, const glm::vec4& uvRect, const Rect& rect, const glm::vec4& local,
               const glm::vec4& colour, bool snap = false);

  int quadCount() const { return quads_; }

 private:
  DrawList& list_;
  int quads_ = 0;
};

}  // namespace fl
