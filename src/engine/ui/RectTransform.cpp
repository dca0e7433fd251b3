/*
 * Works out a widget's rectangle from its anchors, pivot, position and size, and writes the
 * pivot's place into the Transform. rect() and SetSize read the fields up the chain of parents, so
 * they hold before any layout has run. LayOut is the step that moves the Transform, and LayOutTree
 * hands each result down to the children. The corner and canvas rectangles go through Transform
 * matrices instead, so they need an up-to-date layout first.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <bit>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace fl {

void RectTransform::Stretch(glm::vec4 margins) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  // Margins shrink the widget from each edge; the pivot decides how the
  // difference splits into position and size.
  sizeDelta = {-(margins.x + margins.z), -(margins.y + margins.w)};
  glm::vec2 lowerLeftShift{margins.x, margins.y};
  glm::vec2 upperRightShift{-margins.z, -margins.w};
  // With margins 10 left and 30 right and a centred pivot, x becomes 10 * 0.5 - 30 * 0.5 = -10 and
  // sizeDelta.x is -40: in a parent 200 wide the widget spans 10 to 170.
  anchoredPosition = lowerLeftShift * (1.0f - pivot) + upperRightShift * pivot;
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p != nullptr ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
  glm::vec2 s = sizeDelta;
  if (const RectTransform* parent = parentRect()) s += (anchorMax - anchorMin) * parent->rect().size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::SetSize(glm::vec2 size) {
  glm::vec2 anchored{0.0f};
  if (const RectTransform* parent = parentRect()) anchored = (anchorMax - anchorMin) * parent->rect().size();
  // The inverse of rect(): in a parent 200 wide with anchors at 0 and 1, asking for 160 stores
  // -40.
  sizeDelta = size - anchored;
}

glm::vec2 RectTransform::PivotInParent() const {
  const RectTransform* parent = parentRect();
  if (parent == nullptr) return anchoredPosition;
  Rect pr = parent->rect();
  glm::vec2 reference = glm::mix(anchorMin, anchorMax, pivot);
  return pr.min() + reference * pr.size() + anchoredPosition;
}

RectTransform::~RectTransform() {
  // A canvas may still list this widget.
  Transform::NoteLayoutShapeChange();
}

void RectTransform::KeepInputs(const Rect* parent) {
  parentWasThere_ = parent != nullptr;
  if (parent != nullptr) {
    parentSeen_[0] = Bits(parent->x, parent->y);
    parentSeen_[1] = Bits(parent->width, parent->height);
  }
  fieldsSeen_[0] = Bits(anchorMin);
  fieldsSeen_[1] = Bits(anchorMax);
  fieldsSeen_[2] = Bits(pivot);
  fieldsSeen_[3] = Bits(anchoredPosition);
  fieldsSeen_[4] = Bits(sizeDelta);
}

Rect RectTransform::LayOut(const Rect* parent) {
  Transform& t = transform();
  const glm::vec3& local = t.localPosition();
  if (Unchanged(parent, t)) return laidOut_;
  // The first layout has no earlier place to compare with, so what the Transform held is
  // overwritten, not read back.
  if (applied_ && (local.x != appliedPosition_.x || local.y != appliedPosition_.y)) {
    // Moved through its Transform since the last layout: keep that place.
    anchoredPosition += glm::vec2(local.x, local.y) - appliedPosition_;
  }
  // As PivotInParent and rect(), from the parent's rectangle already at hand.
  glm::vec2 p = anchoredPosition;
  glm::vec2 s = sizeDelta;
  if (parent != nullptr) {
    glm::vec2 reference = glm::mix(anchorMin, anchorMax, pivot);
    p = parent->min() + reference * parent->size() + anchoredPosition;
    s += (anchorMax - anchorMin) * parent->size();
  }
  if (p.x != local.x || p.y != local.y) t.SetLocalPosition({p.x, p.y, local.z});
  // The reference for the next read-back; left stale, the layout's own move would be added to
  // anchoredPosition a second time.
  appliedPosition_ = p;
  applied_ = true;
  KeepInputs(parent);  // with anchoredPosition as read back from the Transform
  laidOut_ = {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
  return laidOut_;
}

void RectTransform::LayOutTree(const Rect* parent) {
  const Rect mine = LayOut(parent);
  // A child without a RectTransform ends the walk there, so widgets beneath it are not laid out
  // from here.
  for (Transform* child : transform().children())
    if (auto* r = child->gameObject().GetComponent<RectTransform>()) r->LayOutTree(&mine);
}

void RectTransform::UpdateLayout() {
  if (const RectTransform* parent = parentRect()) {
    const Rect r = parent->rect();
    LayOut(&r);
  } else {
    LayOut(nullptr);
  }
}

void RectTransform::UpdateLayoutRecursive() {
  if (const RectTransform* parent = parentRect()) {
    const Rect r = parent->rect();
    LayOutTree(&r);
  } else {
    LayOutTree(nullptr);
  }
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint({r.x, r.y, 0.0f}), t.TransformPoint({r.x + r.width, r.y, 0.0f}),
          t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f}),
          t.TransformPoint({r.x, r.y + r.height, 0.0f})};
}

static Rect Bounds(const std::array<glm::vec3, 4>& c) {
  glm::vec2 lo{c[0]}, hi{c[0]};
  // A turned widget can have its extremes at any corner: a 100 by 100 square at 45 degrees gives
  // bounds about 141 wide.
  for (const glm::vec3& p : c) {
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
  return Rect::MinMax(lo, hi);
}

Rect RectTransform::WorldRect() const {
  return Bounds(GetWorldCorners());
}

RectTransform& RectTransform::RootRect() {
  RectTransform* root = this;
  while (RectTransform* p = root->parentRect()) root = p;
  return *root;
}

Rect RectTransform::CanvasRect() const {
  const RectTransform& root = const_cast<RectTransform*>(this)->RootRect();
  // The root's inverse takes out the root's own place and scale, leaving what lies between it and
  // this widget.
  glm::mat4 toCanvas = root.transform().worldToLocalMatrix() * transform().localToWorldMatrix();
  Rect r = rect();
  std::array<glm::vec3, 4> c{};
  const glm::vec2 corners[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
  for (int i = 0; i < 4; ++i)
    c[static_cast<size_t>(i)] = glm::vec3(toCanvas * glm::vec4(corners[i], 0.0f, 1.0f));
  return Bounds(c);
}

}  // namespace fl
