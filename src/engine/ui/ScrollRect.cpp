/*
 * Scrolls content by changing its anchoredPosition and laying it out again at once, so that later
 * measurements in the same frame see the move. While dragging, the position follows from where the
 * drag began, and LateUpdate measures the speed. After release, LateUpdate uses that speed to
 * glide, or springs the content back by the correction Offset reports. Offset and the normalised
 * position both rest on the content's bounds measured in the window's space.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace fl {
namespace {

// How far content stretches when dragged `overStretch` past its end: less
// and less the further it goes, never more than the window.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  float sign = overStretch < 0.0f ? -1.0f : 1.0f;
  // Dragging 100 past the end of a window 200 long gives (1 - 1 / 1.275) * 200, about 43.
  return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// A critically damped spring towards target, as the spring-back of a list.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  // Keeps the division below finite when elasticity is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // The polynomial approximates e^x, so decay is close to e^-x and the spring stays stable on long
  // frames.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    speed = dt > 0.0f ? (output - target) / dt : 0.0f;
  }
  return output;
}

}  // namespace

RectTransform* ScrollRect::View() const {
  return viewport != nullptr ? viewport : gameObject().GetComponent<RectTransform>();
}

void ScrollRect::Sync() const {
  if (RectTransform* v = View()) v->UpdateLayout();
  // This can read a directly moved Transform back into anchoredPosition, so even a bounds query
  // may change that field.
  if (content != nullptr) content->UpdateLayoutRecursive();
}

Rect ScrollRect::ViewBounds() const {
  RectTransform* v = View();
  return v != nullptr ? v->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
  RectTransform* v = View();
  if (content == nullptr || v == nullptr) return ViewBounds();
  // A changed anchoredPosition reaches the Transform only through layout, so the matrices below
  // would otherwise give the old place.
  Sync();
  glm::mat4 toView = v->transform().worldToLocalMatrix() * content->transform().localToWorldMatrix();
  Rect r = content->rect();
  glm::vec2 a = glm::vec2(toView * glm::vec4(r.min(), 0.0f, 1.0f));
  glm::vec2 b = glm::vec2(toView * glm::vec4(r.max(), 0.0f, 1.0f));
  // Sorted again because a negative scale swaps the corners.
  return Rect::MinMax(glm::min(a, b), glm::max(a, b));
}

glm::vec2 ScrollRect::Offset(glm::vec2 delta) const {
  // Zero here also switches off the spring and the rubber band, which act only on a nonzero
  // offset.
  if (movementType == MovementType::Unrestricted) return glm::vec2(0.0f);
  Rect view = ViewBounds();
  Rect c = ContentBounds();
  glm::vec2 cmin = c.min() + delta;
  glm::vec2 cmax = c.max() + delta;
  glm::vec2 offset{0.0f};
  for (int axis = 0; axis < 2; ++axis) {
    if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
    // Content smaller than the window keeps to the window's start (left or top).
    float size = cmax[axis] - cmin[axis];
    float viewSize = view.size()[axis];
    float lo = view.min()[axis];
    float hi = view.max()[axis];
    // In a window spanning 0 to 300, content spanning 0 to 100 gets 0 horizontally but 200
    // vertically, which lifts it to the top.
    if (size < viewSize) {
      if (axis == 0)
        offset[axis] = lo - cmin[axis];
      else
        offset[axis] = hi - cmax[axis];
      continue;
    }
    // With a window from 0 to 100 and content that delta would put at 20 to 320, the offset is
    // -20.
    if (cmin[axis] > lo)
      offset[axis] = lo - cmin[axis];
    else if (cmax[axis] < hi)
      offset[axis] = hi - cmax[axis];
  }
  return offset;
}

glm::vec2 ScrollRect::PointerInView(glm::vec2 screen) const {
  RectTransform* v = View();
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  glm::vec3 p = canvas != nullptr ? canvas->ScreenToDrawSpace(screen) : glm::vec3(screen, 0.0f);
  return v != nullptr ? glm::vec2(v->transform().InverseTransformPoint(p)) : glm::vec2(p);
}

void ScrollRect::MoveContentBy(glm::vec2 delta) {
  if (content == nullptr) return;
  if (!horizontal) delta.x = 0.0f;
  if (!vertical) delta.y = 0.0f;
  if (delta == glm::vec2(0.0f)) return;
  content->anchoredPosition += delta;
  content->UpdateLayoutRecursive();
}

glm::vec2 ScrollRect::normalizedPosition() const {
  Rect view = ViewBounds();
  Rect c = ContentBounds();
  glm::vec2 n{0.0f};
  for (int axis = 0; axis < 2; ++axis) {
    float range = c.size()[axis] - view.size()[axis];
    // Content that fits leaves no range to divide by, so the answer is just 0 or 1.
    if (range <= 0.0f) {
      n[axis] = view.min()[axis] > c.min()[axis] ? 1.0f : 0.0f;
      continue;
    }
    // Content 300 wide starting at -50 in a window from 0 to 100 gives 50 / 200 = 0.25.
    n[axis] = (view.min()[axis] - c.min()[axis]) / range;
  }
  return n;
}

void ScrollRect::SetAxis(int axis, float value) {
  Rect view = ViewBounds();
  Rect c = ContentBounds();
  float range = c.size()[axis] - view.size()[axis];
  // Solves normalizedPosition for the content's start. The value is not limited to 0..1, and the
  // horizontal and vertical switches are not consulted.
  float wantedMin = view.min()[axis] - value * range;
  glm::vec2 delta{0.0f};
  delta[axis] = wantedMin - c.min()[axis];
  if (content != nullptr && delta != glm::vec2(0.0f)) {
    content->anchoredPosition += delta;
    content->UpdateLayoutRecursive();
  }
  NotifyIfMoved();
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
  // Each axis notifies separately, so a diagonal jump can call listeners twice, first with the old
  // y.
  SetAxis(0, position.x);
  SetAxis(1, position.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
  SetAxis(0, x);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
  SetAxis(1, y);
}

void ScrollRect::OnBeginDrag(PointerEvent& e) {
  if (content == nullptr) return;
  dragging_ = true;
  velocity = glm::vec2(0.0f);
  // From where the finger went down, so the content stays under it.
  pointerStart_ = PointerInView(e.pressPosition);
  contentStart_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEvent& e) {
  if (!dragging_ || content == nullptr) return;
  glm::vec2 moved = PointerInView(e.position) - pointerStart_;
  // Measured from the start of the drag, not from the last event, so the rubber band depends on
  // the finger's total travel and does not build up.
  glm::vec2 target = contentStart_ + moved;
  if (!horizontal) target.x = content->anchoredPosition.x;
  if (!vertical) target.y = content->anchoredPosition.y;
  glm::vec2 delta = target - content->anchoredPosition;
  glm::vec2 offset = Offset(delta);
  // Puts the content exactly at its end; elastic content then gets part of the overshoot back. An
  // offset of -100 in a window 200 long ends about 43 past the end.
  target += offset;
  if (movementType == MovementType::Elastic) {
    // Past the end the content follows the finger less and less.
    glm::vec2 viewSize = ViewBounds().size();
    for (int axis = 0; axis < 2; ++axis)
      if (offset[axis] != 0.0f) target[axis] -= RubberDelta(offset[axis], viewSize[axis]);
  }
  MoveContentBy(target - content->anchoredPosition);
}

void ScrollRect::OnEndDrag(PointerEvent&) {
  dragging_ = false;
}

void ScrollRect::Start() {
  // Without this, a drag in the first frame would measure its speed from zero instead of from the
  // content's real place.
  if (content != nullptr) previousContent_ = content->anchoredPosition;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity = glm::vec2(0.0f);
}

void ScrollRect::LateUpdate() {
  if (content == nullptr) return;
  float dt = Time::unscaledDeltaTime();
  glm::vec2 offset = Offset(glm::vec2(0.0f));
  if (!dragging_ && dt > 0.0f && (offset != glm::vec2(0.0f) || velocity != glm::vec2(0.0f))) {
    glm::vec2 position = content->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
        float speed = velocity[axis];
        // The current velocity goes in as the starting speed, so a glide running past the end
        // flows into the spring without a jolt.
        position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
        if (std::abs(speed) < 1.0f) speed = 0.0f;
        velocity[axis] = speed;
      } else if (inertia) {
        // Raising to dt makes the slowdown independent of frame rate: at 0.135, half a second
        // keeps about 0.37 of the speed however many frames it takes.
        velocity[axis] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity[axis]) < 1.0f) velocity[axis] = 0.0f;
        position[axis] += velocity[axis] * dt;
      } else {
        velocity[axis] = 0.0f;
      }
    }
    if (!horizontal) velocity.x = 0.0f;
    if (!vertical) velocity.y = 0.0f;
    if (movementType == MovementType::Clamped) {
      glm::vec2 delta = position - content->anchoredPosition;
      // Tests the place the content is about to take, so it stops at the end within this frame and
      // loses its speed there.
      glm::vec2 back = Offset(delta);
      for (int axis = 0; axis < 2; ++axis)
        if (back[axis] != 0.0f) velocity[axis] = 0.0f;
      position += back;
    }
    MoveContentBy(position - content->anchoredPosition);
  }
  if (dragging_ && inertia && dt > 0.0f) {
    glm::vec2 frameVelocity = (content->anchoredPosition - previousContent_) / dt;
    // Blends over several frames: at dt 0.02 the newest speed weighs 20%. Holding the finger still
    // before lifting therefore lets the speed fade. The cap keeps a long frame from overshooting
    // the measured speed.
    velocity = glm::mix(velocity, frameVelocity, std::min(1.0f, dt * 10.0f));
  }
  // Recorded outside drags too, so the first speed of a new drag spans one frame only.
  previousContent_ = content->anchoredPosition;
  NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
  glm::vec2 n = normalizedPosition();
  if (reported_ && n == reportedPosition_) return;
  bool first = !reported_;
  reported_ = true;
  // Stored before the listeners run, so one that sets the same position again does not cause
  // another call. The very first position is recorded silently.
  reportedPosition_ = n;
  if (!first) onValueChanged.Invoke(n);
}

void ScrollRect::RemapReferences(const CloneMap& map) {
  map.Remap(content);
  map.Remap(viewport);
}

}  // namespace fl
