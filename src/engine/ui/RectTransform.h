#pragma once
// The rectangle of a widget, laid out inside its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle (0,0 bottom-left, 1,1
// top-right). With both anchors at one point the widget keeps its size and
// sits at anchoredPosition from that point; with anchors apart it stretches
// with its parent, and sizeDelta is how much larger than the anchored area it
// is. The pivot (0..1 across the widget) is the point that anchoredPosition
// places, and the point it scales and turns about.
//
// The object's Transform carries the result: its local position is the
// pivot's place in the parent's rectangle and its local scale scales the
// widget. Something that moves the Transform directly (a tween sliding a
// panel in) is read back into anchoredPosition at the next layout, so both
// ways of moving a widget agree.

#include <array>
#include <bit>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace fl {

class RectTransform : public Component {
 public:
  ~RectTransform() override;
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // Both anchors at one point.
  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Stretches over the whole parent with the given margins (left, bottom, right, top).
  void Stretch(glm::vec4 margins = glm::vec4(0.0f));

  // The parent's rectangle in the parent's local space; a widget whose parent
  // has no rectangle (the canvas root) lays out against its own size.
  RectTransform* parentRect() const;

  // The rectangle in this object's local space: its corner relative to the pivot.
  Rect rect() const;
  // Width and height along the local axes.
  glm::vec2 size() const { return rect().size(); }
  // Sets the size along one axis whatever the anchors are.
  void SetSize(glm::vec2 size);
  void SetWidth(float width) { SetSize({width, size().y}); }
  void SetHeight(float height) { SetSize({size().x, height}); }

  // Writes the layout into the Transform (local x, y; z and scale untouched)
  // for this widget and every widget under it. The canvas runs it each frame
  // before it draws or takes touches. Each widget's rectangle is worked out
  // once on the way down and handed to its children, and a widget whose
  // place comes out where it already stands leaves its Transform alone, so
  // a still interface costs a walk over its widgets and nothing else.
  void UpdateLayout();
  void UpdateLayoutRecursive();

  // Corners in world space, anticlockwise from the bottom-left. For a screen
  // canvas world space is screen pixels.
  std::array<glm::vec3, 4> GetWorldCorners() const;
  // The bounding rectangle of the world corners.
  Rect WorldRect() const;
  // The rectangle in the space of the root widget (the canvas), with every
  // scale on the way applied.
  Rect CanvasRect() const;
  // The top-most widget above this one (itself when it has no widget parent).
  RectTransform& RootRect();

 private:
  friend class Canvas;
  glm::vec2 PivotInParent() const;
  // The layout against the parent's rectangle (null: no parent widget); the widget's own rectangle.
  Rect LayOut(const Rect* parent);
  void LayOutTree(const Rect* parent);

  // What the last layout was worked out from: the five fields and the parent's rectangle, bit for bit.
  // With them unchanged and the Transform still where that layout put it, the layout comes out the
  // same, and the rectangle it gave is handed on without working anything out.
  static uint64_t Bits(const glm::vec2& v) { return std::bit_cast<uint64_t>(v); }
  static uint64_t Bits(float x, float y) { return Bits(glm::vec2(x, y)); }
  bool SameInputs(const Rect* parent) const {
    if (parentWasThere_ != (parent != nullptr)) return false;
    if (parent != nullptr && (Bits(parent->x, parent->y) != parentSeen_[0] ||
                              Bits(parent->width, parent->height) != parentSeen_[1]))
      return false;
    return Bits(anchorMin) == fieldsSeen_[0] && Bits(anchorMax) == fieldsSeen_[1] &&
           Bits(pivot) == fieldsSeen_[2] && Bits(anchoredPosition) == fieldsSeen_[3] &&
           Bits(sizeDelta) == fieldsSeen_[4];
  }
  // Whether a layout against `parent` would come out as the last one did (`t` is this widget's Transform),
  // without working it out; the canvas asks it of each widget every frame.
  bool Unchanged(const Rect* parent, const Transform& t) const {
    const glm::vec3& local = t.localPosition();
    return applied_ && local.x == appliedPosition_.x && local.y == appliedPosition_.y && SameInputs(parent);
  }
  void KeepInputs(const Rect* parent);

  // Where layout last put the Transform; a different value means something
  // else moved it.
  glm::vec2 appliedPosition_{0.0f};
  bool applied_ = false;
  uint64_t fieldsSeen_[5] = {};  // anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta
  uint64_t parentSeen_[2] = {};  // the parent's corner and size
  bool parentWasThere_ = false;
  Rect laidOut_{};
};

}  // namespace fl
