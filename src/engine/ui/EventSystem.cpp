/*
 * Turns the frame's touches into pointer events for widgets. A touch in its Began phase gets a
 * pointer record with the nearest objects, from the hit widget up, that take a press and a drag;
 * its later events go to those objects wherever the finger moves. Making records and delivering
 * events each happen once a frame and separately, so a question about capture asked early in the
 * frame is answered without calling a handler. Process makes the records first, because delivery
 * looks them up by finger.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace fl {
namespace {

EventSystem* currentSystem = nullptr;

// A handler on one object taking `kind`, or null.
PointerHandler* HandlerOf(const Component& c, uint32_t kind) {
  auto* h = dynamic_cast<PointerHandler*>(const_cast<Component*>(&c));
  // `kind` may hold several bits, and one match is enough: an object that takes only clicks is
  // still found for POINTER_DOWN | POINTER_CLICK.
  return h != nullptr && c.isActiveAndEnabled() && (h->HandledEvents() & kind) != 0 ? h : nullptr;
}

bool TakesAny(const SceneObject& object, uint32_t kind) {
  for (const auto& c : object.components())
    if (HandlerOf(*c, kind) != nullptr) return true;
  return false;
}

// The nearest object, from `object` up, with a handler taking `kind`.
SceneObject* NearestTaking(SceneObject* object, uint32_t kind) {
  for (Transform* t = object != nullptr ? &object->transform() : nullptr; t != nullptr; t = t->parent())
    if (TakesAny(t->gameObject(), kind)) return &t->gameObject();
  return nullptr;
}

// Every handler on the target taking `kind`, gathered before the first is called (a handler may add
// components; destroyed ones stay in memory until the end of the frame).
template <class Fn>
void Send(const Handle<SceneObject>& target, uint32_t kind, PointerEvent& e, Fn&& fn) {
  SceneObject* o = target.Get();
  // An object switched off in the middle of a touch misses events but keeps its handle, so it
  // hears the rest if it is on again before the touch ends.
  if (o == nullptr || !o->activeInHierarchy()) return;
  PointerHandler* handlers[8];
  size_t count = 0;
  std::vector<PointerHandler*> more;  // only for an object with more handlers than fit above
  for (const auto& c : o->components()) {
    if (PointerHandler* h = HandlerOf(*c, kind)) {
      if (count < std::size(handlers))
        handlers[count++] = h;
      else
        more.push_back(h);
    }
  }
  for (size_t i = 0; i < count; ++i) fn(*handlers[i], e);
  for (PointerHandler* h : more) fn(*h, e);
}

bool IsUnder(SceneObject* object, SceneObject* ancestor) {
  for (Transform* t = object != nullptr ? &object->transform() : nullptr; t != nullptr; t = t->parent())
    if (&t->gameObject() == ancestor) return true;
  return false;
}

}  // namespace

EventSystem* EventSystem::current() {
  return currentSystem;
}

void EventSystem::OnEnable() {
  currentSystem = this;
  // Room for a few fingers and canvases, so the first touch of a race does not take memory.
  constexpr size_t FEW = 8;
  pointers_.reserve(FEW);
  touches_.reserve(FEW);
  canvases_.reserve(FEW);
}

void EventSystem::OnDisable() {
  // Another system may have been enabled since and taken the place; it is left there.
  if (currentSystem == this) currentSystem = nullptr;
  pointers_.clear();
}

Graphic* EventSystem::Raycast(glm::vec2 screen) const {
  const Scene& scene = gameObject().scene();
  Canvas::ScreenCanvases(scene, canvases_);
  // The list is in drawing order, so it is read backwards to try the canvas drawn last first.
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it)
    if (Graphic* g = (*it)->Raycast(screen)) return g;
  Canvas::WorldCanvases(scene, canvases_);
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it)
    if (Graphic* g = (*it)->Raycast(screen)) return g;
  return nullptr;
}

EventSystem::Pointer* EventSystem::Find(int fingerId) {
  for (Pointer& p : pointers_)
    if (p.fingerId == fingerId) return &p;
  return nullptr;
}

void EventSystem::UpdateCaptures() {
  int64_t frame = Time::frameCount();
  // A second pass in the same frame would drop the records of touches still in Began and make them
  // again with `routed` false, and their later moves and release would then be ignored.
  if (capturedFrame_ == frame) return;
  capturedFrame_ = frame;
  const std::vector<Touch>& touches = Input::touches();
  // A finger that is gone, or down again, starts afresh.
  std::erase_if(pointers_, [&](const Pointer& p) {
    return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) {
      return t.fingerId == p.fingerId && t.phase != TouchPhase::Began;
    });
  });
  for (const Touch& t : touches) {
    if (t.phase != TouchPhase::Began) continue;
    Pointer p;
    p.fingerId = t.fingerId;
    p.pressPosition = p.lastPosition = t.position;
    Graphic* hit = Raycast(t.position);
    // Any hit captures the touch, even where no handler is found: a plain panel still keeps it
    // from the world.
    p.captured = hit != nullptr;
    if (hit != nullptr) {
      SceneObject* o = &hit->gameObject();
      // Press and drag are looked up separately and may land on different objects, as with a
      // button inside a scrolling list.
      p.press = NearestTaking(o, POINTER_DOWN | POINTER_CLICK);
      p.drag = NearestTaking(o, DRAG);
      p.canDrag = p.drag.Get() != nullptr;
    }
    pointers_.push_back(p);
  }
}

PointerEvent EventSystem::MakeEvent(const Pointer& p, const Touch& t) const {
  PointerEvent e;
  e.fingerId = p.fingerId;
  e.position = t.position;
  e.delta = t.position - p.lastPosition;
  e.pressPosition = p.pressPosition;
  e.pressed = p.press;
  e.dragging = p.dragging;
  // Looked up afresh, since the finger may have left the pressed widget; Up decides on a click by
  // it.
  if (Graphic* g = Raycast(t.position)) e.hovered = &g->gameObject();
  return e;
}

void EventSystem::Down(Pointer& p, const Touch& t) {
  // Set even with no press target: the touch may still have a drag target, and Process passes
  // moves and the release only to routed pointers.
  p.routed = true;
  if (!p.press.Get()) return;
  PointerEvent e = MakeEvent(p, t);
  Send(p.press, POINTER_DOWN, e, [](PointerHandler& h, PointerEvent& ev) { h.OnPointerDown(ev); });
}

void EventSystem::Move(Pointer& p, const Touch& t) {
  if (t.position == p.lastPosition) return;
  // A touch that began on no widget (the thumb steering the skier) has nobody to tell of its moves, so
  // it is not looked up under the finger.
  const bool heard = p.press.Get() != nullptr || p.drag.Get() != nullptr;
  PointerEvent e = heard ? MakeEvent(p, t) : PointerEvent{};
  // Measured from where the press began, not from the last position, so slow moves add up: at a
  // threshold of 10, three steps of 4 pixels in a line give 4, 8 and 12, and the third starts the
  // drag.
  if (!p.dragging && p.canDrag && glm::length(t.position - p.pressPosition) >= dragThreshold) {
    p.dragging = true;
    e.dragging = true;
    Send(p.drag, BEGIN_DRAG, e, [](PointerHandler& h, PointerEvent& ev) { h.OnBeginDrag(ev); });
    // The drag takes the touch from the widget it began on.
    if (p.press.Get() != nullptr && p.press.Get() != p.drag.Get()) {
      Send(p.press, POINTER_CANCEL, e, [](PointerHandler& h, PointerEvent& ev) { h.OnPointerCancel(ev); });
      // With the handle cleared, Up sends this widget neither a release nor a click. An object
      // that is both press and drag target keeps its press.
      p.press = nullptr;
      e.pressed = nullptr;
    }
  }
  Send(p.press, POINTER_MOVE, e, [](PointerHandler& h, PointerEvent& ev) { h.OnPointerMove(ev); });
  // The frame that begins a drag also sends its first OnDrag, with the same delta.
  if (p.dragging) Send(p.drag, DRAG, e, [](PointerHandler& h, PointerEvent& ev) { h.OnDrag(ev); });
  p.lastPosition = t.position;
}

void EventSystem::Up(Pointer& p, const Touch& t, bool cancelled) {
  // A touch can end away from its last position. Moving first delivers that last stretch, and may
  // start a drag that takes the click away; the release event then has a delta of zero.
  if (t.position != p.lastPosition && !cancelled) Move(p, t);
  PointerEvent e = MakeEvent(p, t);
  if (cancelled) {
    Send(p.press, POINTER_CANCEL, e, [](PointerHandler& h, PointerEvent& ev) { h.OnPointerCancel(ev); });
  } else {
    Send(p.press, POINTER_UP, e, [](PointerHandler& h, PointerEvent& ev) { h.OnPointerUp(ev); });
    // The hit is often a child, such as the label on a button, so any descendant of the pressed
    // object counts.
    if (p.press.Get() != nullptr && IsUnder(e.hovered.Get(), p.press.Get()))
      Send(p.press, POINTER_CLICK, e, [](PointerHandler& h, PointerEvent& ev) { h.OnPointerClick(ev); });
  }
  if (p.dragging) Send(p.drag, END_DRAG, e, [](PointerHandler& h, PointerEvent& ev) { h.OnEndDrag(ev); });
  p.press = nullptr;
  p.drag = nullptr;
  p.dragging = false;
}

void EventSystem::Process() {
  UpdateCaptures();
  int64_t frame = Time::frameCount();
  // Kept apart from capturedFrame_, as captures may have been worked out earlier in the frame with
  // nothing delivered yet.
  if (processedFrame_ == frame) return;
  processedFrame_ = frame;
  // Copied: a handler may change the touches' owners.
  touches_ = Input::touches();
  for (const Touch& t : touches_) {
    Pointer* p = Find(t.fingerId);
    // A touch already past its Began when the system was enabled has no record and is passed over.
    if (p == nullptr) continue;
    switch (t.phase) {
      case TouchPhase::Began:
        Down(*p, t);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (p->routed) Move(*p, t);
        break;
      case TouchPhase::Ended:
        if (p->routed) Up(*p, t, false);
        break;
      case TouchPhase::Canceled:
        if (p->routed) Up(*p, t, true);
        break;
    }
  }
}

bool EventSystem::IsTouchCaptured(int fingerId) {
  EventSystem* s = current();
  if (s == nullptr) return false;
  s->UpdateCaptures();
  const Pointer* p = s->Find(fingerId);
  // The record of an ended touch stays until the next frame's pass, so the world does not take the
  // release of a captured touch for its own.
  return p != nullptr && p->captured;
}

bool EventSystem::IsPointerOverWidget(int fingerId) {
  EventSystem* s = current();
  if (s == nullptr) return false;
  for (const Touch& t : Input::touches())
    if (t.fingerId == fingerId) return s->Raycast(t.position) != nullptr;
  return false;
}

std::vector<Touch> EventSystem::WorldTouches() {
  std::vector<Touch> out;
  for (const Touch& t : Input::touches())
    if (!IsTouchCaptured(t.fingerId)) out.push_back(t);
  return out;
}

}  // namespace fl
